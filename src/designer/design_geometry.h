// The arithmetic of the form designer, apart from any widget: the grid and snapping, the eight grab
// handles of a selected control and what dragging one does to its rectangle, and the alignment of a
// selection (the choices of the alignment dialog).
//
// Rectangles are in model units (the form's pixels as stored); a control's rectangle is its Left,
// Top, Width and Height in its parent's client area, or the same moved into form coordinates where
// controls of several parents are compared.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace designer {

// The designer's grid: shown or not, snapping or not, and its steps. Steps are kept in 2 .. 32.
struct GridSettings {
    bool visible = true;
    bool snap = true;
    int x = 8;
    int y = 8;

    static int clampStep(int step);
    // The same settings with the steps clamped.
    GridSettings normalised() const;
    bool operator==(const GridSettings&) const = default;
};

// `v` moved to the nearest multiple of `step` (halves go up).
int snapToStep(int v, int step);
QPoint snapToGrid(QPoint p, const GridSettings& grid);

// The grab handles of a single selection, clockwise from the top left corner.
enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr Handle kHandles[] = {Handle::TopLeft,     Handle::Top,    Handle::TopRight,   Handle::Right,
                                      Handle::BottomRight, Handle::Bottom, Handle::BottomLeft, Handle::Left};

// Side of a handle square in pixels.
inline constexpr int kHandleSize = 6;

// The square of `handle` on the outline of `bounds` (centred on a corner or the middle of an edge).
QRect handleRect(const QRect& bounds, Handle handle);
// The handle whose square holds `p`, Handle::None when none does.
Handle handleAt(const QRect& bounds, const QPoint& p);
Qt::CursorShape handleCursor(Handle handle);

// `start` with the edges that `handle` drags moved by `delta`; with `grid` snapping, the moved
// edges land on grid lines of the parent's client area (rectangles in parent coordinates). Width and
// height never fall below 1: an edge dragged past the opposite one stops there.
QRect resizedRect(const QRect& start, Handle handle, QPoint delta, const GridSettings* grid);

// The alignment dialog's choices: index 0 of each group changes nothing in that direction.
enum class HAlign { None, LeftSides, RightSides, SpaceEqually, Centers, CenterInWindow };
enum class VAlign { None, Tops, Bottoms, SpaceEqually, Centers, CenterInWindow };

// One control to align: its rectangle in form coordinates and its parent's client area there.
struct AlignItem {
    QRect rect;
    QRect parentClient;
};

// The new rectangles of `items` (same order). Item 0 is the reference that sides and centres line
// up with; "space equally" keeps the outermost two where they are and spreads the others so the gaps
// between neighbours are equal; "center in window" centres each control in its parent.
std::vector<QRect> alignRects(const std::vector<AlignItem>& items, HAlign h, VAlign v);

} // namespace designer
