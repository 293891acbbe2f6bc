// Stored pictures on Qt's image readers.
#include "components/picture_data.h"

#include <QBuffer>
#include <QPainter>
#include <cstdint>
#include <cstring>

namespace components {
namespace {

QImage imageFromBytes(std::string_view bytes)
{
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

// Bitmap data is the size of the BMP file (4 bytes, little-endian), then the file.
QImage bitmapImage(std::string_view data)
{
    if (data.size() >= 4) {
        std::uint32_t size = 0;
        std::memcpy(&size, data.data(), 4);
        if (size == data.size() - 4)
            return imageFromBytes(data.substr(4));
    }
    return imageFromBytes(data);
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
        const auto len = static_cast<unsigned char>(stored[0]);
        if (stored.size() < 1u + len)
            return result;
        result.graphicClass = QString::fromLatin1(stored.data() + 1, len);
        std::string_view data = stored.substr(1 + len);
        result.image = result.graphicClass.compare("TBitmap", Qt::CaseInsensitive) == 0 ? bitmapImage(data)
                                                                                         : imageFromBytes(data);
        if (result.image.isNull() && data.size() >= 4)
            result.image = imageFromBytes(data.substr(4));
        break;
    }
    case GraphicData::Bitmap:
        result.graphicClass = QStringLiteral("TBitmap");
        result.image = bitmapImage(stored);
        break;
    case GraphicData::Icon:
        result.graphicClass = QStringLiteral("TIcon");
        result.image = imageFromBytes(stored);
        break;
    }
    return result;
}

std::string encodePicture(const QImage& image, GraphicData kind, const QString& graphicClass)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind == GraphicData::Icon ? "ICO" : "BMP");
    std::string data(file.constData(), static_cast<std::size_t>(file.size()));
    if (kind == GraphicData::Icon)
        return data;
    const auto size = static_cast<std::uint32_t>(data.size());
    std::string bitmap(4, '\0');
    std::memcpy(bitmap.data(), &size, 4);
    bitmap += data;
    if (kind == GraphicData::Bitmap)
        return bitmap;
    const QByteArray cls = (graphicClass.isEmpty() ? QStringLiteral("TBitmap") : graphicClass).toLatin1();
    std::string out(1, static_cast<char>(cls.size()));
    out.append(cls.constData(), static_cast<std::size_t>(cls.size()));
    return out + bitmap;
}

void paintUndecodable(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setPen(QPen(Qt::gray, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomLeft());
    painter.restore();
}

} // namespace components
