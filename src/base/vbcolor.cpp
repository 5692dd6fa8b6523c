/*
 * Turns a stored colour number into a QColor, from its own bytes or from the application's
 * palette.
 */
#include "base/vbcolor.h"

#include <QGuiApplication>
#include <QPalette>

QColor colorFromVb(qint32 value)
{
    const quint32 v = quint32(value);
    if (v & 0x80000000u) {
        // Read afresh on each call, so a later call follows a changed palette.
        const QPalette palette = QGuiApplication::palette();
        switch (v & 0xFFu) {
        case 0x05:
            return palette.color(QPalette::Base); // window background
        case 0x08:
            return palette.color(QPalette::Text); // window text
        case 0x0D:
            return palette.color(QPalette::Highlight); // highlight
        case 0x0E:
            return palette.color(QPalette::HighlightedText);
        case 0x0F:
            return palette.color(QPalette::Button); // button face
        case 0x10:
            return palette.color(QPalette::Dark); // button shadow
        case 0x12:
            return palette.color(QPalette::ButtonText); // button text
        case 0x14:
            return palette.color(QPalette::Light); // 3-D highlight
        default:
            // An index without a case of its own gets the window text colour.
            return palette.color(QPalette::WindowText);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}
