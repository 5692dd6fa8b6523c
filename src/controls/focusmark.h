#pragma once

#include <QFocusEvent>
#include <QWidget>

// Whether a control shows that it has the keyboard focus: only once the keyboard has been used
// (Tab, Shift+Tab, a key on a control), so that a child with the mouse sees the controls as
// designed; a mouse press on a control hides the marks again.
namespace FocusMark {

inline bool &keyboardUsed()
{
    static bool used = false;
    return used;
}

inline void focusIn(const QFocusEvent *event)
{
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        keyboardUsed() = true;
}

inline bool shown(const QWidget *widget)
{
    return keyboardUsed() && widget->hasFocus();
}

} // namespace FocusMark
