// Picture kinds, file loading and saving, and the Change Format conversions.
#include "tools/picture_formats.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <cstring>

namespace tools {

using components::GraphicData;
using components::StoredPicture;

namespace {

struct KindRow {
    PictureKind kind;
    const char* name;
    const char* extension;
    const char* graphicClass; // the class a file of this kind is stored under
};

constexpr KindRow kKinds[] = {
    {PictureKind::None, "(None)", "", ""},
    {PictureKind::Bitmap, "Bitmap", "bmp", "TBitmap"},
    {PictureKind::Jpeg, "JPEG Image", "jpg", "TJPEGImage"},
    {PictureKind::Icon, "Icon", "ico", "TIcon"},
    {PictureKind::Gif, "GIF Image", "gif", "TGIFImage"},
    {PictureKind::Metafile, "Metafile", "emf", "TMetafile"},
    {PictureKind::Targa, "Targa Image", "tga", "TTargaGraphic"},
    {PictureKind::Png, "PNG Image", "png", "TPngImage"},
    {PictureKind::Other, "Picture", "", ""},
};

const KindRow& row(PictureKind kind)
{
    for (const KindRow& r : kKinds) {
        if (r.kind == kind)
            return r;
    }
    return kKinds[0];
}

// The kind a file's format gives (the format name of Qt's readers).
PictureKind kindOfFormat(const QByteArray& format)
{
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib")
        return PictureKind::Bitmap;
    if (f == "jpg" || f == "jpeg")
        return PictureKind::Jpeg;
    if (f == "ico" || f == "cur")
        return PictureKind::Icon;
    if (f == "gif")
        return PictureKind::Gif;
    if (f == "png")
        return PictureKind::Png;
    if (f == "tga")
        return PictureKind::Targa;
    return PictureKind::Other;
}

// Classes whose stored data begins with the data's size, as the classic streaming writes them.
bool sizePrefixed(PictureKind kind)
{
    return kind == PictureKind::Bitmap || kind == PictureKind::Jpeg;
}

std::string asStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A Picture value holding `file` under the class of `kind`.
std::string pictureValue(PictureKind kind, const QByteArray& file)
{
    const std::string cls = row(kind).graphicClass;
    std::string out(1, static_cast<char>(cls.size()));
    out += cls;
    if (sizePrefixed(kind)) {
        const auto size = static_cast<std::uint32_t>(file.size());
        char prefix[4];
        std::memcpy(prefix, &size, 4);
        out.append(prefix, 4);
    }
    return out + asStd(file);
}

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// The file data inside a stored value, when the value carries one that decodes by itself.
QByteArray embeddedFile(const StoredPicture& picture, GraphicData data)
{
    std::string_view bytes = picture.bytes;
    if (data == GraphicData::Picture) {
        if (bytes.empty() || bytes.size() < 1u + static_cast<unsigned char>(bytes[0]))
            return {};
        bytes.remove_prefix(1u + static_cast<unsigned char>(bytes[0]));
    }
    for (size_t skip : {size_t(0), size_t(4)}) {
        if (bytes.size() <= skip)
            break;
        const QByteArray file(bytes.data() + skip, static_cast<qsizetype>(bytes.size() - skip));
        if (!QImage::fromData(file).isNull())
            return file;
    }
    return {};
}

} // namespace

PictureKind kindOf(const StoredPicture& picture)
{
    if (picture.isEmpty())
        return PictureKind::None;
    const QString cls = picture.graphicClass;
    for (const KindRow& r : kKinds) {
        if (*r.graphicClass && cls.compare(QLatin1String(r.graphicClass), Qt::CaseInsensitive) == 0)
            return r.kind;
    }
    if (cls.compare(QLatin1String("TPNGObject"), Qt::CaseInsensitive) == 0)
        return PictureKind::Png;
    if (cls.contains(QLatin1String("Targa"), Qt::CaseInsensitive))
        return PictureKind::Targa;
    if (cls.contains(QLatin1String("Metafile"), Qt::CaseInsensitive))
        return PictureKind::Metafile;
    if (cls.contains(QLatin1String("JPEG"), Qt::CaseInsensitive))
        return PictureKind::Jpeg;
    return PictureKind::Other;
}

QString kindName(PictureKind kind)
{
    return QString::fromLatin1(row(kind).name);
}

QString defaultExtension(PictureKind kind)
{
    return QString::fromLatin1(row(kind).extension);
}

bool canConvert(PictureKind kind)
{
    return kind != PictureKind::None && kind != PictureKind::Icon && kind != PictureKind::Metafile &&
           kind != PictureKind::Targa;
}

std::optional<StoredPicture> pictureFromFile(const QByteArray& bytes, GraphicData data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const PictureKind kind = kindOfFormat(format);
    // The file travels as it is where the stored value can carry it; the decoder has the last word.
    std::string value;
    if (data == GraphicData::Picture && kind != PictureKind::Other && kind != PictureKind::Targa)
        value = pictureValue(kind, bytes);
    else if (data == GraphicData::Icon && kind == PictureKind::Icon)
        value = asStd(bytes);
    if (!value.empty()) {
        StoredPicture stored = components::decodePicture(value, data);
        if (stored.isDecoded())
            return stored;
    }
    return pictureFromImage(image, data);
}

StoredPicture pictureFromImage(const QImage& image, GraphicData data, const QString& graphicClass)
{
    if (image.isNull())
        return {};
    StoredPicture stored =
        components::decodePicture(components::encodePicture(image, data, graphicClass), data);
    // The image is the one the user sees, whatever the encoding gave back.
    if (!stored.isDecoded())
        stored.image = image;
    return stored;
}

QByteArray fileBytes(const StoredPicture& picture, GraphicData data)
{
    if (picture.isEmpty())
        return {};
    const PictureKind kind = kindOf(picture);
    const QByteArray embedded = embeddedFile(picture, data);
    if (!embedded.isEmpty()) {
        QBuffer buffer;
        buffer.setData(embedded);
        buffer.open(QIODevice::ReadOnly);
        // The data is written as it is when it is a file of the picture's own kind.
        if (kindOfFormat(QImageReader::imageFormat(&buffer)) == kind)
            return embedded;
    }
    if (!picture.isDecoded()) {
        // A picture this system cannot draw (a metafile) is still saved with its own data.
        std::string_view bytes = picture.bytes;
        if (data == GraphicData::Picture && !bytes.empty() &&
            bytes.size() >= 1u + static_cast<unsigned char>(bytes[0]))
            bytes.remove_prefix(1u + static_cast<unsigned char>(bytes[0]));
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // The image in its kind's own format, as the stored-picture module writes it.
    if (kind == PictureKind::Jpeg || kind == PictureKind::Png || kind == PictureKind::Gif ||
        kind == PictureKind::Icon) {
        const StoredPicture encoded =
            components::decodePicture(components::encodePicture(picture.image, GraphicData::Picture,
                                                                QString::fromLatin1(row(kind).graphicClass)),
                                      GraphicData::Picture);
        const QByteArray file = embeddedFile(encoded, GraphicData::Picture);
        if (!file.isEmpty())
            return file;
    }
    return encode(picture.image.convertToFormat(QImage::Format_RGB888), "BMP");
}

QString formatCaption(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp:
        return QStringLiteral("BMP");
    case ImageFormat::Jpg:
        return QStringLiteral("JPG");
    case ImageFormat::Gif:
        return QStringLiteral("GIF");
    case ImageFormat::Png:
        return QStringLiteral("PNG");
    }
    return {};
}

StoredPicture convertPicture(const QImage& image, ImageFormat format)
{
    if (image.isNull())
        return {};
    const QImage bitmap = image.convertToFormat(QImage::Format_RGB888);
    const PictureKind kinds[] = {PictureKind::Bitmap, PictureKind::Jpeg, PictureKind::Gif, PictureKind::Png};
    const PictureKind kind = kinds[static_cast<int>(format)];
    // The picture shows what the encoder made of it (a JPEG's losses, a GIF's palette).
    return components::decodePicture(
        components::encodePicture(bitmap, GraphicData::Picture, QString::fromLatin1(row(kind).graphicClass)),
        GraphicData::Picture);
}

} // namespace tools
