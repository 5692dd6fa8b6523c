#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QPalette;
class QRect;

// The platform's edge function: 3-D borders around a rectangle, in the palette's 3-D colours
// (light, midlight, dark, shadow). An outer and an inner border of one pixel each.
namespace Edge {
inline constexpr quint32 BDR_RAISEDOUTER = 0x01;
inline constexpr quint32 BDR_SUNKENOUTER = 0x02;
inline constexpr quint32 BDR_RAISEDINNER = 0x04;
inline constexpr quint32 BDR_SUNKENINNER = 0x08;
inline constexpr quint32 EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER; // 0x05
inline constexpr quint32 EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER; // 0x0A
inline constexpr quint32 BF_LEFT = 0x01;
inline constexpr quint32 BF_TOP = 0x02;
inline constexpr quint32 BF_RIGHT = 0x04;
inline constexpr quint32 BF_BOTTOM = 0x08;
inline constexpr quint32 BF_RECT = 0x0F;
} // namespace Edge

// A palette holding just the four 3-D colours that DrawEdge uses.
QPalette edgeColors(const QColor &light, const QColor &midlight, const QColor &dark,
                    const QColor &shadow);

// Draws the borders named by `edge` on the sides named by `flags` just inside `rect` (whose
// right and bottom edges are exclusive, as the platform's rectangles are). Returns false and
// draws nothing for an empty rectangle.
bool DrawEdge(QPainter &painter, const QRect &rect, quint32 edge, quint32 flags,
              const QPalette &palette);
