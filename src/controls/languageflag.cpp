#include "controls/languageflag.h"

#include <QMouseEvent>
#include <QPixmap>

LanguageFlag::LanguageFlag(int index, QWidget *parent) : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("imgLang%1").arg(index));
    resize(32, 20);
    setScaledContents(true);
    setPixmap(QPixmap(QStringLiteral(":/art/flag%1.png").arg(index)));
    setToolTip(tipOf(index));
}

QString LanguageFlag::tipOf(int index)
{
    static const char *const tips[7] = {"Deutsch", "English", "Svenska", "Italiano",
                                        "Español", nullptr,   "Français"};
    return index >= 0 && index < 7 && tips[index] ? QString::fromUtf8(tips[index]) : QString();
}

void LanguageFlag::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LanguageFlag::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the flag.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT Click(m_index);
}
