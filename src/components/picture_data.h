// Stored pictures: the values that forms keep for TPicture properties (the graphic's class name, then
// its data) and for TBitmap and TIcon properties (the graphic's own data), decoded into images for
// the views, the property editors, the image tools and the runtime alike.
//
// Decoding never loses anything: the stored bytes travel with the decoded image, and an unchanged
// picture is written back with exactly those bytes. A value that cannot be decoded (a metafile, an
// unknown graphic class, damaged bytes) gives a null image and is drawn as an empty frame with a thin
// cross.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

class QPainter;

namespace components {

// Which kind of property the stored value comes from.
enum class GraphicData {
    Picture, // TPicture.Data: graphic class name (length byte + text), then the graphic's data
    Bitmap,  // TBitmap.Data (Glyph.Data and other bitmap properties)
    Icon,    // TIcon.Data
};

struct StoredPicture {
    QString graphicClass; // "TBitmap", "TIcon", "TJPEGImage", "TGIFImage", "TPngImage" ...; empty for none
    QImage image;         // null when nothing could be decoded
    std::string bytes;    // the stored value exactly as it came

    bool isEmpty() const { return bytes.empty(); }
    bool isDecoded() const { return !image.isNull(); }
};

// Decodes a stored value; never throws, never allocates beyond what the bytes justify.
StoredPicture decodePicture(std::string_view stored, GraphicData kind);

// The stored value for an image: for a Picture, in the format that `graphicClass` names (TBitmap when
// empty); a Bitmap as a bitmap, an Icon as an icon. Writing back an unchanged StoredPicture keeps its
// `bytes`: callers use those directly.
std::string encodePicture(const QImage& image, GraphicData kind, const QString& graphicClass = {});

// The stored value for `image` where `original` was: the original's bytes, unchanged, while the image
// is the one decoded from them (also when it could not be decoded and both are null); otherwise the
// image in the original's graphic class.
std::string encodePicture(const StoredPicture& original, const QImage& image, GraphicData kind);

// Writes `image` as a file in the image format `format` (a Qt format name: "PNG", "BMP") through the
// safe writer: the old file stays until the new one is complete. False when encoding or writing fails.
bool writeImageFile(const QImage& image, const char* format, const std::filesystem::path& path);

// The stand-in drawn where a picture cannot be decoded: an empty frame with a thin cross.
void paintUndecodable(QPainter& painter, const QRect& rect);

} // namespace components
