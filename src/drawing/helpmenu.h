#pragma once

#include <QMenu>
#include <QString>
#include <QUrl>
#include <functional>

class QAction;

// The drawing window's help menu mnuHelp, opened as a pop-up by the toolbar's help button: the
// help page, an e-mail to the maker's support address, and the about window. The caption of the
// menu and of its help and about items come from Sprache; "E-Mail" is the same in every language.
class HelpMenu final : public QMenu
{
    Q_OBJECT
public:
    explicit HelpMenu(QWidget *owner);

    QAction *mnuHilfe() const { return m_mnuHilfe; }
    QAction *mnuUeber() const { return m_mnuUeber; }

    void mnuHilfe_Click();
    void mnuEmail_Click();
    void mnuUeber_Click();

    // The help page beside the program, at the section of the current language, and the
    // address of the e-mail: "mailto:", the support address, "?Subject=" and the application
    // title as it is, blanks included.
    static inline constexpr const char *kHelpFile = "Malvora.html";
    static QUrl helpFileUrl();
    static QString mailAddress();

    // Shows the about window modal over `owner`; the start window registers it.
    using AboutHook = std::function<void(QWidget *owner)>;
    static void setAboutWindow(AboutHook hook);

private:
    QWidget *m_owner;
    QAction *m_mnuHilfe = nullptr;
    QAction *m_mnuEmail = nullptr;
    QAction *m_mnuUeber = nullptr;
};
