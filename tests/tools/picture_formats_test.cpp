// Picture kinds, loading picture files into stored values, the bytes a save writes, and the Change
// Format conversions.
#include "tools/picture_formats.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tools;
using components::GraphicData;
using components::StoredPicture;

namespace {

// A picture of at most 216 colours, so the palette formats keep it exactly.
QImage fewColours(int w, int h, unsigned seed = 7)
{
    QImage image(w, h, QImage::Format_RGB32);
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            // Runs of equal pixels and noise both, so the LZW table fills and resets.
            const unsigned v = (x / 5 + y / 3 + (s >> 16) % 3) % 216;
            image.setPixel(x, y, qRgb(v % 6 * 51, v / 6 % 6 * 51, v / 36 * 51));
        }
    return image;
}

QByteArray fileOf(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

TEST(ChangeFormat, EachTargetGivesItsKindAndDecodes)
{
    struct Row {
        ImageFormat format;
        PictureKind kind;
        const char* cls;
        bool exact;
    };
    const Row rows[] = {
        {ImageFormat::Bmp, PictureKind::Bitmap, "TBitmap", true},
        {ImageFormat::Jpg, PictureKind::Jpeg, "TJPEGImage", false},
        {ImageFormat::Gif, PictureKind::Gif, "TGIFImage", true},
        {ImageFormat::Png, PictureKind::Png, "TPngImage", true},
    };
    // Large enough for the GIF encoder's code table to fill and start again.
    const QImage image = fewColours(300, 220);
    for (const Row& r : rows) {
        const StoredPicture result = convertPicture(image, r.format);
        EXPECT_EQ(kindOf(result), r.kind) << r.cls;
        EXPECT_EQ(result.graphicClass, QString(r.cls));
        // The stored value decodes by itself to what the dialog shows.
        const StoredPicture again = components::decodePicture(result.bytes, GraphicData::Picture);
        ASSERT_TRUE(again.isDecoded()) << r.cls;
        EXPECT_EQ(again.image.size(), image.size());
        if (r.exact) {
            EXPECT_TRUE(samePixels(again.image, image)) << r.cls;
        }
    }
    EXPECT_TRUE(convertPicture(QImage(), ImageFormat::Png).isEmpty());
}

TEST(PictureFile, PhotosKeepTheirBytesAndGarbageIsRefused)
{
    const QByteArray jpeg = fileOf(fewColours(20, 10), "JPG");
    const auto stored = pictureFromFile(jpeg, GraphicData::Picture);
    ASSERT_TRUE(stored);
    EXPECT_EQ(kindOf(*stored), PictureKind::Jpeg);
    // Not compressed a second time: the file is inside the value, and a save writes it back.
    EXPECT_NE(stored->bytes.find(std::string(jpeg.constData(), jpeg.size())), std::string::npos);
    EXPECT_EQ(fileBytes(*stored, GraphicData::Picture), jpeg);

    for (const QByteArray& bad : {QByteArray(), QByteArray("not a picture"), jpeg.left(20)})
        EXPECT_FALSE(pictureFromFile(bad, GraphicData::Picture));
}

TEST(PictureFile, PropertyKindDecidesTheStoredForm)
{
    const QImage image = fewColours(16, 16);
    const QByteArray png = fileOf(image, "PNG");
    struct Row {
        GraphicData data;
        PictureKind kind;
    };
    for (Row r : {Row{GraphicData::Picture, PictureKind::Png}, Row{GraphicData::Bitmap, PictureKind::Bitmap},
                  Row{GraphicData::Icon, PictureKind::Icon}}) {
        const auto stored = pictureFromFile(png, r.data);
        ASSERT_TRUE(stored);
        EXPECT_EQ(kindOf(*stored), r.kind);
        EXPECT_TRUE(samePixels(stored->image, image));
        // Whatever the kind, a save writes a file that reads back as the picture.
        EXPECT_TRUE(samePixels(QImage::fromData(fileBytes(*stored, r.data)), image));
    }
}

TEST(PictureKinds, NamesExtensionsAndWhatCanBeConverted)
{
    struct Row {
        const char* cls;
        PictureKind kind;
        const char* extension;
        bool convertible;
    };
    const Row rows[] = {
        {"TBitmap", PictureKind::Bitmap, "bmp", true},       {"TJPEGImage", PictureKind::Jpeg, "jpg", true},
        {"TIcon", PictureKind::Icon, "ico", false},          {"TGIFImage", PictureKind::Gif, "gif", true},
        {"TMetafile", PictureKind::Metafile, "emf", false},  {"TPNGObject", PictureKind::Png, "png", true},
        {"TTargaGraphic", PictureKind::Targa, "tga", false}, {"TSomethingElse", PictureKind::Other, "", true},
    };
    for (const Row& r : rows) {
        const StoredPicture p{QString(r.cls), QImage(), std::string(1, 'x')};
        EXPECT_EQ(kindOf(p), r.kind) << r.cls;
        EXPECT_EQ(defaultExtension(r.kind), QString(r.extension)) << r.cls;
        EXPECT_EQ(canConvert(r.kind), r.convertible) << r.cls;
    }
    EXPECT_EQ(kindOf(StoredPicture()), PictureKind::None);
    EXPECT_FALSE(canConvert(PictureKind::None));
}

} // namespace
