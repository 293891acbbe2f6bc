// Stored pictures: the layouts of the graphic classes, on our bitmap and icon codecs and Qt's readers.
//
// What each graphic class stores after its class name (and what a Bitmap or Icon property stores):
//   TBitmap            4-byte size (little-endian), then a BMP file; size 0 is an empty bitmap
//   TIcon              an icon file, no size
//   TJPEGImage         4-byte size, then a JPEG stream
//   TGIFImage          a GIF file; some writers put a 4-byte size first
//   TPNGObject,
//   TPngImage          a PNG file; some writers put a 4-byte size first
//   TMetafile          4-byte size counting itself, then an enhanced or placeable metafile (not decoded)
//   Targa classes      a Targa file, known by the class name only (the format has no signature)
// The reader does not rely on the class alone: it also recognises the data by its signature, with or
// without a size before it, so a class from another pack that holds one of these formats still shows.
#include "components/picture_data.h"

#include "components/bmp_codec.h"
#include "components/gif_writer.h"
#include "components/ico_codec.h"
#include "components/image_limits.h"
#include "platform/whole_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <cstdint>
#include <optional>

namespace components {
namespace {

enum class Format { None, Bmp, Dib, Jpeg, Gif, Png, Ico };

std::uint32_t u32(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    return v;
}

Format sniff(std::string_view b)
{
    const auto starts = [&](std::string_view s) { return b.substr(0, s.size()) == s; };
    if (starts("BM") && b.size() >= 26)
        return Format::Bmp;
    if (starts("\xff\xd8\xff"))
        return Format::Jpeg;
    if (starts("GIF87a") || starts("GIF89a"))
        return Format::Gif;
    if (starts(std::string_view("\x89PNG\r\n\x1a\n", 8)))
        return Format::Png;
    if (starts(std::string_view("\0\0\1\0", 4)) || starts(std::string_view("\0\0\2\0", 4)))
        return Format::Ico;
    if (b.size() >= 16) {
        const std::uint32_t header = u32(b, 0);
        if (header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
            header == 124)
            return Format::Dib;
    }
    return Format::None;
}

QImage decodeAs(Format format, std::string_view b)
{
    switch (format) {
    case Format::Bmp:
        return bmp::readBmpFile(b);
    case Format::Dib:
        return bmp::readDib(b);
    case Format::Jpeg:
        return readImageBounded(b, "jpeg");
    case Format::Gif:
        return readImageBounded(b, "gif");
    case Format::Png:
        return readImageBounded(b, "png");
    case Format::Ico:
        return ico::readIcon(b);
    case Format::None:
        break;
    }
    return {};
}

// The graphic's data after a 4-byte size, when the size fits and a known format follows.
std::optional<std::string_view> afterSize(std::string_view b)
{
    if (b.size() < 8)
        return std::nullopt;
    const std::uint32_t size = u32(b, 0);
    const std::string_view rest = b.substr(4);
    if (size == 0 || sniff(rest) == Format::None)
        return std::nullopt;
    return size <= rest.size() ? rest.substr(0, size) : rest;
}

// Any known format, at the start of the data or after a size.
QImage decodeSniffed(std::string_view b)
{
    if (const Format f = sniff(b); f != Format::None && f != Format::Dib) {
        if (QImage image = decodeAs(f, b); !image.isNull())
            return image;
    }
    if (const auto inner = afterSize(b)) {
        if (QImage image = decodeAs(sniff(*inner), *inner); !image.isNull())
            return image;
    }
    return {};
}

bool isClass(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QImage decodeGraphic(const QString& graphicClass, std::string_view data)
{
    if (isClass(graphicClass, {"TMetafile"}))
        return {};
    if (graphicClass.contains(QLatin1String("Targa"), Qt::CaseInsensitive)) {
        // Targa files carry no signature: the class alone tells them, with or without a size first.
        if (QImage image = readImageBounded(data, "tga"); !image.isNull())
            return image;
        if (data.size() > 4 && u32(data, 0) <= data.size() - 4)
            return readImageBounded(data.substr(4, u32(data, 0)), "tga");
        return {};
    }
    if (isClass(graphicClass, {"TBitmap"})) {
        // A size, then the file; bitmaps without the size, or a DIB without the file header, also occur.
        if (data.size() >= 4 && u32(data, 0) == 0)
            return {};
        if (const auto inner = afterSize(data)) {
            const Format f = sniff(*inner);
            if (QImage image = decodeAs(f, *inner); !image.isNull())
                return image;
        }
        const Format f = sniff(data);
        return decodeAs(f, data);
    }
    return decodeSniffed(data);
}

std::string littleEndianSize(std::size_t size)
{
    std::string out(4, '\0');
    for (int k = 0; k < 4; ++k)
        out[static_cast<std::size_t>(k)] = static_cast<char>((size >> (8 * k)) & 0xff);
    return out;
}

std::string qtEncoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string bitmapData(const QImage& image)
{
    const std::string file = bmp::writeBmpFile(image);
    return littleEndianSize(file.size()) + file;
}

} // namespace

StoredPicture decodePicture(std::string_view stored, GraphicData kind)
{
    StoredPicture result;
    result.bytes.assign(stored);
    if (stored.empty())
        return result;
    switch (kind) {
    case GraphicData::Picture: {
        const auto length = static_cast<unsigned char>(stored[0]);
        if (length == 0 || stored.size() < 1u + length)
            return result;
        result.graphicClass = QString::fromLatin1(stored.data() + 1, length);
        result.image = decodeGraphic(result.graphicClass, stored.substr(1 + length));
        break;
    }
    case GraphicData::Bitmap:
        result.graphicClass = QStringLiteral("TBitmap");
        result.image = decodeGraphic(result.graphicClass, stored);
        break;
    case GraphicData::Icon:
        result.graphicClass = QStringLiteral("TIcon");
        result.image = decodeGraphic(result.graphicClass, stored);
        break;
    }
    return result;
}

std::string encodePicture(const QImage& image, GraphicData kind, const QString& graphicClass)
{
    if (image.isNull())
        return {};
    if (kind == GraphicData::Bitmap)
        return bitmapData(image);
    if (kind == GraphicData::Icon)
        return ico::writeIcon(image);

    QString cls = graphicClass.isEmpty() ? QStringLiteral("TBitmap") : graphicClass;
    std::string data;
    if (isClass(cls, {"TIcon"})) {
        data = ico::writeIcon(image);
    } else if (isClass(cls, {"TJPEGImage"})) {
        const std::string jpeg = qtEncoded(image.convertToFormat(QImage::Format_RGB32), "jpeg");
        data = littleEndianSize(jpeg.size()) + jpeg;
    } else if (isClass(cls, {"TGIFImage"})) {
        data = gif::writeGif(image);
    } else if (isClass(cls, {"TPNGObject", "TPngImage"})) {
        data = qtEncoded(image, "png");
    }
    if (data.empty()) {
        // Metafiles, other classes, or an encoder that failed: the picture becomes a bitmap.
        cls = QStringLiteral("TBitmap");
        data = bitmapData(image);
    }
    const QByteArray name = cls.toLatin1().left(255);
    std::string out(1, static_cast<char>(name.size()));
    out.append(name.constData(), static_cast<std::size_t>(name.size()));
    return out + data;
}

std::string encodePicture(const StoredPicture& original, const QImage& image, GraphicData kind)
{
    if (image.isNull() && original.image.isNull())
        return original.bytes;
    if (image.cacheKey() == original.image.cacheKey() || image == original.image)
        return original.bytes;
    return encodePicture(image, kind, original.graphicClass);
}

void paintUndecodable(QPainter& painter, const QRect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.setBrush(Qt::NoBrush);
    // An outlined QRect covers one pixel more than its size: shrink it so the frame stays inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomLeft());
    painter.restore();
}

bool writeImageFile(const QImage& image, const char* format, const std::filesystem::path& path)
{
    if (image.isNull())
        return false;
    const std::string bytes = qtEncoded(image, format);
    return !bytes.empty() && platform::writeFileAtomically(path, bytes);
}

} // namespace components
