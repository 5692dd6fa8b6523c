#pragma once

#include <QRgb>

// The colours of the window artwork, each named once.
namespace ArtColors {
inline constexpr QRgb kOlive = qRgb(128, 128, 0);   // window background behind the pictures
inline constexpr QRgb kGold = qRgb(222, 191, 120);  // button faces, the frame around the canvas
inline constexpr QRgb kDarkOlive = qRgb(64, 64, 0); // panel shadows, the notice line
inline constexpr QRgb kWhite = qRgb(255, 255, 255); // panel highlights, the canvas's background
inline constexpr QRgb kRed = qRgb(255, 0, 0);       // the sound button's caption while sound is off
inline constexpr QRgb kBlack = qRgb(0, 0, 0);       // captions
// The pale board behind the start window's flags, and its edge.
inline constexpr QRgb kFlagBoard = qRgb(196, 212, 228);
inline constexpr QRgb kFlagBoardEdge = qRgb(159, 180, 202);
} // namespace ArtColors
