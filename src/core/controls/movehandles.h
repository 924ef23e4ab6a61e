#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// Geometry of the control mover: eight square size handles numbered from the
// top-left corner clockwise (0 top-left ... 7 left-middle) and a move handle.
namespace movehandles {

inline constexpr int MoveHandle = 8;

// Top-left corners of handles 0..7 and, last, of the move handle.
std::array<QPoint, 9> HandlePositions(const QRect &target, int handleSize);

// The target after dragging handle 0..7 by delta (at least 1 x 1); the move
// handle shifts it whole.
QRect Resized(const QRect &start, int handle, QPoint delta);

// Top-left that puts the target's centre under the pointer.
QPoint CentredOn(QPoint pointer, QSize target);

}  // namespace movehandles
