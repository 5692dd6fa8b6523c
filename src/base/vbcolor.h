#pragma once

#include <QColor>

// Colours are stored as 0x00BBGGRR; a value with the top bit set names a system colour by the
// index in its low byte (0x8000000F is the button face).
QColor colorFromVb(qint32 value);
