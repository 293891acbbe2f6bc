// TCanvas: drawing on a picture, the canvas of an image (TImage.Canvas) or of a bitmap
// (TBitmap.Canvas), with the canvas's pen, brush and font. What is drawn becomes the picture's
// bitmap in the model once control is back in the event loop, so the image's view shows it. Colours
// are the class library's (system colours through the views' classic palette).
#include "components/view_look.h"
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "vcl/class_registry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

} // namespace

// A handle on the canvas of a picture; the canvas's pen, brush, font and pen position are the
// picture's, so every handle of one picture draws alike.
class CanvasObject final : public pascal::HostObject {
public:
    // `emptySize` is the size a bitmap takes when the picture is empty (an image control's size).
    CanvasObject(pascal::ObjectRef surface, QSize emptySize)
        : m_surface(std::move(surface)), m_emptySize(emptySize)
    {}
    std::string_view className() const override { return "TCanvas"; }
    // Freeing a canvas from a script does nothing; the picture holds the drawing and the canvas
    // state, and this handle reaches them only through m_surface.
    void scriptFree() override {}

    // The surface is read as a PictureObject without a check, so a handle must only be built on a
    // picture, as both Canvas getters do.
    PictureObject& picture() const { return *static_cast<PictureObject*>(m_surface.get()); }
    // Each drawing call fetches the image anew; m_emptySize is what the picture is asked for when
    // it has no bitmap yet.
    QImage& image() { return picture().canvasImage(m_emptySize); }
    // Called after every drawing step, once the painter has ended, so the picture's bitmap in the
    // model is refreshed.
    void changed() { picture().changed(); }
    // The state belongs to the picture, not to this handle, so every handle on one picture reads
    // and writes the same pen, brush, font and pen position.
    PictureObject::CanvasState& state() const { return picture().canvasState(); }

    pascal::Value pen() const { return state().pen.value(); }
    pascal::Value brush() const { return state().brush.value(); }
    pascal::Value font() const { return state().font.value(); }
    QPoint& penPos() { return state().penPos; }

    // Looks the named property up on the model object's class on every call and converts the
    // stored value to the script's integer; used for the pen, brush and font parts.
    std::int64_t value(const pascal::ObjectRef& o, const char* prop) const
    {
        auto* p = static_cast<OwnPersistentObject*>(o.get());
        const vcl::PropInfo* info = p->modelClass().findProperty(prop);
        return scriptValue(p->read(*info), *info->type).asInt();
    }

    // A painter on the image set up with the pen and brush (either may be left out).
    void setUp(QPainter& painter, bool withPen, bool withBrush) const
    {
        // Antialiasing is off so lines and fills land on whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Style 5 drops the pen entirely; a Width below 1 is drawn as 1 pixel.
        if (withPen && value(m_pen(), "Style") != 5 /* psClear */) {
            QPen p(components::toQColor(value(m_pen(), "Color")),
                   static_cast<qreal>(std::max<std::int64_t>(1, value(m_pen(), "Width"))));
            // Indexed by the pen style's ordinal; index 6 draws solid, and any style outside 0..6
            // is clamped, so 9 also draws solid.
            static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                  Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                                  Qt::SolidLine};
            p.setStyle(styles[std::clamp<std::int64_t>(value(m_pen(), "Style"), 0, 6)]);
            painter.setPen(p);
        } else {
            painter.setPen(Qt::NoPen);
        }
        // Style 1 leaves figures unfilled; the other styles map by ordinal to the Qt patterns
        // below, clamped to 0..7.
        if (withBrush && value(m_brush(), "Style") != 1 /* bsClear */) {
            static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                    Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                    Qt::CrossPattern, Qt::DiagCrossPattern};
            painter.setBrush(QBrush(components::toQColor(value(m_brush(), "Color"), Qt::white),
                                    styles[std::clamp<std::int64_t>(value(m_brush(), "Style"), 0, 7)]));
        } else {
            painter.setBrush(Qt::NoBrush);
        }
    }

    // Builds a fresh QFont from the canvas font's properties on each call; nothing is cached
    // between calls.
    QFont qfont() const
    {
        auto* f = static_cast<OwnPersistentObject*>(m_font().get());
        const vcl::ClassInfo& cls = f->modelClass();
        QFont font(
            components::resolveFontFamily(QString::fromStdString(f->read(*cls.findProperty("Name")).text)));
        const std::int64_t height = value(m_font(), "Height");
        // A negative Height is taken as the pixel size directly (-13 gives 13 px); a positive one
        // is scaled by four fifths with rounding ((15*4+2)/5 = 12 px); the result is kept within
        // 1..2000.
        font.setPixelSize(
            static_cast<int>(std::clamp<std::int64_t>(height < 0 ? -height : (height * 4 + 2) / 5, 1, 2000)));
        // The Style set's bits 0 to 3 turn on bold, italic, underline and strike-out in that
        // order.
        const std::uint64_t style =
            setBits(scriptValue(f->read(*cls.findProperty("Style")), *cls.findProperty("Style")->type));
        font.setBold(style & 1);
        font.setItalic(style & 2);
        font.setUnderline(style & 4);
        font.setStrikeOut(style & 8);
        return font;
    }
    QColor fontColor() const { return components::toQColor(value(m_font(), "Color")); }
    QColor brushColor() const { return components::toQColor(value(m_brush(), "Color"), Qt::white); }
    // The same test setUp uses to leave the brush out; text calls use it to skip painting the
    // background.
    bool brushClear() const { return value(m_brush(), "Style") == 1; }

private:
    // These read the shared state on each access rather than holding parts of their own.
    const pascal::ObjectRef& m_pen() const { return state().pen; }
    const pascal::ObjectRef& m_brush() const { return state().brush; }
    const pascal::ObjectRef& m_font() const { return state().font; }

    pascal::ObjectRef m_surface;
    // The size a bitmap takes when the picture is still empty; images pass their control's size,
    // bitmaps 1 by 1.
    QSize m_emptySize;
};

namespace {

// Every canvas binding starts here, so a call on an object that is not a canvas fails with
// "Invalid type cast" before anything is drawn.
CanvasObject& canvas(const HostCall& c)
{
    auto* cv = dynamic_cast<CanvasObject*>(c.object());
    if (!cv)
        throw RuntimeError("Invalid type cast");
    return *cv;
}

// Clamps to plus or minus one million so the int cast and the "- 1" in the box helpers cannot
// overflow; 5000000000 becomes 1000000.
int num(const HostCall& c, int i)
{
    return static_cast<int>(std::clamp<std::int64_t>(c.arg(i).asInt(), -1000000, 1000000));
}

// Reads a TRect record as Left, Top, Right, Bottom. Right and Bottom are exclusive, and QRect's
// corner is inclusive, so Rect(0, 0, 10, 10) becomes a QRect from 0 to 9 that is 10 pixels wide.
QRect rectArg(const HostCall& c, int i)
{
    const Value& r = c.arg(i);
    return QRect(QPoint(static_cast<int>(recordField(r, 0)), static_cast<int>(recordField(r, 1))),
                 QPoint(static_cast<int>(recordField(r, 2)) - 1, static_cast<int>(recordField(r, 3)) - 1));
}

// A figure drawn with the pen and filled with the brush, in the class library's coordinates (the
// bottom-right corner excluded).
template <typename Draw> void figure(HostCall& c, bool fill, Draw draw)
{
    // A painter is opened for each call and ended before changed(), so the picture is never
    // notified while the image is still being painted.
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    cv.setUp(p, true, fill);
    draw(p);
    p.end();
    cv.changed();
}

QRect boxOf(const HostCall& c)
{
    // The first four arguments are X1, Y1, X2, Y2 with the second corner exclusive; normalized()
    // lets the corners come in either order.
    return QRect(QPoint(num(c, 0), num(c, 1)), QPoint(num(c, 2) - 1, num(c, 3) - 1)).normalized();
}

void rectangle(Runtime&, HostCall& c)
{
    // With a 1-pixel pen, drawRect covers one pixel beyond the rectangle's width and height, hence
    // the shrink: Rectangle(0, 0, 10, 10) gives a box 0..9, the adjusted rect is 9 wide, and the
    // outline covers pixels 0 through 9.
    figure(c, true, [&](QPainter& p) { p.drawRect(boxOf(c).adjusted(0, 0, -1, -1)); });
}
void ellipse(Runtime&, HostCall& c)
{
    figure(c, true, [&](QPainter& p) { p.drawEllipse(boxOf(c).adjusted(0, 0, -1, -1)); });
}
void roundRect(Runtime&, HostCall& c)
{
    figure(c, true, [&](QPainter& p) {
        // Arguments X3 and Y3 are the width and height of the corner ellipse, halved into Qt's
        // radii.
        p.drawRoundedRect(boxOf(c).adjusted(0, 0, -1, -1), num(c, 4) / 2.0, num(c, 5) / 2.0);
    });
}

// Arc, Chord and Pie: the ellipse in the box, from the ray through (X3, Y3) counter-clockwise to the
// ray through (X4, Y4).
double angleTo(const QRectF& box, int x, int y)
{
    // The y difference is taken upward because screen y grows down, giving degrees
    // counter-clockwise from the 3 o'clock direction, as QPainterPath expects. A point straight
    // right of the centre gives 0 and one straight above gives 90.
    return std::atan2(box.center().y() - y, x - box.center().x()) * 180.0 / M_PI;
}
// Kind 0 is Arc (pen only, left open), 1 is Chord (closed by a straight line and filled), 2 is Pie
// (edges run to the centre, filled).
template <int Kind> void arcFigure(Runtime&, HostCall& c)
{
    figure(c, Kind != 0, [&](QPainter& p) {
        const QRectF box = boxOf(c);
        const double start = angleTo(box, num(c, 4), num(c, 5));
        double span = angleTo(box, num(c, 6), num(c, 7)) - start;
        // The span is always taken counter-clockwise in (0, 360]. A start of 90 and an end of 0
        // give -90, which becomes 270, and equal rays give a whole ellipse.
        if (span <= 0)
            span += 360;
        QPainterPath path;
        if (Kind == 2) {
            path.moveTo(box.center());
            path.arcTo(box, start, span);
            path.closeSubpath();
        } else {
            // Starts the path on the ellipse itself, so no stray line is drawn from the origin to
            // the arc.
            path.arcMoveTo(box, start);
            path.arcTo(box, start, span);
            if (Kind == 1)
                path.closeSubpath();
        }
        p.drawPath(path);
    });
}

void moveTo(Runtime&, HostCall& c)
{
    // Only moves the shared pen position; nothing is drawn and the picture is not marked changed.
    canvas(c).penPos() = QPoint(num(c, 0), num(c, 1));
}
void lineTo(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    const QPoint to(num(c, 0), num(c, 1));
    // Draws from the current pen position, then makes the end point the new position, so
    // successive LineTo calls join up.
    figure(c, false, [&](QPainter& p) { p.drawLine(cv.penPos(), to); });
    cv.penPos() = to;
}
// Reads an array of TPoint records as X, Y, capped at 100000 points; an empty array gives no
// points and nothing visible is drawn.
std::vector<QPoint> pointsOf(const Value& array)
{
    std::vector<QPoint> out;
    for (std::size_t i = 0; i < array.length() && i < 100000; ++i)
        out.emplace_back(static_cast<int>(recordField(array.element(i), 0)),
                         static_cast<int>(recordField(array.element(i), 1)));
    return out;
}
void polygon(Runtime&, HostCall& c)
{
    const auto points = pointsOf(c.arg(0));
    // Polygon closes the outline and fills it with the brush, while Polyline below uses the pen
    // alone.
    figure(c, true, [&](QPainter& p) { p.drawPolygon(points.data(), static_cast<int>(points.size())); });
}
void polyline(Runtime&, HostCall& c)
{
    const auto points = pointsOf(c.arg(0));
    figure(c, false, [&](QPainter& p) { p.drawPolyline(points.data(), static_cast<int>(points.size())); });
}
void fillRect(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    // Set up with the brush only, so no outline is drawn; the rectangle's Right and Bottom are
    // exclusive.
    cv.setUp(p, false, true);
    p.fillRect(rectArg(c, 0), p.brush());
    p.end();
    cv.changed();
}
void frameRect(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    // FrameRect outlines in the brush's colour, not the pen's. The fresh painter has no brush, so
    // the inside is left alone.
    p.setPen(cv.brushColor());
    p.drawRect(rectArg(c, 0).adjusted(0, 0, -1, -1));
    p.end();
    cv.changed();
}
void drawFocusRect(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    // XOR with white means drawing the same focus rectangle twice restores the original pixels.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(rectArg(c, 0).adjusted(0, 0, -1, -1));
    p.end();
    cv.changed();
}
// Arguments are X, Y, Color and FillStyle, and the fill always uses the brush colour. Pixels are
// compared with alpha forced opaque, and a start point outside the image changes nothing.
void floodFill(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    QImage& img = cv.image();
    const QPoint start(num(c, 0), num(c, 1));
    if (!img.rect().contains(start))
        return;
    const QRgb color = components::toQColor(c.arg(2).asInt()).rgb() | 0xFF000000u;
    const bool surface = c.arg(3).asInt() == 0; // fsSurface: the area of that colour; fsBorder: up to it
    const QRgb fill = cv.brushColor().rgb() | 0xFF000000u;
    auto inside = [&](QPoint q) {
        const QRgb px = img.pixel(q) | 0xFF000000u;
        // In surface mode only pixels of the given colour are filled. In border mode every pixel
        // that is neither the border colour nor already the fill colour is filled, which also
        // keeps filled pixels from being visited again.
        return surface ? px == color : px != color && px != fill;
    };
    // If the surface colour equals the fill colour, filled pixels would still match, so the loop
    // would never end; such a fill is skipped.
    if (!inside(start) || (surface && color == fill))
        return;
    std::vector<QPoint> todo{start};
    while (!todo.empty()) {
        const QPoint q = todo.back();
        todo.pop_back();
        if (!img.rect().contains(q) || !inside(q))
            continue;
        img.setPixel(q, fill);
        // Neighbours are pushed without checking; repeats and out-of-image points are dropped when
        // popped, because a filled pixel no longer counts as inside.
        todo.insert(todo.end(), {q + QPoint(1, 0), q - QPoint(1, 0), q + QPoint(0, 1), q - QPoint(0, 1)});
    }
    cv.changed();
}
void textOut(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    const QString text = QString::fromStdString(c.arg(2).asString());
    QPainter p(&cv.image());
    p.setFont(cv.qfont());
    const QFontMetrics m(p.font());
    // The text's top-left corner is (X, Y) and the box is the text's measured size.
    const QRect area(QPoint(num(c, 0), num(c, 1)), m.size(0, text));
    if (!cv.brushClear())
        p.fillRect(area, cv.brushColor());
    p.setPen(cv.fontColor());
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    // The pen position moves to just right of the text, at its top: text 40 px wide drawn at (10,
    // 5) ends at right 49, so PenPos becomes (50, 5).
    cv.penPos() = QPoint(area.right() + 1, area.top());
    cv.changed();
}
void textRect(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    const QString text = QString::fromStdString(c.arg(3).asString());
    // Arguments are Rect, X, Y and Text; the background fill and the text are both clipped to
    // Rect.
    const QRect clip = rectArg(c, 0);
    QPainter p(&cv.image());
    p.setClipRect(clip);
    p.setFont(cv.qfont());
    if (!cv.brushClear())
        p.fillRect(clip, cv.brushColor());
    p.setPen(cv.fontColor());
    // drawText at a point places the baseline there, so the ascent is added to make Y the top of
    // the text.
    p.drawText(QPoint(num(c, 1), num(c, 2) + QFontMetrics(p.font()).ascent()), text);
    p.end();
    cv.changed();
}
QSize textSize(const HostCall& c)
{
    // Measures with a freshly built canvas font; the painter is not involved, so nothing is marked
    // changed.
    return QFontMetrics(canvas(c).qfont()).size(0, QString::fromStdString(c.arg(0).asString()));
}
void textWidth(Runtime&, HostCall& c)
{
    c.result = Value::integer(textSize(c).width());
}
void textHeight(Runtime&, HostCall& c)
{
    c.result = Value::integer(textSize(c).height());
}
void textExtent(Runtime&, HostCall& c)
{
    const QSize s = textSize(c);
    c.result = makePoint(s.width(), s.height());
}
QImage graphicImage(const Value& v)
{
    // Throws "Invalid type cast" unless the argument is a picture, and works on a copy of its
    // decoded image.
    auto* g = v.objectAs<PictureObject>();
    if (!g)
        throw RuntimeError("Invalid type cast");
    return g->decoded().image;
}
void draw(Runtime&, HostCall& c)
{
    const QImage g = graphicImage(c.arg(2));
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    // Draw(X, Y, Graphic) places the graphic at its own size with its top-left corner at (X, Y).
    p.drawImage(QPoint(num(c, 0), num(c, 1)), g);
    p.end();
    cv.changed();
}
void stretchDraw(Runtime&, HostCall& c)
{
    const QImage g = graphicImage(c.arg(1));
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    // StretchDraw scales the graphic to fill the destination rectangle.
    p.drawImage(rectArg(c, 0), g);
    p.end();
    cv.changed();
}
void copyRect(Runtime&, HostCall& c)
{
    // CopyRect(Dest, Canvas, Source). The source pixels are copied out before the target painter
    // opens, so copying within one canvas reads them before they are overwritten; a Source and
    // Dest of different sizes are scaled.
    auto* from = c.arg(1).objectAs<CanvasObject>();
    if (!from)
        throw RuntimeError("Invalid type cast");
    const QImage source = from->image().copy(rectArg(c, 2));
    CanvasObject& cv = canvas(c);
    QPainter p(&cv.image());
    p.drawImage(rectArg(c, 0), source);
    p.end();
    cv.changed();
}
void refresh(Runtime&, HostCall& c)
{
    // Nothing to refresh; the call only checks that the object is a canvas.
    canvas(c);
}
void pixels(Runtime&, HostCall& c)
{
    QImage& img = canvas(c).image();
    const QPoint q(num(c, 0), num(c, 1));
    if (!img.rect().contains(q)) {
        // Points outside the image answer -1 rather than failing.
        c.result = Value::integer(-1); // CLR_INVALID
        return;
    }
    const QColor px = img.pixelColor(q);
    // Packs as red | green << 8 | blue << 16, so pure red (255, 0, 0) answers 255.
    c.result = Value::integer(px.red() | (px.green() << 8) | (px.blue() << 16));
}
void setPixels(Runtime&, HostCall& c)
{
    CanvasObject& cv = canvas(c);
    QImage& img = cv.image();
    const QPoint q(num(c, 0), num(c, 1));
    // Writes outside the image are ignored and leave the picture unmarked.
    if (!img.rect().contains(q))
        return;
    img.setPixelColor(q, components::toQColor(c.arg(2).asInt()));
    cv.changed();
}
void penPos(Runtime&, HostCall& c)
{
    const QPoint p = canvas(c).penPos();
    c.result = makePoint(p.x(), p.y());
}
void setPenPos(Runtime&, HostCall& c)
{
    canvas(c).penPos() =
        QPoint(static_cast<int>(recordField(c.arg(0), 0)), static_cast<int>(recordField(c.arg(0), 1)));
}
// Always the whole image, with Right and Bottom exclusive, so a 100 by 50 bitmap answers (0, 0,
// 100, 50).
void clipRect(Runtime&, HostCall& c)
{
    const QSize s = canvas(c).image().size();
    c.result = makeRect(0, 0, s.width(), s.height());
}
void canvasPen(Runtime&, HostCall& c)
{
    c.result = canvas(c).pen();
}
void canvasBrush(Runtime&, HostCall& c)
{
    c.result = canvas(c).brush();
}
void canvasFont(Runtime&, HostCall& c)
{
    c.result = canvas(c).font();
}
// The canvas keeps its own pen, brush or font object, and assignModelObject applies the argument
// to that object. The reference stays the same, so every handle on the picture sees the change; an
// argument that is not a model object fails with "Invalid property value".
template <pascal::Value (CanvasObject::*Part)() const> void assignPart(Runtime&, HostCall& c)
{
    const Value part = (canvas(c).*Part)();
    auto* from = c.arg(0).objectAs<ModelObject>();
    if (!from)
        throw RuntimeError("Invalid property value");
    assignModelObject(*part.objectAs<ModelObject>(), *from);
}

// The canvas of an image: it draws on the image's picture.
void imageCanvas(Runtime& rt, HostCall& c)
{
    vcl::Component& image = componentSelf(c);
    const vcl::PropInfo* prop = image.classInfo().findProperty("Picture");
    // An image class without a Picture property cannot have a canvas and is refused.
    if (!prop)
        throw RuntimeError("Invalid type cast");
    const Value picture = pictureOf(rt, image, "Picture", *prop);
    // The image's current Width and Height become the size of the bitmap if the picture is still
    // empty.
    const QSize size(static_cast<int>(image.integer("Width")), static_cast<int>(image.integer("Height")));
    // The handle is obtained through rt.childOf for the image's child named Canvas, with this
    // factory to make it.
    c.result = rt.childOf(image, "Canvas", [&](pascal::ObjectRef) {
        return new CanvasObject(pascal::ObjectRef(picture.asObject()), size);
    });
}

// The canvas of a bitmap of the script's own (one per bitmap, kept with it).
void bitmapCanvas(Runtime&, HostCall& c)
{
    // A new handle is made on each read, with an empty size of 1 by 1; because pen, brush, font
    // and pen position live with the bitmap, every such handle agrees.
    auto* bitmap = dynamic_cast<PictureObject*>(c.object());
    if (!bitmap)
        throw RuntimeError("Invalid type cast");
    c.result = Value::object(new CanvasObject(pascal::ObjectRef(bitmap), QSize(1, 1)));
}

void colorToRgb(Runtime&, HostCall& c)
{
    // System colours are resolved through toQColor before packing, in the same red, green, blue
    // layout that Pixels uses.
    const QColor q = components::toQColor(c.arg(0).asInt());
    c.result = Value::integer(q.red() | (q.green() << 8) | (q.blue() << 16));
}

// Maps each script-visible name to its handler; properties with both a getter and a setter appear
// as two rows.
constexpr BindingRow kRows[] = {
    method("TCanvas", "Arc", arcFigure<0>),
    method("TCanvas", "Chord", arcFigure<1>),
    method("TCanvas", "Pie", arcFigure<2>),
    method("TCanvas", "CopyRect", copyRect),
    method("TCanvas", "Draw", draw),
    method("TCanvas", "DrawFocusRect", drawFocusRect),
    method("TCanvas", "Ellipse", ellipse),
    method("TCanvas", "FillRect", fillRect),
    method("TCanvas", "FloodFill", floodFill),
    method("TCanvas", "FrameRect", frameRect),
    method("TCanvas", "LineTo", lineTo),
    method("TCanvas", "MoveTo", moveTo),
    method("TCanvas", "Polygon", polygon),
    method("TCanvas", "Polyline", polyline),
    method("TCanvas", "Rectangle", rectangle),
    method("TCanvas", "Refresh", refresh),
    method("TCanvas", "RoundRect", roundRect),
    method("TCanvas", "StretchDraw", stretchDraw),
    method("TCanvas", "TextExtent", textExtent),
    method("TCanvas", "TextHeight", textHeight),
    method("TCanvas", "TextOut", textOut),
    method("TCanvas", "TextRect", textRect),
    method("TCanvas", "TextWidth", textWidth),
    getter("TCanvas", "ClipRect", clipRect),
    getter("TCanvas", "PenPos", penPos),
    setter("TCanvas", "PenPos", setPenPos),
    getter("TCanvas", "Pixels", pixels),
    setter("TCanvas", "Pixels", setPixels),
    getter("TCanvas", "Pen", canvasPen),
    setter("TCanvas", "Pen", assignPart<&CanvasObject::pen>),
    getter("TCanvas", "Brush", canvasBrush),
    setter("TCanvas", "Brush", assignPart<&CanvasObject::brush>),
    getter("TCanvas", "Font", canvasFont),
    setter("TCanvas", "Font", assignPart<&CanvasObject::font>),
    getter("TImage", "Canvas", imageCanvas),
    getter("TBitmap", "Canvas", bitmapCanvas),
    routine("ColorToRGB", colorToRgb),
};

} // namespace

std::span<const BindingRow> canvasBindings()
{
    return kRows;
}

} // namespace player
