// The transition styles: a table of names with the family and parameters of each, and the drawing of
// one frame. A family draws either the new picture through a mask that grows with the progress (a
// path, or a grid of cells revealed in some order), or both pictures moved, stretched or blended.
#include "components/transitions.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace components {

namespace {

// Where a movement starts: the side or corner the new picture comes from.
enum Dir { L, R, T, B, TL, TR, BL, BR, C };

enum class Kind {
    Wipe,        // a: Dir
    SlideIn,     // a: Dir; the new picture moves in over the old one
    SlideOut,    // a: Dir; the old picture moves out towards it, uncovering the new one
    Push,        // a: Dir; the new picture pushes the old one out
    StretchIn,   // a: Dir (edge); the new picture grows from the edge, stretched
    StretchOut,  // a: Dir (edge); the old picture shrinks towards the edge
    StretchMid,  // a: 0 horizontal, 1 vertical, 2 both; the new picture grows from the middle
    Squeeze,     // a: 0 horizontal, 1 vertical; the old picture shrinks into the middle
    Expand,      // a: Dir (anchor, C for the centre); a growing rectangle
    ExpandEdge,  // a: Dir (edge); a rectangle growing from the middle of an edge
    Contract,    // a: Dir (anchor); the old picture in a shrinking rectangle
    Split,       // a: 0 horizontal, 1 vertical; b: 1 out from the middle, 0 in from both sides
    Cross,       // b: 1 out, 0 in
    Circle,      // a: Dir (centre); b: 1 out, 0 in
    Diamond,     // b: 1 out, 0 in
    Ellipse,     // a: 0 wide, 1 tall
    Star,        // b: 1 out, 0 in
    Blinds,      // a: 0 horizontal bands, 1 vertical; b: bands; c: 1 reversed
    Shutters,    // a: 0 horizontal, 1 vertical; bands open from their middle
    DiagBlinds,  // a: 0 down-right, 1 down-left
    Checker,     // a: 0 across, 1 down; b: cells per row
    Dissolve,    // b: block size in pixels
    RandomLines, // a: 0 horizontal, 1 vertical; b: line thickness
    Clock,       // a: start (0 = 12 o'clock, 1 = 3, 2 = 6, 3 = 9); b: 1 clockwise
    DoubleClock, // b: 1 clockwise
    Fan,         // a: Dir (edge the fan opens from)
    Spiral,      // b: 1 inward; c: 1 clockwise
    Snake,       // a: 0 rows, 1 columns; b: 1 from the end
    Stairs,      // a: Dir (corner)
    Interlace,   // a: 0 rows, 1 columns; b: line thickness
    RandomBars,  // a: Dir
    Fade,        // a: 0 cross-fade, 1 through black, 2 through white
    Zoom,        // a: 0 in, 1 out
    ShapeGrid,   // a: 0 circles, 1 diamonds
};

// One entry of the style table: a display name, the family that draws it, and up to three family
// parameters whose meaning each Kind lists above; unused parameters stay 0. Entry i of kStyles is
// style number i + 1 everywhere in the public functions, so reordering or inserting entries
// renumbers every style after that point.
struct Style {
    std::string_view name;
    Kind kind;
    int a = 0, b = 0, c = 0;
};

// clang-format off
constexpr Style kStyles[] = {
    {"Wipe from left", Kind::Wipe, L}, {"Wipe from right", Kind::Wipe, R},
    {"Wipe from top", Kind::Wipe, T}, {"Wipe from bottom", Kind::Wipe, B},
    {"Wipe from top-left", Kind::Wipe, TL}, {"Wipe from top-right", Kind::Wipe, TR},
    {"Wipe from bottom-left", Kind::Wipe, BL}, {"Wipe from bottom-right", Kind::Wipe, BR},
    {"Slide in from left", Kind::SlideIn, L}, {"Slide in from right", Kind::SlideIn, R},
    {"Slide in from top", Kind::SlideIn, T}, {"Slide in from bottom", Kind::SlideIn, B},
    {"Slide in from top-left", Kind::SlideIn, TL}, {"Slide in from top-right", Kind::SlideIn, TR},
    {"Slide in from bottom-left", Kind::SlideIn, BL}, {"Slide in from bottom-right", Kind::SlideIn, BR},
    {"Slide out to left", Kind::SlideOut, L}, {"Slide out to right", Kind::SlideOut, R},
    {"Slide out to top", Kind::SlideOut, T}, {"Slide out to bottom", Kind::SlideOut, B},
    {"Slide out to top-left", Kind::SlideOut, TL}, {"Slide out to top-right", Kind::SlideOut, TR},
    {"Slide out to bottom-left", Kind::SlideOut, BL}, {"Slide out to bottom-right", Kind::SlideOut, BR},
    {"Push from left", Kind::Push, L}, {"Push from right", Kind::Push, R},
    {"Push from top", Kind::Push, T}, {"Push from bottom", Kind::Push, B},
    {"Stretch in from left", Kind::StretchIn, L}, {"Stretch in from right", Kind::StretchIn, R},
    {"Stretch in from top", Kind::StretchIn, T}, {"Stretch in from bottom", Kind::StretchIn, B},
    {"Stretch from center horizontally", Kind::StretchMid, 0},
    {"Stretch from center vertically", Kind::StretchMid, 1},
    {"Stretch from center", Kind::StretchMid, 2},
    {"Expand from center", Kind::Expand, C},
    {"Expand from top-left", Kind::Expand, TL}, {"Expand from top-right", Kind::Expand, TR},
    {"Expand from bottom-left", Kind::Expand, BL}, {"Expand from bottom-right", Kind::Expand, BR},
    {"Contract to center", Kind::Contract, C},
    {"Split horizontal out", Kind::Split, 0, 1}, {"Split horizontal in", Kind::Split, 0, 0},
    {"Split vertical out", Kind::Split, 1, 1}, {"Split vertical in", Kind::Split, 1, 0},
    {"Cross out", Kind::Cross, 0, 1}, {"Cross in", Kind::Cross, 0, 0},
    {"Circle out", Kind::Circle, C, 1}, {"Circle in", Kind::Circle, C, 0},
    {"Diamond out", Kind::Diamond, 0, 1}, {"Diamond in", Kind::Diamond, 0, 0},
    {"Horizontal blinds (4 bands)", Kind::Blinds, 0, 4}, {"Horizontal blinds (8 bands)", Kind::Blinds, 0, 8},
    {"Horizontal blinds (16 bands)", Kind::Blinds, 0, 16}, {"Vertical blinds (4 bands)", Kind::Blinds, 1, 4},
    {"Vertical blinds (8 bands)", Kind::Blinds, 1, 8}, {"Vertical blinds (16 bands)", Kind::Blinds, 1, 16},
    {"Checkerboard across", Kind::Checker, 0, 8}, {"Checkerboard down", Kind::Checker, 1, 8},
    {"Dissolve", Kind::Dissolve, 0, 1}, {"Dissolve (2 pixels)", Kind::Dissolve, 0, 2},
    {"Dissolve (4 pixels)", Kind::Dissolve, 0, 4}, {"Dissolve (8 pixels)", Kind::Dissolve, 0, 8},
    {"Dissolve (16 pixels)", Kind::Dissolve, 0, 16}, {"Dissolve (32 pixels)", Kind::Dissolve, 0, 32},
    {"Random horizontal lines", Kind::RandomLines, 0, 1}, {"Random vertical lines", Kind::RandomLines, 1, 1},
    {"Clock from 12 o'clock", Kind::Clock, 0, 1}, {"Clock from 3 o'clock", Kind::Clock, 1, 1},
    {"Clock from 6 o'clock", Kind::Clock, 2, 1}, {"Clock from 9 o'clock", Kind::Clock, 3, 1},
    {"Counter-clock from 12 o'clock", Kind::Clock, 0, 0}, {"Counter-clock from 3 o'clock", Kind::Clock, 1, 0},
    {"Counter-clock from 6 o'clock", Kind::Clock, 2, 0}, {"Counter-clock from 9 o'clock", Kind::Clock, 3, 0},
    {"Fan from top", Kind::Fan, T}, {"Fan from bottom", Kind::Fan, B},
    {"Fan from left", Kind::Fan, L}, {"Fan from right", Kind::Fan, R},
    {"Spiral inward", Kind::Spiral, 0, 1, 1}, {"Spiral outward", Kind::Spiral, 0, 0, 1},
    {"Snake rows", Kind::Snake, 0, 0}, {"Snake columns", Kind::Snake, 1, 0},
    {"Interlace rows", Kind::Interlace, 0, 2}, {"Interlace columns", Kind::Interlace, 1, 2},
    {"Comb rows", Kind::Interlace, 0, 16}, {"Comb columns", Kind::Interlace, 1, 16},
    {"Fade", Kind::Fade, 0}, {"Fade through black", Kind::Fade, 1}, {"Fade through white", Kind::Fade, 2},
    {"Zoom in", Kind::Zoom, 0}, {"Zoom out", Kind::Zoom, 1},
    {"Stairs from top-left", Kind::Stairs, TL}, {"Stairs from top-right", Kind::Stairs, TR},
    {"Stairs from bottom-left", Kind::Stairs, BL}, {"Stairs from bottom-right", Kind::Stairs, BR},
    {"Random bars from left", Kind::RandomBars, L}, {"Random bars from right", Kind::RandomBars, R},
    {"Random bars from top", Kind::RandomBars, T}, {"Random bars from bottom", Kind::RandomBars, B},
    {"Shutters horizontal", Kind::Shutters, 0}, {"Shutters vertical", Kind::Shutters, 1},
    {"Diagonal blinds down-right", Kind::DiagBlinds, 0}, {"Diagonal blinds down-left", Kind::DiagBlinds, 1},
    {"Circles", Kind::ShapeGrid, 0}, {"Diamonds", Kind::ShapeGrid, 1},
    {"Push from top-left", Kind::Push, TL}, {"Push from top-right", Kind::Push, TR},
    {"Push from bottom-left", Kind::Push, BL}, {"Push from bottom-right", Kind::Push, BR},
    {"Stretch out to left", Kind::StretchOut, L}, {"Stretch out to right", Kind::StretchOut, R},
    {"Stretch out to top", Kind::StretchOut, T}, {"Stretch out to bottom", Kind::StretchOut, B},
    {"Squeeze horizontally", Kind::Squeeze, 0}, {"Squeeze vertically", Kind::Squeeze, 1},
    {"Expand from left", Kind::ExpandEdge, L}, {"Expand from right", Kind::ExpandEdge, R},
    {"Expand from top", Kind::ExpandEdge, T}, {"Expand from bottom", Kind::ExpandEdge, B},
    {"Contract to top-left", Kind::Contract, TL}, {"Contract to top-right", Kind::Contract, TR},
    {"Contract to bottom-left", Kind::Contract, BL}, {"Contract to bottom-right", Kind::Contract, BR},
    {"Horizontal blinds upward (4 bands)", Kind::Blinds, 0, 4, 1},
    {"Horizontal blinds upward (8 bands)", Kind::Blinds, 0, 8, 1},
    {"Horizontal blinds upward (16 bands)", Kind::Blinds, 0, 16, 1},
    {"Vertical blinds leftward (4 bands)", Kind::Blinds, 1, 4, 1},
    {"Vertical blinds leftward (8 bands)", Kind::Blinds, 1, 8, 1},
    {"Vertical blinds leftward (16 bands)", Kind::Blinds, 1, 16, 1},
    {"Small checkerboard across", Kind::Checker, 0, 16}, {"Small checkerboard down", Kind::Checker, 1, 16},
    {"Large checkerboard across", Kind::Checker, 0, 4}, {"Large checkerboard down", Kind::Checker, 1, 4},
    {"Random horizontal bands", Kind::RandomLines, 0, 8}, {"Random vertical bands", Kind::RandomLines, 1, 8},
    {"Circle out from top-left", Kind::Circle, TL, 1}, {"Circle out from top-right", Kind::Circle, TR, 1},
    {"Circle out from bottom-left", Kind::Circle, BL, 1}, {"Circle out from bottom-right", Kind::Circle, BR, 1},
    {"Ellipse wide", Kind::Ellipse, 0}, {"Ellipse tall", Kind::Ellipse, 1},
    {"Star out", Kind::Star, 0, 1}, {"Star in", Kind::Star, 0, 0},
    {"Spiral inward counter-clockwise", Kind::Spiral, 0, 1, 0},
    {"Spiral outward counter-clockwise", Kind::Spiral, 0, 0, 0},
    {"Snake rows from bottom", Kind::Snake, 0, 1}, {"Snake columns from right", Kind::Snake, 1, 1},
    {"Double clock", Kind::DoubleClock, 0, 1}, {"Double counter-clock", Kind::DoubleClock, 0, 0},
};
// clang-format on

static_assert(std::size(kStyles) == kTransitionCount);

// Builds the name list once, on first call, from the style table; a function-local static is
// initialised once even with concurrent callers, and the array lives for the rest of the program,
// so the span handed out by transitionNames stays valid.
const std::array<std::string_view, kTransitionCount>& names()
{
    static const auto table = [] {
        std::array<std::string_view, kTransitionCount> out{};
        for (int i = 0; i < kTransitionCount; ++i)
            out[static_cast<std::size_t>(i)] = kStyles[i].name;
        return out;
    }();
    return table;
}

// Compares ASCII case-insensitively, byte by byte; differing lengths fail at once, so a name with
// extra spaces never matches.
bool sameNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative
               // values, which the C library does not accept.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The unit vector a movement from `d` travels along (from the left: to the right).
QPointF along(int d)
{
    // Diagonals are not normalised: TL gives (1, 1), so callers that scale x by the width and y by
    // the height move a picture by a full width and a full height at once, from one corner to the
    // opposite one.
    switch (d) {
    case L:
        return {1, 0};
    case R:
        return {-1, 0};
    case T:
        return {0, 1};
    case B:
        return {0, -1};
    case TL:
        return {1, 1};
    case TR:
        return {-1, 1};
    case BL:
        return {1, -1};
    case BR:
        return {-1, -1};
    default:
        // C and any unknown value give no movement.
        return {0, 0};
    }
}

// The point of the rectangle a shape grows from.
QPointF anchor(const QRectF& r, int d)
{
    // C and unknown values fall back to the centre, which is how Expand, Circle and Contract use
    // C.
    switch (d) {
    case L:
        return {r.left(), r.center().y()};
    case R:
        return {r.right(), r.center().y()};
    case T:
        return {r.center().x(), r.top()};
    case B:
        return {r.center().x(), r.bottom()};
    case TL:
        return r.topLeft();
    case TR:
        return r.topRight();
    case BL:
        return r.bottomLeft();
    case BR:
        return r.bottomRight();
    default:
        return r.center();
    }
}

// The rectangle of `size` that keeps its `d` side or corner (or centre) on the same place of `r`.
QRectF anchoredRect(const QRectF& r, QSizeF size, int d)
{
    const QPointF a = anchor(r, d);
    // Starts from a rectangle centred on the anchor, then snaps whichever sides the direction
    // names flush to the matching edges of r; for L, for example, only x is snapped to r.left(),
    // so the rectangle stays vertically centred on the left edge.
    QPointF topLeft(a.x() - size.width() / 2, a.y() - size.height() / 2);
    if (d == L || d == TL || d == BL)
        topLeft.setX(r.left());
    if (d == R || d == TR || d == BR)
        topLeft.setX(r.right() - size.width());
    if (d == T || d == TL || d == TR)
        topLeft.setY(r.top());
    if (d == B || d == BL || d == BR)
        topLeft.setY(r.bottom() - size.height());
    return {topLeft, size};
}

// The distance from `from` to the corner of r farthest from it, so a circle of this radius around
// `from` covers all of r; from the centre of a 300 by 400 rectangle it is 250.
double farthestCorner(const QRectF& r, QPointF from)
{
    double best = 0;
    for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        best = std::max(best, std::hypot(c.x() - from.x(), c.y() - from.y()));
    return best;
}

QPainterPath rectPath(const QRectF& r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

// The half of the plane behind a line that moves along `d` from the first corner it meets to the
// last, `p` of the way.
QPainterPath wipePath(const QRectF& r, int d, double p)
{
    // Projects the four corners onto the movement vector: lo is the first corner the moving line
    // touches, hi the last. For L on a rectangle spanning x 0 to 100, lo is 0 and hi is 100, so p
    // = 0.3 puts the line at x = 30.
    const QPointF v = along(d);
    double lo = 1e18, hi = -1e18;
    for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const double s = c.x() * v.x() + c.y() * v.y();
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // For diagonals the projection uses the unnormalised vector, so the range is in units of len;
    // dividing by len below turns edge back into a distance along the unit normal n.
    const double edge = lo + (hi - lo) * p;
    const double len = std::hypot(v.x(), v.y());
    const QPointF n(v.x() / len, v.y() / len), t(-n.y(), n.x());
    // A half-plane standing in for an infinite one: four times the width plus height reaches past
    // the rectangle in every direction, and the result is clipped to r anyway.
    const double big = (r.width() + r.height()) * 4;
    const QPointF base = n * (edge / len);
    // The quadrilateral runs along the line through base (both ways along t) and back against the
    // movement (minus n), so it covers the side the movement came from, the part already wiped.
    QPolygonF poly{base + t * big, base - t * big, base - t * big - n * big, base + t * big - n * big};
    QPainterPath half;
    half.addPolygon(poly);
    return half.intersected(rectPath(r));
}

QPainterPath starPath(QPointF c, double outer)
{
    QPolygonF poly;
    // Ten vertices alternating between the outer radius and 45 percent of it, starting straight up
    // (minus a quarter turn, with y growing downwards) and stepping 36 degrees.
    for (int i = 0; i < 10; ++i) {
        const double rad = (i % 2 ? outer * 0.45 : outer);
        const double ang = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        poly << QPointF(c.x() + rad * std::cos(ang), c.y() + rad * std::sin(ang));
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

QPainterPath diamondPath(QPointF c, double rx, double ry)
{
    QPainterPath p;
    // Vertices top, right, bottom, left; rx and ry are the distances from the centre to the side
    // and top vertices.
    p.addPolygon(
        QPolygonF{{c.x(), c.y() - ry}, {c.x() + rx, c.y()}, {c.x(), c.y() + ry}, {c.x() - rx, c.y()}});
    p.closeSubpath();
    return p;
}

// A pie around `c` from `startDeg` (0 = 12 o'clock, growing clockwise) over `spanDeg`, clockwise or not.
QPainterPath piePath(const QRectF& r, QPointF c, double startDeg, double spanDeg, bool clockwise)
{
    // The radius reaches two pixels past the farthest corner, so a full sweep leaves no uncovered
    // sliver at the corners of r.
    const double radius = farthestCorner(r, c) + 2;
    QPainterPath p;
    p.moveTo(c);
    // Qt's angles start at 3 o'clock and run counter-clockwise.
    const double qtStart = 90 - startDeg;
    // A negative span in arcTo sweeps clockwise on screen; for example a start of 90 (3 o'clock)
    // becomes Qt angle 0.
    p.arcTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), qtStart,
            clockwise ? -spanDeg : spanDeg);
    p.closeSubpath();
    return p;
}

// The mask path of a masked family, or an empty optional when the family draws otherwise.
bool maskPath(const Style& s, const QRectF& r, double p, QPainterPath& out)
{
    // Returns true and fills `out` for the families drawn through a path mask; the path marks
    // where the new picture shows. Several cases add to `out` rather than assigning it, so the
    // caller must pass an empty path.
    const double w = r.width(), h = r.height();
    switch (s.kind) {
    case Kind::Wipe:
        out = wipePath(r, s.a, p);
        return true;
    case Kind::Expand:
        // Both sides scale by p, so the area grows as p squared; at p = 0.5 a quarter of the
        // picture is covered.
        out = rectPath(anchoredRect(r, QSizeF(w * p, h * p), s.a));
        return true;
    case Kind::ExpandEdge: {
        const bool horizontal = s.a == L || s.a == R;
        // anchoredRect keeps only the named edge and centres the other axis on that edge's middle
        // point; the moves below set that centring again explicitly along the edge.
        QRectF g = anchoredRect(r, QSizeF(w * p, h * p), s.a);
        if (horizontal)
            g.moveTop(r.center().y() - g.height() / 2);
        else
            g.moveLeft(r.center().x() - g.width() / 2);
        out = rectPath(g);
        return true;
    }
    case Kind::Contract:
        // The new picture shows everywhere outside a shrinking rectangle anchored at s.a; at p = 0
        // the hole is the whole picture, so nothing of the new one is visible.
        out = rectPath(r).subtracted(rectPath(anchoredRect(r, QSizeF(w * (1 - p), h * (1 - p)), s.a)));
        return true;
    case Kind::Split: {
        const bool horizontal = s.a == 0; // a horizontal band growing up and down
        // For the out variant the band of new picture grows from the middle line to the full
        // height or width.
        QRectF band = horizontal ? QRectF(r.left(), r.center().y() - h * p / 2, w, h * p)
                                 : QRectF(r.center().x() - w * p / 2, r.top(), w * p, h);
        if (s.b) {
            out = rectPath(band);
        } else {
            // For the in variant a centred band of old picture shrinks to nothing, and the mask is
            // everything outside it, closing in from both sides.
            band = horizontal ? QRectF(r.left(), r.center().y() - h * (1 - p) / 2, w, h * (1 - p))
                              : QRectF(r.center().x() - w * (1 - p) / 2, r.top(), w * (1 - p), h);
            out = rectPath(r).subtracted(rectPath(band));
        }
        return true;
    }
    case Kind::Cross: {
        // q runs 0 to 1 for out and 1 to 0 for in; the plus shape is a full-width bar and a
        // full-height bar, each q of the other dimension thick.
        const double q = s.b ? p : 1 - p;
        QPainterPath plus = rectPath(QRectF(r.left(), r.center().y() - h * q / 2, w, h * q));
        plus = plus.united(rectPath(QRectF(r.center().x() - w * q / 2, r.top(), w * q, h)));
        out = s.b ? plus : rectPath(r).subtracted(plus);
        return true;
    }
    case Kind::Circle: {
        const QPointF c = anchor(r, s.a);
        // Scaled from the farthest corner, so the circle just covers the picture at p = 1 (out) or
        // has radius 0 at p = 1 (in), even when centred on a corner.
        const double radius = farthestCorner(r, c) * (s.b ? p : 1 - p);
        QPainterPath circle;
        circle.addEllipse(c, radius, radius);
        out = s.b ? circle : rectPath(r).subtracted(circle);
        return true;
    }
    case Kind::Diamond: {
        const double q = s.b ? p : 1 - p;
        const QPainterPath d = diamondPath(r.center(), w * q, h * q);
        out = s.b ? d : rectPath(r).subtracted(d);
        return true;
    }
    case Kind::Ellipse: {
        // Radii that cover the rectangle at the end: (w/2)/rx squared plus (h/2)/ry squared is 1.
        const double rx = (s.a == 0 ? w : w * 0.58) * p, ry = (s.a == 0 ? h * 0.58 : h) * p;
        out.addEllipse(r.center(), rx, ry);
        return true;
    }
    case Kind::Star: {
        // The star's inner vertices sit at 0.45 of its outer radius, so dividing by 0.45 (plus 5
        // percent) makes even the inner notches reach the farthest corner when the star is full
        // size.
        const double reach = farthestCorner(r, r.center()) / 0.45 * 1.05;
        const QPainterPath star = starPath(r.center(), reach * (s.b ? p : 1 - p));
        out = s.b ? star : rectPath(r).subtracted(star);
        return true;
    }
    case Kind::Blinds: {
        const bool rows = s.a == 0;
        // At least one band, so a zero band count cannot divide by zero.
        const int bands = std::max(1, s.b);
        const double size = (rows ? h : w) / bands;
        for (int i = 0; i < bands; ++i) {
            const double start = (rows ? r.top() : r.left()) + i * size;
            // Every band opens by the same fraction of its own size; with 4 bands on a 400 pixel
            // high picture, p = 0.25 shows 25 pixels at the top of each 100 pixel band, or at its
            // bottom when c is set.
            const double open = size * p;
            const double from = s.c ? start + size - open : start;
            out.addRect(rows ? QRectF(r.left(), from, w, open) : QRectF(from, r.top(), open, h));
        }
        return true;
    }
    case Kind::Shutters: {
        const bool rows = s.a == 0;
        const int bands = 8;
        const double size = (rows ? h : w) / bands;
        for (int i = 0; i < bands; ++i) {
            const double mid = (rows ? r.top() : r.left()) + (i + 0.5) * size;
            const double open = size * p;
            out.addRect(rows ? QRectF(r.left(), mid - open / 2, w, open)
                             : QRectF(mid - open / 2, r.top(), open, h));
        }
        return true;
    }
    case Kind::DiagBlinds: {
        // Ten diagonal periods over width plus height; the loop runs k well beyond that range on
        // both sides, so bands cover every corner whichever way they slant.
        const double period = (w + h) / 10;
        const double sign = s.a == 0 ? 1 : -1;
        for (double k = -(w + h); k < (w + h) * 2; k += period) {
            // A band between two lines x * sign + y = k and k + period * p.
            const double k2 = k + period * p;
            // The band polygons extend h past each side, so their slanted ends lie outside r and
            // the clip to r below cuts straight edges.
            const double x0 = r.left() - h, x1 = r.right() + h;
            auto y = [&](double x, double kk) { return r.top() + kk - sign * (x - r.left()); };
            out.addPolygon(QPolygonF{{x0, y(x0, k)}, {x1, y(x1, k)}, {x1, y(x1, k2)}, {x0, y(x0, k2)}});
            out.closeSubpath();
        }
        // Winding fill keeps any overlap between neighbouring bands filled, where the default
        // odd-even rule would punch holes; the intersection with r then trims the bands.
        out.setFillRule(Qt::WindingFill);
        out = out.intersected(rectPath(r));
        return true;
    }
    case Kind::Checker: {
        // A square count of cells per row and per column; each cell grows along x (across) or y
        // (down) from its top or left side.
        const int cells = std::max(1, s.b);
        const double cw = w / cells, ch = h / cells;
        const bool across = s.a == 0;
        for (int row = 0; row < cells; ++row)
            for (int col = 0; col < cells; ++col) {
                // Half the cells open in the first half, the others in the second.
                const double start = ((row + col) % 2) * 0.5;
                // Cells of one parity use the first half of the progress and the others the
                // second, each scaled to 0..1; at p = 0.25 the first group is half open and the
                // second not yet started, so it is skipped.
                const double q = std::clamp((p - start) * 2, 0.0, 1.0);
                if (q <= 0)
                    continue;
                const double x = r.left() + col * cw, y = r.top() + row * ch;
                out.addRect(across ? QRectF(x, y, cw * q, ch) : QRectF(x, y, cw, ch * q));
            }
        return true;
    }
    case Kind::Clock: {
        // a counts quarter turns from 12 o'clock, so 1 starts at 3 o'clock; the sweep grows to 360
        // degrees at p = 1.
        out = piePath(r, r.center(), s.a * 90.0, 360 * p, s.b != 0);
        return true;
    }
    case Kind::DoubleClock: {
        // Two pies starting at 12 and 6 o'clock, each sweeping 180 degrees by the end, so they
        // meet after half a turn each.
        out = piePath(r, r.center(), 0, 180 * p, s.b != 0)
                  .united(piePath(r, r.center(), 180, 180 * p, s.b != 0));
        return true;
    }
    case Kind::Fan: {
        // Opens from the middle of an edge, both ways from the direction pointing into the picture.
        const QPointF c = anchor(r, s.a);
        // Clock degrees of the direction pointing into the picture from the chosen edge: from the
        // top edge that is straight down (180), from the left edge 3 o'clock (90).
        const double inward = s.a == T ? 180 : s.a == B ? 0 : s.a == L ? 90 : 270;
        // The pie is centred on that direction, starting 90 p degrees before it and spanning 180
        // p, so at p = 1 it is the full half-plane inside the edge.
        out = piePath(r, c, inward - 90 * p, 180 * p, true);
        return true;
    }
    case Kind::ShapeGrid: {
        // Cells are an eighth of the shorter side but never below 8 pixels, keeping the number of
        // shapes bounded on small pictures.
        const double cell = std::max(8.0, std::min(w, h) / 8);
        for (double y = r.top(); y < r.bottom(); y += cell)
            for (double x = r.left(); x < r.right(); x += cell) {
                const QPointF c(x + cell / 2, y + cell / 2);
                if (s.a == 0)
                    out.addEllipse(c, cell * 0.71 * p, cell * 0.71 * p);
                else
                    out.addPath(diamondPath(c, cell * p, cell * p));
            }
        // Neighbouring shapes overlap near the end, and winding fill keeps the overlaps filled
        // instead of cancelling them.
        out.setFillRule(Qt::WindingFill);
        return true;
    }
    default:
        // The movement, stretch, blend and cell families return false and are drawn by
        // paintTransition's other branches.
        return false;
    }
}

// The order in which the cells of a grid open, as a rank per cell (row-major).
std::vector<int> cellOrder(const Style& s, int style, int cols, int rows)
{
    // Builds `order`, a list of cell indices in opening order, then inverts it into a rank per
    // cell; cellMask opens a cell once its rank is below the count of open cells.
    const int n = cols * rows;
    std::vector<int> order; // cell indices in opening order
    order.reserve(static_cast<std::size_t>(n));
    switch (s.kind) {
    case Kind::Spiral: {
        // Rings from the outside in, each walked clockwise (or not) from its top-left cell.
        int top = 0, left = 0, bottom = rows - 1, right = cols - 1;
        // Each pass peels one ring: top row left to right, right column downwards, then the bottom
        // row and left column backwards when they are distinct from the first ones, so one-row or
        // one-column rings do not list a cell twice.
        while (top <= bottom && left <= right) {
            std::vector<int> ring;
            for (int x = left; x <= right; ++x)
                ring.push_back(top * cols + x);
            for (int y = top + 1; y <= bottom; ++y)
                ring.push_back(y * cols + right);
            if (top < bottom)
                for (int x = right - 1; x >= left; --x)
                    ring.push_back(bottom * cols + x);
            if (left < right)
                for (int y = bottom - 1; y > top; --y)
                    ring.push_back(y * cols + left);
            // Reversing everything but the first cell turns the clockwise walk into a
            // counter-clockwise one that still starts at the ring's top-left cell.
            if (!s.c && ring.size() > 1)
                std::reverse(ring.begin() + 1, ring.end());
            order.insert(order.end(), ring.begin(), ring.end());
            ++top, ++left, --bottom, --right;
        }
        // The walk goes from outside in; the outward variants open the centre first by reversing
        // the whole list.
        if (!s.b)
            std::reverse(order.begin(), order.end());
        break;
    }
    case Kind::Snake:
        if (s.a == 0) {
            // Alternating rows run in opposite directions, so the opening path never jumps back
            // across the grid; columns do the same top to bottom, then bottom to top.
            for (int y = 0; y < rows; ++y)
                for (int i = 0; i < cols; ++i)
                    order.push_back(y * cols + (y % 2 ? cols - 1 - i : i));
        } else {
            for (int x = 0; x < cols; ++x)
                for (int i = 0; i < rows; ++i)
                    order.push_back((x % 2 ? rows - 1 - i : i) * cols + x);
        }
        // The from-the-end variants open the last cell of the walk first.
        if (s.b)
            std::reverse(order.begin(), order.end());
        break;
    case Kind::Stairs: {
        order.resize(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        const bool right = s.a == TR || s.a == BR, bottom = s.a == BL || s.a == BR;
        // Cells are ordered by their row plus column distance from the chosen corner, so each step
        // opens one diagonal of the staircase; a stable sort keeps cells of equal distance in
        // row-major order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            auto d = [&](int i) {
                const int x = i % cols, y = i / cols;
                return (right ? cols - 1 - x : x) + (bottom ? rows - 1 - y : y);
            };
            return d(a) < d(b);
        });
        break;
    }
    default: { // random
        order.resize(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // Seeded from the style number only, so every frame of one style gets the same shuffle and
        // cells that have opened stay open as progress grows; the unsigned multiply wraps.
        std::mt19937 random(static_cast<unsigned>(style) * 2654435761u);
        std::shuffle(order.begin(), order.end(), random);
        break;
    }
    }
    // rank is the inverse of order: order[i] is the i-th cell to open, so that cell gets rank i.
    std::vector<int> rank(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rank[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    return rank;
}

// The grid of a cell family: its cell size in pixels.
bool cellGrid(const Style& s, const QSize& size, int& cellW, int& cellH)
{
    // Returns true and sets the cell size in pixels for the cell families; other families return
    // false and leave cellW and cellH untouched.
    switch (s.kind) {
    case Kind::Dissolve:
        cellW = cellH = std::max(1, s.b);
        return true;
    case Kind::RandomLines:
        // Random lines use full-width rows (or full-height columns) b pixels thick, so the grid
        // has one column (or one row).
        cellW = s.a == 0 ? size.width() : std::max(1, s.b);
        cellH = s.a == 0 ? std::max(1, s.b) : size.height();
        return true;
    case Kind::Spiral:
    case Kind::Snake:
    case Kind::Stairs:
        // Rounds up so the grid has at most 12 columns and 9 rows: a 1920 by 1080 picture gets 160
        // by 120 pixel cells, exactly 12 by 9.
        cellW = std::max(1, (size.width() + 11) / 12);
        cellH = std::max(1, (size.height() + 8) / 9);
        return true;
    default:
        return false;
    }
}

// The mask of a cell family as an alpha picture of the grid (one pixel per cell).
QImage cellMask(const Style& s, int style, int cols, int rows, double p)
{
    // Keeps the last rank table per thread; the order depends only on the style (and so its Style
    // entry) and the grid size, so those three values are enough to tell when it must be rebuilt.
    thread_local struct {
        int style = 0, cols = 0, rows = 0;
        std::vector<int> rank;
    } cache;
    if (cache.style != style || cache.cols != cols || cache.rows != rows) {
        cache.rank = cellOrder(s, style, cols, rows);
        cache.style = style, cache.cols = cols, cache.rows = rows;
    }
    // The number of cells open at this progress, rounded: on a 12 by 9 grid, p = 0.5 opens the 54
    // cells of lowest rank.
    const int open = static_cast<int>(std::lround(p * cols * rows));
    QImage mask(cols, rows, QImage::Format_Alpha8);
    for (int y = 0; y < rows; ++y) {
        // One byte per pixel in Alpha8, so each grid cell is one fully opaque or fully transparent
        // pixel.
        uchar* line = mask.scanLine(y);
        for (int x = 0; x < cols; ++x)
            line[x] = cache.rank[static_cast<std::size_t>(y * cols + x)] < open ? 255 : 0;
    }
    return mask;
}

void drawFull(QPainter& painter, const QRectF& r, const QImage& image)
{
    // A null picture draws nothing, so a missing side of the transition leaves whatever is beneath
    // it.
    if (!image.isNull())
        painter.drawImage(r, image);
}

} // namespace

std::span<const std::string_view> transitionNames()
{
    // The span views the static array from names(), so it stays valid and lists the styles in
    // style-number order.
    return names();
}

QString transitionName(int style)
{
    // Style numbers are 1-based; 0 and anything past the table give an empty string.
    if (style < 1 || style > kTransitionCount)
        return {};
    const std::string_view n = kStyles[style - 1].name;
    return QString::fromLatin1(n.data(), static_cast<int>(n.size()));
}

int transitionStyle(std::string_view name)
{
    // Returns the 1-based number of the first name matching case-insensitively, or 0 when none
    // matches, the same value transitionName and paintTransition treat as invalid.
    for (int i = 0; i < kTransitionCount; ++i)
        if (sameNoCase(kStyles[i].name, name))
            return i + 1;
    return 0;
}

void paintTransition(QPainter& painter, const QRect& rect, const QImage& from, const QImage& to, int style,
                     double progress)
{
    // Progress outside 0..1 is clamped; an unknown style or finished progress draws only the new
    // picture and returns before save, so no painter state is touched.
    const double p = std::clamp(progress, 0.0, 1.0);
    const QRectF r(rect);
    if (style < 1 || style > kTransitionCount || p >= 1) {
        drawFull(painter, r, to);
        return;
    }
    const Style& s = kStyles[style - 1];
    const double w = r.width(), h = r.height();
    // save and the matching restore at the end undo the clip and opacity changes the branches
    // below make, leaving the caller's painter as it was.
    painter.save();
    // Intersects with any clip the caller already set, so the transition never paints outside
    // both.
    painter.setClipRect(rect, Qt::IntersectClip);
    QPainterPath path;
    int cellW = 0, cellH = 0;
    // Masked families: the old picture full size, then the new picture through the mask path.
    if (maskPath(s, r, p, path)) {
        drawFull(painter, r, from);
        painter.setClipPath(path, Qt::IntersectClip);
        drawFull(painter, r, to);
    } else if (cellGrid(s, rect.size(), cellW, cellH)) {
        drawFull(painter, r, from);
        // Cell counts round up, so the grid covers the whole rectangle and the last row or column
        // may hang past it.
        const int cols = std::max(1, (rect.width() + cellW - 1) / cellW);
        const int rows = std::max(1, (rect.height() + cellH - 1) / cellH);
        if (!to.isNull()) {
            // The new picture is scaled to the target size and premultiplied, so DestinationIn
            // below can multiply its alpha by the mask.
            QImage shown = to.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter mp(&shown);
            mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            // The one-pixel-per-cell mask is stretched to the full grid, which may be larger than
            // the picture when the last cells overhang; DestinationIn keeps the picture only where
            // the mask is opaque.
            mp.drawImage(QRect(0, 0, cols * cellW, rows * cellH), cellMask(s, style, cols, rows, p));
            mp.end();
            painter.drawImage(rect.topLeft(), shown);
        }
    } else {
        const QPointF v = along(s.a);
        switch (s.kind) {
        case Kind::SlideIn:
            drawFull(painter, r, from);
            // At p = 0 the new picture sits one full width or height off on the side it comes from
            // (for L, x shifted by minus w) and reaches its place at p = 1.
            drawFull(painter, r.translated(-v.x() * w * (1 - p), -v.y() * h * (1 - p)), to);
            break;
        case Kind::SlideOut:
            drawFull(painter, r, to);
            // The old picture moves from its place by p of a width or height towards the named
            // side, uncovering the new one already drawn beneath.
            drawFull(painter, r.translated(-v.x() * w * p, -v.y() * h * p), from);
            break;
        case Kind::Push:
            // Along a diagonal the two pictures leave two corners free: the new one shows there.
            if (v.x() != 0 && v.y() != 0)
                drawFull(painter, r, to);
            // Both pictures move together in the same direction, the old one leaving on one side
            // while the new one enters from the other.
            drawFull(painter, r.translated(v.x() * w * p, v.y() * h * p), from);
            drawFull(painter, r.translated(-v.x() * w * (1 - p), -v.y() * h * (1 - p)), to);
            break;
        case Kind::StretchIn: {
            drawFull(painter, r, from);
            const bool horizontal = s.a == L || s.a == R;
            // The new picture is squeezed into a rectangle anchored on the named edge, p of the
            // width (or height) wide, so it looks stretched as it grows.
            drawFull(painter, anchoredRect(r, QSizeF(horizontal ? w * p : w, horizontal ? h : h * p), s.a),
                     to);
            break;
        }
        case Kind::StretchOut: {
            drawFull(painter, r, to);
            const bool horizontal = s.a == L || s.a == R;
            const double q = 1 - p;
            drawFull(painter, anchoredRect(r, QSizeF(horizontal ? w * q : w, horizontal ? h : h * q), s.a),
                     from);
            break;
        }
        case Kind::StretchMid:
            drawFull(painter, r, from);
            // a = 0 grows only the width, 1 only the height, and 2 both, always around the centre.
            drawFull(painter, anchoredRect(r, QSizeF(s.a == 1 ? w : w * p, s.a == 0 ? h : h * p), C), to);
            break;
        case Kind::Squeeze:
            drawFull(painter, r, to);
            drawFull(painter,
                     anchoredRect(r, QSizeF(s.a == 0 ? w * (1 - p) : w, s.a == 1 ? h * (1 - p) : h), C),
                     from);
            break;
        case Kind::Interlace: {
            // Every other line comes in from the opposite side.
            drawFull(painter, r, from);
            if (to.isNull())
                break;
            // Lines are cut from the new picture scaled to the target size, so src rectangles are
            // in target pixels.
            const QImage shown = to.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const int line = std::max(1, s.b);
            // Rounds up, so a last partial line is still drawn.
            const int count = ((s.a == 0 ? rect.height() : rect.width()) + line - 1) / line;
            for (int i = 0; i < count; ++i) {
                // Even lines start a full width (or height) to one side and odd lines to the
                // other; both reach shift 0 at p = 1.
                const double shift = (1 - p) * (i % 2 ? 1 : -1);
                const QRect src = s.a == 0 ? QRect(0, i * line, rect.width(), line)
                                           : QRect(i * line, 0, line, rect.height());
                const QPointF at = s.a == 0 ? QPointF(r.left() + shift * w, r.top() + i * line)
                                            : QPointF(r.left() + i * line, r.top() + shift * h);
                painter.drawImage(at, shown, src);
            }
            break;
        }
        case Kind::RandomBars: {
            drawFull(painter, r, from);
            const bool rows = s.a == L || s.a == R;
            // Bars are 4 pixels thick and run along the movement: rows for left and right, columns
            // for top and bottom.
            const int bar = 4;
            const int count = ((rows ? rect.height() : rect.width()) + bar - 1) / bar;
            // Seeded from the style so each bar gets the same speed every frame and its length
            // only grows.
            std::mt19937 random(static_cast<unsigned>(style));
            std::uniform_real_distribution<double> speed(1.0, 2.5);
            QPainterPath bars;
            for (int i = 0; i < count; ++i) {
                // Each bar's speed is between 1 and 2.5, so a bar with speed 2 is full at p = 0.5,
                // and every bar is full by p = 1.
                const double q = std::min(1.0, p * speed(random));
                const double len = (rows ? w : h) * q;
                QRectF b = rows ? QRectF(r.left(), r.top() + i * bar, len, bar)
                                : QRectF(r.left() + i * bar, r.top(), bar, len);
                // Bars from the right or bottom keep their far end on that edge and grow
                // backwards.
                if (s.a == R)
                    b.moveRight(r.right());
                if (s.a == B)
                    b.moveBottom(r.bottom());
                bars.addRect(b);
            }
            // The bars do not overlap, and winding fill keeps the union filled either way before
            // it becomes the clip.
            bars.setFillRule(Qt::WindingFill);
            painter.setClipPath(bars, Qt::IntersectClip);
            drawFull(painter, r, to);
            break;
        }
        case Kind::Fade:
            if (s.a == 0) {
                drawFull(painter, r, from);
                // The new picture fades in over the old one, from transparent at p = 0 to opaque
                // at p = 1.
                painter.setOpacity(p);
                drawFull(painter, r, to);
            } else {
                const QColor through = s.a == 1 ? Qt::black : Qt::white;
                // The first half fades the old picture to the solid colour (opacity 0 to 1 at p =
                // 0.5); the second half shows the new picture and fades the colour away (1 back to
                // 0).
                const bool first = p < 0.5;
                drawFull(painter, r, first ? from : to);
                painter.setOpacity(first ? p * 2 : 2 - p * 2);
                painter.fillRect(r, through);
            }
            break;
        case Kind::Zoom:
            if (s.a == 0) { // the new picture comes closer from far behind
                drawFull(painter, r, from);
                painter.setOpacity(p);
                // The new picture shrinks from three times its size at p = 0 to its own size at p
                // = 1 while fading in from transparent.
                drawFull(painter, anchoredRect(r, QSizeF(w * (3 - 2 * p), h * (3 - 2 * p)), C), to);
            } else { // the old picture flies past
                drawFull(painter, r, to);
                painter.setOpacity(1 - p);
                // The old picture grows from its own size to three times it while fading out,
                // uncovering the new one.
                drawFull(painter, anchoredRect(r, QSizeF(w * (1 + 2 * p), h * (1 + 2 * p)), C), from);
            }
            break;
        default:
            // Families with no drawing of their own show the new picture.
            drawFull(painter, r, to);
            break;
        }
    }
    painter.restore();
}

QImage transitionFrame(const QImage& from, const QImage& to, int style, double progress)
{
    // The frame takes the size of the new picture, or of the old one when the new one is null.
    const QSize size = !to.isNull() ? to.size() : from.size();
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent so a null picture on either side leaves transparency rather than
    // uninitialised pixels.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paintTransition(painter, QRect(QPoint(0, 0), size), from, to, style, progress);
    // Ends painting before returning, so the image is no longer held by the painter.
    painter.end();
    return out;
}

} // namespace components
