// The members of the graphics classes that are about the picture's form rather than its content:
// handles, sizes set directly, pixel formats, transparency, the modified flag, a brush's pattern
// bitmap and a font's resolution.
#include "components/picture_data.h"
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <map>

namespace player {

namespace {

// Maps in both directions: byObject returns the handle already given out to an object, and
// byHandle turns a handle back into its object.
struct Handles {
    std::map<const pascal::HostObject*, std::int64_t> byObject;
    std::map<std::int64_t, pascal::ObjectRef> byHandle;
    // Handles start at 0x1000 and grow by 4 (0x1000, 0x1004, 0x1008, and so on), so no handle is
    // 0, which Bitmap.Handle treats as "empty".
    std::int64_t next = 0x1000;
};
// The objects kept for their handles go while the application still exists.
void releaseHandles();
Handles& handles()
{
    static Handles h;
    // The lambda runs once, on the first call. If no QCoreApplication exists at that moment,
    // releaseHandles is never registered.
    static const bool registered = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseHandles);
        return true;
    }();
    (void)registered;
    return h;
}

} // namespace

std::int64_t graphicHandle(pascal::HostObject* object)
{
    Handles& h = handles();
    // An object asked a second time gets back the handle it got the first time.
    if (auto it = h.byObject.find(object); it != h.byObject.end())
        return it->second;
    const std::int64_t id = h.next;
    h.next += 4;
    h.byObject[object] = id;
    h.byHandle[id] = pascal::ObjectRef(object);
    return id;
}

pascal::HostObject* objectOfGraphicHandle(std::int64_t handle)
{
    const auto it = handles().byHandle.find(handle);
    // A handle whose object has been freed resolves to nullptr; its entry is not removed.
    return it == handles().byHandle.end() || it->second.get()->freed() ? nullptr : it->second.get();
}

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

PictureObject& pictureSelf(const HostCall& c)
{
    auto* p = dynamic_cast<PictureObject*>(c.object());
    if (!p)
        throw RuntimeError("Invalid graphic");
    return *p;
}

// ---- TGraphic

constexpr std::int64_t kMaxSide = 16384;
// A 16384 x 16384 picture passes the side limit but has 2^28 pixels, four times this limit, so
// both checks are needed.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26; // 256 MB as 32-bit pixels

// Width := and Height := crop or extend the picture (new parts white), as a bitmap.
template <bool Width> void setDimension(Runtime&, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    const std::int64_t value = c.arg(0).asInt();
    // Out-of-range values are rejected before anything about the picture changes.
    if (value < 0 || value > kMaxSide)
        throw RuntimeError("Invalid picture size");
    const bool decoded = p.decoded().isDecoded();
    // An undecoded picture's current size is the one remembered for it as an empty picture.
    const QSize old = decoded ? p.decoded().image.size() : p.graphicState().emptySize;
    const int v = static_cast<int>(value);
    // Only one side changes: from 100 x 50, Width := 40 gives 40 x 50.
    const QSize size = Width ? QSize(v, old.height()) : QSize(old.width(), v);
    // Assigning the current size changes nothing and leaves Modified as it was.
    if (size == old)
        return;
    p.graphicState().modified = true;
    // The size counts as empty when either side is 0. Height := 0 on a 100 x 50 picture stores an
    // empty picture that remembers 100 x 0, so a later Height := 30 gives 100 x 30.
    if (size.isEmpty()) {
        // A picture without area is an empty one that remembers its other side.
        if (decoded)
            p.store({});
        p.graphicState().emptySize = size;
        return;
    }
    p.graphicState().emptySize = QSize(0, 0);
    // The product is taken in 64 bits, since 16384 x 16384 would overflow int.
    if (static_cast<std::int64_t>(size.width()) * size.height() > kMaxPixels)
        throw RuntimeError("Invalid picture size");
    QImage next(size, QImage::Format_RGB32);
    // A failed allocation yields a null QImage, which is reported instead of being stored.
    if (next.isNull())
        throw RuntimeError("Out of memory for a picture of that size");
    next.fill(Qt::white);
    if (decoded) {
        QPainter painter(&next);
        // The old content is drawn at the top-left corner: shrinking drops the right or bottom
        // part, and growing leaves the new area white.
        painter.drawImage(0, 0, p.canvasImage(old));
    }
    p.canvasImage(size) = next;
    p.changed();
}
void modified(Runtime&, HostCall& c)
{
    c.result = Value::boolean(pictureSelf(c).graphicState().modified);
}
void setModified(Runtime&, HostCall& c)
{
    pictureSelf(c).graphicState().modified = c.arg(0).asBool();
}
void transparent(Runtime&, HostCall& c)
{
    c.result = Value::boolean(pictureSelf(c).graphicState().transparent);
}
void setTransparent(Runtime&, HostCall& c)
{
    pictureSelf(c).graphicState().transparent = c.arg(0).asBool();
}

// ---- TBitmap

void handle(Runtime&, HostCall& c)
{
    // This one getter serves bitmaps, fonts, pens and brushes, so they all share one numbering of
    // handles.
    c.result = Value::integer(graphicHandle(c.object()));
}
// Bitmap.Handle := another bitmap's handle copies that picture; 0 empties this one.
void setBitmapHandle(Runtime&, HostCall& c)
{
    PictureObject& self = pictureSelf(c);
    const std::int64_t h = c.arg(0).asInt();
    if (h == 0) {
        self.store({});
        return;
    }
    // A freed object's handle, or the handle of a non-picture such as a font, raises "Invalid
    // handle".
    auto* other = dynamic_cast<PictureObject*>(objectOfGraphicHandle(h));
    if (!other)
        throw RuntimeError("Invalid handle");
    // Assigning a bitmap its own handle does nothing.
    if (other != &self) {
        const components::StoredPicture pic = other->decoded();
        // The source's image is re-encoded in this picture's kind. An undecoded source stores an
        // empty string, which empties this bitmap.
        self.store(pic.isDecoded() ? components::encodePicture(pic.image, self.kind(), "TBitmap")
                                   : std::string());
    }
}
// Dormant and FreeImage give back what the system holds for a bitmap; the picture stays. Nothing is
// held here besides the picture.
void keepPicture(Runtime&, HostCall& c)
{
    pictureSelf(c).flush();
}
void replaceImage(PictureObject& p, const QImage& image)
{
    // A null image is ignored, and the picture is not marked as modified.
    if (image.isNull())
        return;
    // The pixels are always stored as RGB32, so a format chosen in setPixelFormat only reduces the
    // colours; the chosen format itself is remembered in graphicState.
    p.canvasImage(image.size()) = image.convertToFormat(QImage::Format_RGB32);
    p.changed();
    p.graphicState().modified = true;
}
// Mask(TransparentColor): the bitmap becomes its mask, white where it had that colour, black
// elsewhere.
void mask(Runtime&, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    // Mask on an undecoded picture does nothing, and the pixel format is left as it was.
    if (!p.decoded().isDecoded())
        return;
    const std::int64_t color = c.arg(0).asInt();
    const QImage image = p.canvasImage(QSize(1, 1));
    // The colour's low byte is red, so 0x0000FF gives qRgb(255, 0, 0) and 0xFF0000 gives blue.
    const QRgb key = qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                          static_cast<int>((color >> 16) & 0xFF));
    QImage out(image.size(), QImage::Format_RGB32);
    // Pixels are compared on RGB only; alpha is masked off on both sides.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y,
                         (image.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF) ? qRgb(255, 255, 255)
                                                                            : qRgb(0, 0, 0));
    replaceImage(p, out);
    p.graphicState().pixelFormat = 1; // pf1bit
}

// TPixelFormat: pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom.
void pixelFormat(Runtime&, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    // A format that was assigned explicitly wins over one derived from the picture.
    if (const auto f = p.graphicState().pixelFormat) {
        c.result = Value::integer(*f);
        return;
    }
    const components::StoredPicture pic = p.decoded();
    if (!pic.isDecoded()) {
        c.result = Value::integer(0);
        return;
    }
    // A decoded image with alpha reports 7 (pf32bit); any other decoded image reports 6 (pf24bit).
    c.result = Value::integer(pic.image.hasAlphaChannel() ? 7 : 6);
}
void setPixelFormat(Runtime&, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    const std::int64_t f = c.arg(0).asInt();
    if (f < 0 || f > 8)
        throw RuntimeError("Invalid pixel format");
    if (p.decoded().isDecoded()) {
        const QImage image = p.canvasImage(QSize(1, 1));
        QImage::Format format = QImage::Format_RGB32;
        // Formats 2 and 3 both convert through Indexed8, while 0, 7 and 8 keep RGB32. With pf1bit,
        // for example, every pixel ends up pure black or white after the threshold dither.
        switch (f) {
        case 1:
            format = QImage::Format_Mono;
            break;
        case 2:
        case 3:
            format = QImage::Format_Indexed8;
            break;
        case 4:
            format = QImage::Format_RGB555;
            break;
        case 5:
            format = QImage::Format_RGB16;
            break;
        case 6:
            format = QImage::Format_RGB888;
            break;
        default:
            break;
        }
        replaceImage(p, image.convertToFormat(format, Qt::ThresholdDither));
    }
    // The format is remembered even when the picture is undecoded and no pixels were converted.
    p.graphicState().pixelFormat = f;
}
void monochrome(Runtime& rt, HostCall& c)
{
    pixelFormat(rt, c);
    // This reuses the PixelFormat getter, so a picture with no assigned format and alpha reports 7
    // and is not monochrome.
    c.result = Value::boolean(c.result.asInt() == 1);
}
void setMonochrome(Runtime& rt, HostCall& c)
{
    const bool mono = c.arg(0).asBool();
    PictureObject& p = pictureSelf(c);
    const auto current = p.graphicState().pixelFormat;
    // Only the assigned format counts here. Monochrome := False with no assigned format returns at
    // once.
    if (mono == (current == 1))
        return;
    Value format = Value::integer(mono ? 1 : 0);
    Value* args[] = {&format};
    // A one-argument call is built so the PixelFormat setter can be reused; its result slot is the
    // caller's.
    HostCall call{c.vm, c.self, args, 1, c.result, {}};
    setPixelFormat(rt, call);
    // After converting with format 0, the assigned format is cleared, so the getter again derives
    // 6 or 7 from the picture.
    if (!mono)
        p.graphicState().pixelFormat.reset();
}
// Without a fixed colour, the bottom-left pixel is the transparent colour.
void transparentColor(Runtime&, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    if (const auto col = p.graphicState().transparentColor) {
        c.result = Value::integer(*col);
        return;
    }
    const components::StoredPicture pic = p.decoded();
    if (!pic.isDecoded() || pic.image.isNull()) {
        // An undecoded or null picture has no pixel to read, so clDefault is returned.
        c.result = Value::integer(0x1FFFFFFF); // clDefault
        return;
    }
    // The bottom-left pixel is (0, height - 1).
    const QColor px = pic.image.pixelColor(0, pic.image.height() - 1);
    // Red goes in the low byte with the 0x02000000 flag added, so a pure red pixel gives
    // 0x020000FF.
    c.result = Value::integer((px.red() | (px.green() << 8) | (px.blue() << 16)) | 0x02000000);
}
void setTransparentColor(Runtime&, HostCall& c)
{
    // Storing any colour makes TransparentMode read as tmFixed, because the mode is read from
    // whether a colour is present.
    pictureSelf(c).graphicState().transparentColor = c.arg(0).asInt();
}
// TTransparentMode: tmAuto 0, tmFixed 1.
void transparentMode(Runtime&, HostCall& c)
{
    c.result = Value::integer(pictureSelf(c).graphicState().transparentColor ? 1 : 0);
}
void setTransparentMode(Runtime& rt, HostCall& c)
{
    PictureObject& p = pictureSelf(c);
    // 0 clears the fixed colour. Any other value fixes the colour currently derived from the
    // picture, unless a colour is already fixed, in which case that colour is kept.
    if (c.arg(0).asInt() == 0) {
        p.graphicState().transparentColor.reset();
    } else if (!p.graphicState().transparentColor) {
        Value col;
        // An empty-argument call lets the TransparentColor getter write the derived colour into
        // col.
        HostCall call{c.vm, c.self, nullptr, 0, col, {}};
        transparentColor(rt, call);
        p.graphicState().transparentColor = col.asInt();
    }
}

// ---- TFont, TPen, TBrush

// Per object: a font's resolution, a brush's pattern bitmap. The objects are kept while they have
// such a value (they are few).
struct Extras {
    // keep holds the key object itself and is set by extrasOf the first time the object is used.
    pascal::ObjectRef keep;
    std::optional<std::int64_t> pixelsPerInch;
    pascal::ObjectRef brushBitmap;
};
std::map<const pascal::HostObject*, Extras>& extras()
{
    // Entries are removed only when releaseHandles clears the whole map.
    static std::map<const pascal::HostObject*, Extras> e;
    return e;
}

void releaseHandles()
{
    // This clears the handle maps and the per-object extras together, dropping the object
    // references held there.
    handles().byObject.clear();
    handles().byHandle.clear();
    extras().clear();
}
Extras& extrasOf(pascal::HostObject* o)
{
    // operator[] creates the entry on first use. Only the setters come through here, so the
    // getters use find and never add entries.
    Extras& e = extras()[o];
    if (!e.keep.get())
        e.keep = pascal::ObjectRef(o);
    return e;
}
// Font, pen and brush handles: Handle := another's handle takes over its values.
void setStyleHandle(Runtime&, HostCall& c)
{
    auto* self = dynamic_cast<ModelObject*>(c.object());
    auto* other = dynamic_cast<ModelObject*>(objectOfGraphicHandle(c.arg(0).asInt()));
    // The handle must belong to a model object of the same class, so assigning a pen's handle to a
    // font raises "Invalid handle".
    if (!self || !other || &other->modelClass() != &self->modelClass())
        throw RuntimeError("Invalid handle");
    if (other != self)
        assignModelObject(*self, *other);
}
void pixelsPerInch(Runtime&, HostCall& c)
{
    const auto it = extras().find(c.object());
    if (it != extras().end() && it->second.pixelsPerInch) {
        c.result = Value::integer(*it->second.pixelsPerInch);
        return;
    }
    // Without a stored value, the primary screen's vertical logical DPI is rounded, with 96 used
    // when there is no screen.
    const QScreen* s = QGuiApplication::primaryScreen();
    c.result = Value::integer(s ? static_cast<std::int64_t>(std::lround(s->logicalDotsPerInchY())) : 96);
}
void setPixelsPerInch(Runtime&, HostCall& c)
{
    const std::int64_t v = c.arg(0).asInt();
    // Zero and negative resolutions are rejected before any entry is created.
    if (v <= 0)
        throw RuntimeError("Invalid resolution");
    extrasOf(c.object()).pixelsPerInch = v;
}
void brushBitmap(Runtime&, HostCall& c)
{
    const auto it = extras().find(c.object());
    // When the brush has no entry or no bitmap, the result is a nil object.
    c.result = it != extras().end() && it->second.brushBitmap.get()
                   ? Value::object(it->second.brushBitmap.get())
                   : Value::nilObject();
}
void setBrushBitmap(Runtime&, HostCall& c)
{
    pascal::HostObject* bitmap = c.arg(0).asObject();
    // nil is accepted and clears the bitmap; any object that is not a picture raises "Invalid type
    // cast".
    if (bitmap && !dynamic_cast<PictureObject*>(bitmap))
        throw RuntimeError("Invalid type cast");
    extrasOf(c.object()).brushBitmap = bitmap ? pascal::ObjectRef(bitmap) : pascal::ObjectRef();
}

// Dormant and FreeImage share one handler, and the Handle getter is shared by TBitmap, TFont, TPen
// and TBrush.
constexpr BindingRow kRows[] = {
    setter("TGraphic", "Width", setDimension<true>),
    setter("TGraphic", "Height", setDimension<false>),
    getter("TGraphic", "Modified", modified),
    setter("TGraphic", "Modified", setModified),
    getter("TGraphic", "Transparent", transparent),
    setter("TGraphic", "Transparent", setTransparent),
    getter("TBitmap", "Handle", handle),
    setter("TBitmap", "Handle", setBitmapHandle),
    method("TBitmap", "Dormant", keepPicture),
    method("TBitmap", "FreeImage", keepPicture),
    method("TBitmap", "Mask", mask),
    getter("TBitmap", "PixelFormat", pixelFormat),
    setter("TBitmap", "PixelFormat", setPixelFormat),
    getter("TBitmap", "Monochrome", monochrome),
    setter("TBitmap", "Monochrome", setMonochrome),
    getter("TBitmap", "TransparentColor", transparentColor),
    setter("TBitmap", "TransparentColor", setTransparentColor),
    getter("TBitmap", "TransparentMode", transparentMode),
    setter("TBitmap", "TransparentMode", setTransparentMode),
    getter("TFont", "Handle", handle),
    setter("TFont", "Handle", setStyleHandle),
    getter("TPen", "Handle", handle),
    setter("TPen", "Handle", setStyleHandle),
    getter("TBrush", "Handle", handle),
    setter("TBrush", "Handle", setStyleHandle),
    getter("TFont", "PixelsPerInch", pixelsPerInch),
    setter("TFont", "PixelsPerInch", setPixelsPerInch),
    getter("TBrush", "Bitmap", brushBitmap),
    setter("TBrush", "Bitmap", setBrushBitmap),
};

} // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const BindingRow> bitmapBindings()
{
    return kRows;
}

} // namespace player
