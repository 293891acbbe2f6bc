// Bounded decoding on Qt's image readers.
#include "components/image_limits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace components {

bool pictureSizeJustified(std::int64_t width, std::int64_t height, std::int64_t byteCount,
                          std::int64_t pixelsPerByte)
{
    if (width <= 0 || height <= 0 || width > kMaxDecodedPixels || height > kMaxDecodedPixels)
        return false;
    const std::int64_t pixels = width * height;
    if (pixels > kMaxDecodedPixels)
        return false;
    if (pixels <= kSmallPicturePixels)
        return true;
    return byteCount > 0 && pixels / pixelsPerByte <= byteCount;
}

QImage readImageBounded(std::string_view bytes, const char* format)
{
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX))
        return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format == nullptr);
    // Stored pictures are shown as their pixels lie; orientation tags were never honoured for them.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Deflate and LZW streams reach about a thousand to one; a 1-bit picture packs eight pixels a byte.
    constexpr std::int64_t kPixelsPerByte = 8 * 1024;
    if (!size.isValid() || !pictureSizeJustified(size.width(), size.height(),
                                                 static_cast<std::int64_t>(bytes.size()), kPixelsPerByte))
        return {};
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    return image;
}

} // namespace components
