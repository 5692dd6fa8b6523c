#include "drawing/helpmenu.h"

#include "app/allgemein.h"
#include "app/langtable.h"
#include "base/maker.h"
#include "platform/desktop.h"

#include <QAction>

namespace {
HelpMenu::AboutHook &aboutHook()
{
    static HelpMenu::AboutHook hook;
    return hook;
}
} // namespace

HelpMenu::HelpMenu(QWidget *owner) : QMenu(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("mnuHelp"));
    setTitle(QStringLiteral("Hilfe"));
    m_mnuHilfe = addAction(QStringLiteral("&Hilfe"));
    m_mnuHilfe->setObjectName(QStringLiteral("mnuHilfe"));
    addSeparator();
    m_mnuEmail = addAction(QStringLiteral("E-Mail"));
    m_mnuEmail->setObjectName(QStringLiteral("mnuEmail"));
    m_mnuEmail->setEnabled(Desktop::webAllowed()); // a classroom may forbid e-mail
    addSeparator();
    m_mnuUeber = addAction(QStringLiteral("Über..."));
    m_mnuUeber->setObjectName(QStringLiteral("mnuUeber"));
    connect(m_mnuHilfe, &QAction::triggered, this, &HelpMenu::mnuHilfe_Click);
    connect(m_mnuEmail, &QAction::triggered, this, &HelpMenu::mnuEmail_Click);
    connect(m_mnuUeber, &QAction::triggered, this, &HelpMenu::mnuUeber_Click);
}

QUrl HelpMenu::helpFileUrl()
{
    QUrl url =
        QUrl::fromLocalFile(Allgemein::appPath() + QLatin1Char('/') + QLatin1String(kHelpFile));
    // The page holds one section per language, named by the language's code; an index without a
    // language opens the page at its top.
    if (const LangTable::Language *language = LangTable::find(Allgemein::LangIndex))
        url.setFragment(QString::fromLatin1(language->code));
    return url;
}

QString HelpMenu::mailAddress()
{
    return QStringLiteral("mailto:") + QString::fromUtf8(Maker::kSupportMail) +
           QStringLiteral("?Subject=") + QString::fromLatin1(Allgemein::kAppTitle);
}

// The three items report nothing: a missing page or mail program shows nothing at all.
void HelpMenu::mnuHilfe_Click()
{
    Desktop::openUrl(helpFileUrl());
}

void HelpMenu::mnuEmail_Click()
{
    Desktop::openUrl(QUrl(mailAddress()));
}

void HelpMenu::mnuUeber_Click()
{
    if (aboutHook())
        aboutHook()(m_owner);
}

void HelpMenu::setAboutWindow(AboutHook hook)
{
    aboutHook() = std::move(hook);
}
