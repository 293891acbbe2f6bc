// Pictures (TPicture, TGraphic, TBitmap, TIcon) over the model's stored picture values, and the
// picture routines of the support library.
#include "components/picture_data.h"
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/graphics_objects.h"
#include "player/bindings/host_objects.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"
#include "vcl/class_registry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

namespace player {

namespace {

using components::GraphicData;
using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// The graphic class a stored picture names for a file's format.
QString graphicClassFor(const QByteArray& format)
{
    // Compares the lowercased format name, so "PNG" and "png" both give "TPngImage"; any format
    // not listed, including an empty one, gives an empty name.
    const QByteArray f = format.toLower();
    if (f == "bmp")
        return "TBitmap";
    if (f == "ico" || f == "cur")
        return "TIcon";
    if (f == "jpg" || f == "jpeg")
        return "TJPEGImage";
    if (f == "gif")
        return "TGIFImage";
    if (f == "png")
        return "TPngImage";
    return {};
}

} // namespace

// A picture that lives in a component's property: its bytes are the model value at m_path of the
// owner's component, read and written through component().
PictureObject::PictureObject(pascal::ObjectRef owner, std::string path, GraphicData kind,
                             std::string className)
    : m_owner(std::move(owner)), m_path(std::move(path)), m_kind(kind), m_className(std::move(className))
{}

// A free-standing picture with no owner; its bytes stay in m_own.
PictureObject::PictureObject(GraphicData kind, std::string className)
    : m_kind(kind), m_className(std::move(className))
{}

// Only a free-standing picture is marked freed; one owned by a component goes on with its
// component, so a script's Free on it leaves it usable.
void PictureObject::scriptFree()
{
    if (!m_owner.get())
        markFreed();
}

// Pending canvas drawing is flushed first so the bytes read include it; flush changes state, hence
// the cast. A model value that is not binary, such as null, reads as empty.
std::string PictureObject::stored() const
{
    const_cast<PictureObject*>(this)->flush();
    if (!m_owner.get())
        return m_own;
    const vcl::Value v = component().value(m_path);
    return v.tag == vcl::ValueTag::Binary ? v.text : std::string();
}

// Dropping the canvas and the dirty flag makes the next canvasImage decode these bytes, and makes
// a flush that is still queued return without overwriting them.
void PictureObject::store(std::string bytes)
{
    m_canvas.reset();
    m_dirty = false;
    write(std::move(bytes));
}

void PictureObject::write(std::string bytes)
{
    // Empty bytes clear an owned picture to a null model value rather than an empty binary one.
    if (!m_owner.get()) {
        m_own = std::move(bytes);
        return;
    }
    component().setValue(m_path, bytes.empty() ? vcl::Value::null() : vcl::Value::binary(bytes));
}

components::StoredPicture PictureObject::decoded() const
{
    return components::decodePicture(stored(), m_kind);
}

QImage& PictureObject::canvasImage(QSize emptySize)
{
    // The canvas is decoded once and reused until store drops it. An undecodable or empty picture
    // becomes a white image of emptySize, at least 1 by 1, so a 0 by 0 request gives one white
    // pixel.
    if (!m_canvas) {
        const components::StoredPicture p = decoded();
        QImage image =
            p.isDecoded() ? p.image : QImage(emptySize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        if (!p.isDecoded())
            image.fill(Qt::white);
        // Drawing always works on RGB32, whatever the stored picture's format.
        m_canvas = image.convertToFormat(QImage::Format_RGB32);
    }
    return *m_canvas;
}

void PictureObject::changed()
{
    // Many drawing calls in a row queue one flush only.
    if (m_dirty)
        return;
    m_dirty = true;
    // Drawing goes on until control is back in the event loop; the model takes the picture then.
    pascal::ObjectRef keep(this);
    QMetaObject::invokeMethod(
        qApp, [keep] { static_cast<PictureObject*>(keep.get())->flush(); }, Qt::QueuedConnection);
}

void PictureObject::flush()
{
    if (!m_dirty || !m_canvas)
        return;
    m_dirty = false;
    // A component freed before the queued flush ran gets nothing written.
    if (m_owner.get() && static_cast<ComponentObject*>(m_owner.get())->freed())
        return;
    // A picture drawn on is a bitmap, as the class library makes it.
    write(components::encodePicture(*m_canvas, m_kind == GraphicData::Icon ? GraphicData::Bitmap : m_kind,
                                    "TBitmap"));
}

PictureObject::CanvasState& PictureObject::canvasState()
{
    // Pen, brush and font are made on first use and kept with the picture, with the pen position
    // at the origin.
    if (!m_canvasState) {
        auto make = [](const char* cls) {
            return pascal::ObjectRef(new OwnPersistentObject(vcl::classes().classNamed(cls)));
        };
        m_canvasState = CanvasState{make("TPen"), make("TBrush"), make("TFont"), QPoint()};
    }
    return *m_canvasState;
}

vcl::Component& PictureObject::component() const
{
    // Valid only for an owned picture; callers check m_owner first.
    return static_cast<ComponentObject*>(m_owner.get())->get();
}

void PictureObject::loadFile(const std::string& file)
{
    const std::optional<std::string> bytes =
        platform::readWholeFile(platform::pathFromText(file), kMaxFileBytes);
    if (!bytes)
        throw RuntimeError("Cannot open file \"" + file + "\"");
    QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is taken from the bytes themselves, not from the file name's extension.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        throw RuntimeError("Unknown picture file extension or format (" + file + ")");
    const QString cls = graphicClassFor(format);
    if (m_kind == GraphicData::Picture && !cls.isEmpty() && cls != "TBitmap") {
        // The file's own bytes behind the class name, as a form keeps such a picture.
        const QByteArray name = cls.toLatin1();
        // A length byte, the class name, then the unchanged file: a PNG file gives the byte 9,
        // "TPngImage" and the file's bytes. Bitmaps and formats without a class are re-encoded
        // instead.
        std::string out(1, static_cast<char>(name.size()));
        out.append(name.constData(), static_cast<std::size_t>(name.size()));
        store(out + *bytes);
        return;
    }
    store(components::encodePicture(image, m_kind == GraphicData::Icon && format != "ico" ? GraphicData::Icon
                                                                                          : m_kind));
}

void PictureObject::saveFile(const std::string& file) const
{
    const components::StoredPicture p = decoded();
    if (p.isEmpty())
        throw RuntimeError("Cannot save an empty picture");
    std::string bytes;
    if (m_kind == GraphicData::Picture) {
        // The graphic's own data: what follows the class name (a bitmap without its size field).
        const auto len = static_cast<unsigned char>(p.bytes[0]);
        bytes = p.bytes.substr(1u + len);
        if (p.graphicClass.compare("TBitmap", Qt::CaseInsensitive) == 0 && bytes.size() >= 4)
            bytes = bytes.substr(4);
    } else if (m_kind == GraphicData::Bitmap) {
        // A stored bitmap starts with a 4-byte size field that the file does not have.
        bytes = p.bytes.size() >= 4 ? p.bytes.substr(4) : p.bytes;
    } else {
        bytes = p.bytes;
    }
    if (!platform::writeFileAtomically(platform::pathFromText(file), bytes))
        throw RuntimeError("Cannot create file \"" + file + "\"");
}

pascal::Value pictureOf(Runtime& rt, vcl::Component& component, const std::string& path,
                        const vcl::PropInfo& prop)
{
    const std::string cls = prop.type->name;
    // A Picture-role property gives a TPicture; otherwise the type name decides,
    // case-insensitively, between icon and bitmap.
    const GraphicData kind =
        prop.classRole() == vcl::ClassRole::Picture
            ? GraphicData::Picture
            : (platform::equalsNoCase(cls, "TIcon") ? GraphicData::Icon : GraphicData::Bitmap);
    // The factory is called with the component's object as owner, so the new picture reads and
    // writes the property at path.
    return rt.childOf(component, path,
                      [&](pascal::ObjectRef owner) { return new PictureObject(owner, path, kind, cls); });
}

pascal::Value makeGraphicObject(Runtime&, const vcl::ClassInfo& cls)
{
    // Tested in this order; a class that inherits from none of the three gives nil.
    if (cls.inheritsFrom("TPicture"))
        return Value::object(new PictureObject(GraphicData::Picture, cls.name));
    if (cls.inheritsFrom("TIcon"))
        return Value::object(new PictureObject(GraphicData::Icon, cls.name));
    if (cls.inheritsFrom("TBitmap"))
        return Value::object(new PictureObject(GraphicData::Bitmap, cls.name));
    return Value::nilObject();
}

bool isGraphicObject(const pascal::HostObject* object)
{
    return dynamic_cast<const PictureObject*>(object) != nullptr;
}

void assignPicture(const pascal::Value& target, const pascal::Value& source)
{
    auto* to = target.objectAs<PictureObject>();
    if (!to)
        throw RuntimeError("Invalid type cast");
    auto* from = source.objectAs<PictureObject>();
    // A nil source clears the target; any other non-picture object is refused.
    if (!from) {
        if (source.asObject())
            throw RuntimeError("Cannot assign a " + std::string(source.asObject()->className()) + " to a " +
                               std::string(to->className()));
        to->store({});
        return;
    }
    // Same kind: the stored bytes are copied as they are, drawing flushed first by stored().
    if (from->kind() == to->kind()) {
        to->store(from->stored());
        return;
    }
    const components::StoredPicture p = from->decoded();
    // Different kinds go through the decoded image, re-encoded for the target's kind; an
    // undecodable source clears the target.
    to->store(p.isDecoded() ? components::encodePicture(p.image, to->kind(), p.graphicClass) : std::string());
}

namespace {

PictureObject& picture(const HostCall& c)
{
    auto* p = dynamic_cast<PictureObject*>(c.object());
    if (!p)
        throw RuntimeError("Invalid type cast");
    return *p;
}

void loadFromFile(Runtime&, HostCall& c)
{
    picture(c).loadFile(c.arg(0).asString());
}
void saveToFile(Runtime&, HostCall& c)
{
    picture(c).saveFile(c.arg(0).asString());
}
void assign(Runtime&, HostCall& c)
{
    assignPicture(Value::object(c.object()), c.arg(0));
}
void empty(Runtime&, HostCall& c)
{
    // stored() flushes first, so a picture that has only been drawn on is not empty.
    c.result = Value::boolean(picture(c).stored().empty());
}
void width(Runtime&, HostCall& c)
{
    c.result = Value::integer(picture(c).decoded().image.width());
}
void height(Runtime&, HostCall& c)
{
    c.result = Value::integer(picture(c).decoded().image.height());
}

// The routines on images of the form.

PictureObject& imagePicture(Runtime& rt, const Value& image)
{
    vcl::Component* c = rt.objects().componentOf(image);
    // Any component with a Picture property is accepted, not only images.
    if (!c || !c->classInfo().findProperty("Picture"))
        throw RuntimeError("Invalid type cast");
    const Value p = pictureOf(rt, *c, "Picture", *c->classInfo().findProperty("Picture"));
    return *p.objectAs<PictureObject>();
}

void loadImage(Runtime& rt, HostCall& c)
{
    imagePicture(rt, c.arg(0)).loadFile(c.arg(1).asString());
}
void saveImage(Runtime& rt, HostCall& c)
{
    imagePicture(rt, c.arg(0)).saveFile(c.arg(1).asString());
}
void clearImage(Runtime& rt, HostCall& c)
{
    imagePicture(rt, c.arg(0)).store({});
    // Always answers true.
    c.result = Value::boolean(true);
}
void freeGraphic(Runtime&, HostCall& c)
{
    // Clears the picture's bytes; the object itself stays, and a non-picture argument is ignored.
    if (auto* p = c.arg(0).objectAs<PictureObject>())
        p->store({});
}

constexpr BindingRow kRows[] = {
    method("TPicture", "LoadFromFile", loadFromFile),
    method("TPicture", "SaveToFile", saveToFile),
    method("TPicture", "Assign", assign),
    method("TGraphic", "LoadFromFile", loadFromFile),
    method("TGraphic", "SaveToFile", saveToFile),
    getter("TGraphic", "Empty", empty),
    getter("TGraphic", "Width", width),
    getter("TGraphic", "Height", height),
    method("TBitmap", "Create",
           [](Runtime& rt, HostCall& c) {
               // c.className is the class the script called Create on, so a descendant of
               // TPicture, TIcon or TBitmap gets its own kind and name.
               c.result = makeGraphicObject(rt, vcl::classes().classNamed(c.className));
           }),
    routine("LoadImage", loadImage),
    routine("SaveImage", saveImage),
    routine("ClearImage", clearImage),
    routine("FreeGraphic", freeGraphic),
};

} // namespace

std::span<const BindingRow> graphicsBindings()
{
    return kRows;
}

} // namespace player
