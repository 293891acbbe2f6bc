// Grid, handles and alignment arithmetic.
#include "designer/design_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace designer {

// Clamps a step into 2 .. 32, so 1 becomes 2 and 40 becomes 32. The struct's fields are not
// clamped when assigned, only through normalised.
int GridSettings::clampStep(int step)
{
    return std::clamp(step, 2, 32);
}

// Copies every field and clamps only x and y, so visible and snap carry over unchanged.
GridSettings GridSettings::normalised() const
{
    GridSettings g = *this;
    g.x = clampStep(x);
    g.y = clampStep(y);
    return g;
}

int snapToStep(int v, int step)
{
    // A step of 1 or less returns the value unchanged, which also keeps zero and negative steps
    // out of the division below.
    if (step <= 1)
        return v;
    // Rounds by floor(v / step + 0.5), so halves go towards positive infinity for negative values
    // too. For example, v = 12 with step 8 gives floor(2.0) * 8 = 16, v = -12 gives floor(-1.0) *
    // 8 = -8, and v = 11 gives floor(1.875) * 8 = 8.
    return static_cast<int>(std::floor(static_cast<double>(v) / step + 0.5)) * step;
}

QPoint snapToGrid(QPoint p, const GridSettings& grid)
{
    // Snaps each axis with its own step whatever grid.snap says; the caller decides whether
    // snapping applies.
    return {snapToStep(p.x(), grid.x), snapToStep(p.y(), grid.y)};
}

namespace {

QPoint handleCentre(const QRect& r, Handle h)
{
    const int l = r.left(), t = r.top(), w = r.width(), hgt = r.height();
    // The right and bottom are exclusive edges (left + width), one more than QRect::right(). Odd
    // sizes halve down, so a width of 7 puts the middle at left + 3.
    const int cx = l + w / 2, cy = t + hgt / 2, rx = l + w, by = t + hgt;
    switch (h) {
    case Handle::TopLeft:
        return {l, t};
    case Handle::Top:
        return {cx, t};
    case Handle::TopRight:
        return {rx, t};
    case Handle::Right:
        return {rx, cy};
    case Handle::BottomRight:
        return {rx, by};
    case Handle::Bottom:
        return {cx, by};
    case Handle::BottomLeft:
        return {l, by};
    case Handle::Left:
        return {l, cy};
    case Handle::None:
        break;
    }
    return {};
}

} // namespace

QRect handleRect(const QRect& bounds, Handle handle)
{
    if (handle == Handle::None)
        return {};
    const QPoint c = handleCentre(bounds, handle);
    // With kHandleSize 6 the square covers c - 3 through c + 2 on each axis.
    return QRect(c.x() - kHandleSize / 2, c.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

// Each square grows by one pixel on every side, so the hit area is 8 by 8. The first square in the
// listed order that holds the point wins.
Handle handleAt(const QRect& bounds, const QPoint& p)
{
    // Corners first: on a small control the squares overlap and a corner resizes both ways.
    for (Handle h : {Handle::TopLeft, Handle::TopRight, Handle::BottomRight, Handle::BottomLeft, Handle::Top,
                     Handle::Right, Handle::Bottom, Handle::Left})
        if (handleRect(bounds, h).adjusted(-1, -1, 1, 1).contains(p))
            return h;
    return Handle::None;
}

Qt::CursorShape handleCursor(Handle handle)
{
    switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomRight:
        return Qt::SizeFDiagCursor;
    case Handle::TopRight:
    case Handle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Handle::Top:
    case Handle::Bottom:
        return Qt::SizeVerCursor;
    case Handle::Left:
    case Handle::Right:
        return Qt::SizeHorCursor;
    case Handle::None:
        break;
    }
    return Qt::ArrowCursor;
}

// Works on exclusive edges, so the width is r - l. Only the edges the handle names move, each by
// its axis of delta. They snap when grid is given and snapping is on, then stop one pixel short of
// the opposite edge. Example with start (10, 10, 20, 20), Right and step 8: delta (5, 0) gives r =
// 35, snapped to 32, width 22. Delta (-40, 0) gives r = -10, snapped to -8, then raised to l + 1 =
// 11, width 1. Handle::None returns start unchanged.
QRect resizedRect(const QRect& start, Handle handle, QPoint delta, const GridSettings* grid)
{
    int l = start.left(), t = start.top();
    int r = l + start.width(), b = t + start.height(); // exclusive edges
    const bool left = handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
    const bool right = handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
    const bool top = handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
    const bool bottom =
        handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
    auto snapX = [grid](int v) { return grid && grid->snap ? snapToStep(v, grid->x) : v; };
    auto snapY = [grid](int v) { return grid && grid->snap ? snapToStep(v, grid->y) : v; };
    // The moved edge is clamped against the opposite edge, which stays where it was.
    if (left)
        l = std::min(snapX(l + delta.x()), r - 1);
    if (right)
        r = std::max(snapX(r + delta.x()), l + 1);
    if (top)
        t = std::min(snapY(t + delta.y()), b - 1);
    if (bottom)
        b = std::max(snapY(b + delta.y()), t + 1);
    return QRect(l, t, r - l, b - t);
}

namespace {

// "Space equally" along one axis: positions (start) and lengths of the items, reference-free.
std::vector<int> spaced(const std::vector<int>& starts, const std::vector<int>& lengths)
{
    const std::size_t n = starts.size();
    std::vector<int> out = starts;
    // With fewer than three items every item is one of the outermost two, so nothing moves.
    if (n < 3)
        return out;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return starts[a] < starts[b]; });
    const std::size_t first = order.front(), last = order.back();
    // The span runs from the smallest start to the end of the item with the largest start.
    const int span = starts[last] + lengths[last] - starts[first];
    int used = 0;
    for (int len : lengths)
        used += len;
    // The gap is what the span leaves after all lengths, shared among n - 1 gaps, and may be
    // fractional or negative. For starts 0, 10, 50 with lengths of 10: span 60, used 30, gap 15,
    // so the middle item goes to 0 + 10 + 15 = 25.
    const double gap = static_cast<double>(span - used) / static_cast<double>(n - 1);
    double at = starts[first];
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        // Only the middle items move. The position accumulates in double and is rounded per item,
        // so rounding errors do not add up.
        if (k > 0 && k + 1 < n)
            out[i] = static_cast<int>(std::lround(at));
        at += lengths[i] + gap;
    }
    return out;
}

} // namespace

std::vector<QRect> alignRects(const std::vector<AlignItem>& items, HAlign h, VAlign v)
{
    std::vector<QRect> out;
    out.reserve(items.size());
    for (const AlignItem& it : items)
        out.push_back(it.rect);
    if (items.empty())
        return out;
    const QRect ref = items.front().rect;

    std::vector<int> xs, ws, ys, hs;
    for (const AlignItem& it : items) {
        xs.push_back(it.rect.left());
        ws.push_back(it.rect.width());
        ys.push_back(it.rect.top());
        hs.push_back(it.rect.height());
    }
    const std::vector<int> spacedX = h == HAlign::SpaceEqually ? spaced(xs, ws) : xs;
    const std::vector<int> spacedY = v == VAlign::SpaceEqually ? spaced(ys, hs) : ys;

    for (std::size_t i = 0; i < items.size(); ++i) {
        QRect& r = out[i];
        const QRect& parent = items[i].parentClient;
        switch (h) {
        case HAlign::None:
            break;
        case HAlign::LeftSides:
            r.moveLeft(ref.left());
            break;
        case HAlign::RightSides:
            // Lines up exclusive right edges: a reference at left 10 with width 50 and a control
            // of width 20 give left 40.
            r.moveLeft(ref.left() + ref.width() - r.width());
            break;
        case HAlign::SpaceEqually:
            r.moveLeft(spacedX[i]);
            break;
        case HAlign::Centers:
            // Integer division truncates towards zero: reference width 50 and width 21 give an
            // offset of 14. A control wider than the reference gets a negative offset.
            r.moveLeft(ref.left() + (ref.width() - r.width()) / 2);
            break;
        case HAlign::CenterInWindow:
            // Uses each item's own parent client area rather than the reference, so item 0 moves
            // too.
            r.moveLeft(parent.left() + (parent.width() - r.width()) / 2);
            break;
        }
        switch (v) {
        case VAlign::None:
            break;
        case VAlign::Tops:
            r.moveTop(ref.top());
            break;
        case VAlign::Bottoms:
            r.moveTop(ref.top() + ref.height() - r.height());
            break;
        case VAlign::SpaceEqually:
            r.moveTop(spacedY[i]);
            break;
        case VAlign::Centers:
            r.moveTop(ref.top() + (ref.height() - r.height()) / 2);
            break;
        case VAlign::CenterInWindow:
            r.moveTop(parent.top() + (parent.height() - r.height()) / 2);
            break;
        }
    }
    return out;
}

} // namespace designer
