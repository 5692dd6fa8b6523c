#include "controls/languageflag.h"

#include "controls/focusmark.h"

#include <QKeyEvent>

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

LanguageFlag::LanguageFlag(int index, const QString &name, const QString &picture, QWidget *parent)
    : QLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("imgLang%1").arg(index));
    resize(32, 20);
    setScaledContents(true);
    setPixmap(QPixmap(picture));
    setToolTip(name);
    // The language's own name in every language, as its tooltip.
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
}

void LanguageFlag::mousePressEvent(QMouseEvent *event)
{
    FocusMark::keyboardUsed() = false;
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

void LanguageFlag::keyPressEvent(QKeyEvent *event)
{
    FocusMark::keyboardUsed() = true;
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LanguageFlag::focusInEvent(QFocusEvent *event)
{
    FocusMark::focusIn(event);
    QLabel::focusInEvent(event);
}

void LanguageFlag::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!FocusMark::shown(this))
        return;
    // Black and white, so that it shows on every flag.
    QPainter p(this);
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
