// Stored pictures: every layout a form may hold decodes to the right pixels, damaged and hostile
// values give a null image and keep their bytes, and encoded pictures read back in their class.
#include "components/picture_data.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <cstdint>
#include <vector>

using components::decodePicture;
using components::encodePicture;
using components::GraphicData;

namespace {

// Writes the low 16 bits of v as two bytes, least significant first, which is the byte order of
// every stored header these tests build. Higher bits are dropped, so le16(0x12345) gives 0x45,
// 0x23.
std::string le16(std::uint32_t v)
{
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

// Four little-endian bytes, built as the low half then the high half: le32(0x40000000) gives 00 00
// 00 40.
std::string le32(std::uint32_t v)
{
    return le16(v & 0xffff) + le16(v >> 16);
}

// Turns a list of byte values into a string, so hand-written data can hold NUL bytes that a string
// literal would end at.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (const int b : list)
        s += static_cast<char>(b);
    return s;
}

// A DIB as the test describes it: header of the given size, masks, colour table, then `pixels` as
// they are stored (rows padded by the test).
struct Dib {
    // 12 selects the OS/2 core header, with 16-bit sizes and three-byte palette entries. 40
    // selects the Windows info header. Larger sizes get their masks inside the header, then zero
    // padding up to the size.
    int headerSize = 40;
    int width = 1;
    // A negative height marks a top-down DIB, as in the top-down row.
    int height = 1;
    int bits = 24;
    // 0 stores plain rows, 1 selects RLE8, 2 selects RLE4 and 3 selects bit-field masks.
    std::uint32_t compression = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint32_t> masks; // after a 40-byte header, or inside a larger one
    std::string pixels;
    // Set to the palette's length where the table is shorter than the bit depth allows, as in the
    // 8-bit and RLE8 rows.
    std::uint32_t colorsUsed = 0;

    // Lays out the DIB with no file header: header, masks, palette, then pixels. The image-size
    // field is the pixel string's length, and both resolution fields carry the same fixed value.
    std::string build() const
    {
        std::string h;
        // The core header stores width and height as 16 bits, so a negative or large size keeps
        // only its low half here.
        if (headerSize == 12) {
            h = le32(12) + le16(static_cast<std::uint32_t>(width)) +
                le16(static_cast<std::uint32_t>(height)) + le16(1) + le16(static_cast<std::uint32_t>(bits));
        } else {
            h = le32(static_cast<std::uint32_t>(headerSize)) + le32(static_cast<std::uint32_t>(width)) +
                le32(static_cast<std::uint32_t>(height)) + le16(1) + le16(static_cast<std::uint32_t>(bits)) +
                le32(compression) + le32(static_cast<std::uint32_t>(pixels.size())) + le32(2835) +
                le32(2835) + le32(colorsUsed) + le32(0);
            // Masks that fit go inside a long header. A 108-byte header takes all four. The
            // 64-byte header row, with no masks set, gets four zero words before the padding up to
            // 64.
            if (headerSize > 40) {
                for (std::size_t k = 0; k < 4 && 40 + 4 * (k + 1) <= std::size_t(headerSize); ++k)
                    h += le32(k < masks.size() ? masks[k] : 0);
                h.resize(static_cast<std::size_t>(headerSize), '\0');
            } else {
                // After a 40-byte header the masks follow it, which is how the 5-6-5 bit-field row
                // stores its three masks.
                for (const std::uint32_t m : masks)
                    h += le32(m);
            }
        }
        // Palette entries go blue, green, red, then a reserved zero byte, except in the core
        // header, whose entries are three bytes.
        for (const QRgb c : palette) {
            h += static_cast<char>(qBlue(c));
            h += static_cast<char>(qGreen(c));
            h += static_cast<char>(qRed(c));
            if (headerSize != 12)
                h += '\0';
        }
        return h + pixels;
    }

    // Prefixes the 14-byte BM file header: total size, a reserved zero, then the pixels' offset.
    // The offset is everything before the pixels, since the pixel string ends the DIB. For the 2x2
    // 24-bit image with 16 pixel bytes, the DIB is 56 bytes, giving size 70 and offset 54.
    std::string file() const
    {
        const std::string dib = build();
        const std::size_t offset = 14 + dib.size() - pixels.size();
        return "BM" + le32(static_cast<std::uint32_t>(14 + dib.size())) + le32(0) +
               le32(static_cast<std::uint32_t>(offset)) + dib;
    }
};

std::string sized(const std::string& data)
{
    return le32(static_cast<std::uint32_t>(data.size())) + data;
}

// A stored picture: one byte with the class name's length, the name, then the class's own data. A
// zero length byte means no graphic.
std::string picture(const std::string& cls, const std::string& data)
{
    return std::string(1, static_cast<char>(cls.size())) + cls + data;
}

// Encodes the image in memory with Qt's writer for the named format, so tests can embed real PNG
// and JPEG files.
std::string qtFile(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out.toStdString();
}

// A w by h image of one colour. It is ARGB32 by default, so a translucent colour keeps its alpha.
QImage solid(int w, int h, QColor c, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(c);
    return image;
}

// An icon file of the given entries (width, height, data).
std::string iconFile(const std::vector<std::tuple<int, int, std::string>>& entries)
{
    // The icon directory starts with a reserved zero, type 1 and the entry count. Each entry is 16
    // bytes, so the first image starts at 6 + 16·n, which is 38 for two entries.
    std::string dir = le16(0) + le16(1) + le16(static_cast<std::uint32_t>(entries.size()));
    std::string data;
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const auto& [w, h, d] : entries) {
        // Width and height are one byte each, so a 256-pixel side is written as 0.
        dir += static_cast<char>(w & 0xff);
        dir += static_cast<char>(h & 0xff);
        // Colour count and reserved byte are zero, planes 1 and bit count 0, followed by the
        // image's length and its offset in the file.
        dir += std::string(2, '\0') + le16(1) + le16(0) + le32(static_cast<std::uint32_t>(d.size())) +
               le32(offset);
        offset += static_cast<std::uint32_t>(d.size());
        data += d;
    }
    return dir + data;
}

// A 32x32 4-bit icon image: red, with the top-left pixel masked out.
std::string maskedIconImage()
{
    // Icon images store twice their height: 32 colour rows, then 32 rows of a 1-bit AND mask, both
    // bottom-up.
    Dib d;
    d.width = 32, d.height = 64, d.bits = 4;
    d.palette.assign(16, qRgb(0, 0, 0));
    d.palette[1] = qRgb(255, 0, 0);
    // Each 4-bit row of 32 pixels is 16 bytes, and 0x11 sets both nibbles to palette entry 1, red.
    d.pixels = std::string(16 * 32, '\x11');
    // Mask rows are 32 bits, or 4 bytes. Zero bits leave pixels opaque, and 0x80 sets the row's
    // leftmost bit.
    std::string mask(4 * 32, '\0');
    mask[4 * 31] = '\x80'; // the stored last row is the top row
    d.pixels += mask;
    return d.build();
}

// A 2x1 GIF, red then blue, written out by hand.
const std::string kTinyGif = std::string("GIF89a") + bytes({2, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0xff}) +
                             bytes({',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0a, 0, ';'});

using Pixels = QList<QPair<QPoint, QRgb>>;

} // namespace

// Data-driven Qt Test fixture: each _data slot fills a table of named rows, and QTest runs the
// slot of the same name once per row.
class TestPictureData : public QObject {
    Q_OBJECT
private slots:
    void decodesStoredLayouts_data();
    void decodesStoredLayouts();
    void damagedOrHostileValuesGiveNullAndKeepTheirBytes_data();
    void damagedOrHostileValuesGiveNullAndKeepTheirBytes();
    void encodedPicturesReadBackInTheirClass_data();
    void encodedPicturesReadBackInTheirClass();
    void unchangedPicturesKeepTheirBytes();
    void gifKeepsEveryColourOfALargePicture();
    void undecodableStandInIsAFrameWithACross();
};

// Each row gives the stored value, the property kind it is read as, the class name expected back,
// the image size and a few pixels to check.
void TestPictureData::decodesStoredLayouts_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("graphicClass");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Pixels>("pixels");

    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    const auto row = [](std::initializer_list<int> b) { return bytes(b); };
    // The kind travels in an int column and is cast back to GraphicData in the test slot.
    const auto add = [](const char* name, const std::string& stored, GraphicData kind, const char* cls,
                        QSize size, Pixels px) {
        QTest::newRow(name) << QByteArray::fromStdString(stored) << int(kind) << QString::fromLatin1(cls)
                            << size << px;
    };

    Dib rgb24;
    rgb24.width = 2, rgb24.height = 2;
    // 24-bit rows hold blue, green, red per pixel, plus two padding bytes to reach 8. The first
    // stored row is the bottom one: blue then green, so (0,1) is blue and (1,1) green. The second
    // row gives red and white on top.
    rgb24.pixels =
        row({255, 0, 0, 0, 255, 0, 0, 0}) + row({0, 0, 255, 255, 255, 255, 0, 0}); // bottom row first
    const Pixels rgbPixels{{{0, 0}, red}, {{1, 0}, white}, {{0, 1}, blue}, {{1, 1}, green}};
    add("TBitmap 24 bits, bottom-up", picture("TBitmap", sized(rgb24.file())), GraphicData::Picture,
        "TBitmap", {2, 2}, rgbPixels);
    // The same bitmap without a class name, read as a Bitmap property, still reports TBitmap.
    add("Glyph.Data", sized(rgb24.file()), GraphicData::Bitmap, "TBitmap", {2, 2}, rgbPixels);
    // The reader also accepts a value that starts directly at "BM", with no size in front.
    add("bitmap without its size", rgb24.file(), GraphicData::Bitmap, "TBitmap", {2, 2}, rgbPixels);
    // A size far beyond the value's length is not trusted, and the bitmap after it still decodes.
    add("size claiming 1 GB", le32(0x40000000) + rgb24.file(), GraphicData::Bitmap, "TBitmap", {2, 2},
        rgbPixels);

    Dib topDown = rgb24;
    topDown.height = -2;
    // With height -2 the rows are stored top first, so the same image needs its two rows swapped.
    topDown.pixels = row({0, 0, 255, 255, 255, 255, 0, 0}) + row({255, 0, 0, 0, 255, 0, 0, 0});
    add("top-down", sized(topDown.file()), GraphicData::Bitmap, "TBitmap", {2, 2}, rgbPixels);

    Dib mono;
    // 0xa0 is 1010 0000, giving pixels 1, 0, 1: white, black, white. The row pads to 4 bytes.
    mono.width = 3, mono.bits = 1, mono.palette = {black, white}, mono.pixels = row({0xa0, 0, 0, 0});
    add("1 bit", sized(mono.file()), GraphicData::Bitmap, "TBitmap", {3, 1},
        {{{0, 0}, white}, {{1, 0}, black}, {{2, 0}, white}});

    Dib two;
    // 0x70 is 01 11 00 00, giving entries 1 and 3: red and blue.
    two.width = 2, two.bits = 2, two.palette = {black, red, green, blue}, two.pixels = row({0x70, 0, 0, 0});
    add("2 bits", sized(two.file()), GraphicData::Bitmap, "TBitmap", {2, 1}, {{{0, 0}, red}, {{1, 0}, blue}});

    Dib four;
    four.width = 3, four.bits = 4, four.palette.assign(16, black);
    four.palette[1] = red, four.palette[2] = green;
    // Nibbles 1, 2, 1 give red, green, red; the fourth nibble is unused.
    four.pixels = row({0x12, 0x10, 0, 0});
    add("4 bits", sized(four.file()), GraphicData::Bitmap, "TBitmap", {3, 1},
        {{{0, 0}, red}, {{1, 0}, green}, {{2, 0}, red}});

    Dib eight;
    // colorsUsed 3 declares a three-entry table. Index 2 is blue, while index 5 lies past the
    // table and must read as black.
    eight.width = 2, eight.bits = 8, eight.colorsUsed = 3, eight.palette = {white, red, blue};
    eight.pixels = row({2, 5, 0, 0});
    add("8 bits, short table, index beyond it", sized(eight.file()), GraphicData::Bitmap, "TBitmap", {2, 1},
        {{{0, 0}, blue}, {{1, 0}, black}});

    Dib rgb555;
    // 16 bits with no compression is 5-5-5. The little-endian value 0x7c00 sets all five red bits.
    rgb555.bits = 16, rgb555.pixels = row({0x00, 0x7c, 0, 0});
    add("16 bits 5-5-5", sized(rgb555.file()), GraphicData::Bitmap, "TBitmap", {1, 1}, {{{0, 0}, red}});

    Dib rgb565;
    // Compression 3 reads the three masks after the header, and the pixel 0x07e0 fills the green
    // mask exactly.
    rgb565.bits = 16, rgb565.compression = 3, rgb565.masks = {0xf800, 0x07e0, 0x001f};
    rgb565.pixels = row({0xe0, 0x07, 0, 0});
    add("16 bits 5-6-5 bit fields", sized(rgb565.file()), GraphicData::Bitmap, "TBitmap", {1, 1},
        {{{0, 0}, green}});

    Dib rgb32;
    // Stored as blue, green, red, unused: 255 first is pure blue, and the zero fourth byte must
    // not make it transparent.
    rgb32.bits = 32, rgb32.pixels = row({255, 0, 0, 0});
    add("32 bits, fourth byte ignored", sized(rgb32.file()), GraphicData::Bitmap, "TBitmap", {1, 1},
        {{{0, 0}, blue}});

    Dib argb;
    // A 108-byte header holds four masks, the fourth for alpha. The pixel reads as 0x80ff0000: red
    // at alpha 0x80.
    argb.headerSize = 108, argb.bits = 32, argb.compression = 3;
    argb.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    argb.pixels = row({0, 0, 255, 0x80});
    add("32 bits with alpha mask", sized(argb.file()), GraphicData::Bitmap, "TBitmap", {1, 1},
        {{{0, 0}, qRgba(255, 0, 0, 0x80)}});

    Dib rle8;
    rle8.width = 4, rle8.height = 2, rle8.bits = 8, rle8.compression = 1, rle8.colorsUsed = 3;
    rle8.palette = {black, red, green};
    // Bottom row first. 2,1 paints two red pixels. 0,3 starts an absolute run of 2,1,2, padded to
    // even length, whose third pixel falls past width 4. 0,0 ends the row, 4,2 paints the top row
    // green, and 0,1 ends the bitmap.
    rle8.pixels = row({2, 1, 0, 3, 2, 1, 2, 0, 0, 0, 4, 2, 0, 1}); // the absolute run is clipped
    add("RLE8", sized(rle8.file()), GraphicData::Bitmap, "TBitmap", {4, 2},
        {{{0, 0}, green}, {{3, 0}, green}, {{0, 1}, red}, {{2, 1}, green}, {{3, 1}, red}});

    Dib delta = rle8;
    // 0,2 is a delta that moves 2 right and one row on, to (2,0), where 1,1 paints one red pixel;
    // 0,1 ends the bitmap. Pixels passed over read as black.
    delta.pixels = row({0, 2, 2, 1, 1, 1, 0, 1});
    add("RLE8 delta", sized(delta.file()), GraphicData::Bitmap, "TBitmap", {4, 2},
        {{{2, 0}, red}, {{0, 0}, black}, {{2, 1}, black}});

    Dib rle4;
    rle4.width = 5, rle4.bits = 4, rle4.compression = 2, rle4.palette.assign(16, black);
    rle4.palette[1] = red, rle4.palette[2] = blue;
    // 4,0x12 paints four pixels alternating nibbles 1 and 2: red, blue, red, blue. The absolute
    // run that follows gives x=4 the high nibble of 0x21, which is 2, blue.
    rle4.pixels = row({4, 0x12, 0, 3, 0x21, 0, 0, 1}); // run of 4, then an absolute run of 1 (padded)
    add("RLE4", sized(rle4.file()), GraphicData::Bitmap, "TBitmap", {5, 1},
        {{{0, 0}, red}, {{1, 0}, blue}, {{3, 0}, blue}, {{4, 0}, blue}});

    Dib core;
    // The core header row. 0x40 starts with bits 0 and 1, giving entry 0 (red), then entry 1
    // (blue), from three-byte palette entries.
    core.headerSize = 12, core.width = 2, core.bits = 1, core.palette = {red, blue};
    core.pixels = row({0x40, 0, 0, 0});
    add("OS/2 core header", sized(core.file()), GraphicData::Bitmap, "TBitmap", {2, 1},
        {{{0, 0}, red}, {{1, 0}, blue}});

    Dib os2 = rgb24;
    // The reader must skip the 24 bytes past the 40-byte fields to reach the 24-bit rows, which
    // have no palette.
    os2.headerSize = 64;
    add("OS/2 version 2 header", sized(os2.file()), GraphicData::Bitmap, "TBitmap", {2, 2}, rgbPixels);

    const std::string masked = maskedIconImage();
    Dib small;
    // The smaller entry is 24-bit 16x16: 48 bytes per row, plus 16 mask rows of 4 bytes. The
    // expected 32x32 size shows the reader picks the larger entry.
    small.width = 16, small.height = 32, small.pixels = std::string(16 * 48 + 16 * 4, '\0');
    add("TIcon: the 32x32 image, masked", iconFile({{16, 16, small.build()}, {32, 32, masked}}),
        GraphicData::Icon, "TIcon", {32, 32}, {{{0, 0}, 0}, {{1, 0}, red}, {{31, 31}, red}});

    Dib alphaIcon;
    // Height 2 holds one 32-bit colour row and one mask row. The fourth byte, 0x40, must come back
    // as alpha even though the mask is all zero.
    alphaIcon.width = 1, alphaIcon.height = 2, alphaIcon.bits = 32;
    alphaIcon.pixels = row({0, 255, 0, 0x40}) + row({0, 0, 0, 0});
    add("TIcon with alpha", picture("TIcon", iconFile({{1, 1, alphaIcon.build()}})), GraphicData::Picture,
        "TIcon", {1, 1}, {{{0, 0}, qRgba(0, 255, 0, 0x40)}});
    // An icon entry may hold a whole PNG file instead of a DIB.
    add("TIcon holding a PNG", iconFile({{3, 2, qtFile(solid(3, 2, Qt::blue), "png")}}), GraphicData::Icon,
        "TIcon", {3, 2}, {{{2, 1}, blue}});

    // Half-transparent blue checks that PNG alpha survives decoding.
    const std::string png = qtFile(solid(3, 2, QColor(0, 0, 255, 128)), "png");
    add("TPngImage", picture("TPngImage", png), GraphicData::Picture, "TPngImage", {3, 2},
        {{{1, 1}, qRgba(0, 0, 255, 128)}});
    add("TPNGObject after a size", picture("TPNGObject", sized(png)), GraphicData::Picture, "TPNGObject",
        {3, 2}, {{{1, 1}, qRgba(0, 0, 255, 128)}});
    // A class name the reader does not know is still decoded when its data is a PNG.
    add("an unknown class holding a PNG", picture("TdxPNGImage", png), GraphicData::Picture, "TdxPNGImage",
        {3, 2}, {{{1, 1}, qRgba(0, 0, 255, 128)}});
    add("TGIFImage", picture("TGIFImage", kTinyGif), GraphicData::Picture, "TGIFImage", {2, 1},
        {{{0, 0}, red}, {{1, 0}, blue}});
    add("TGIFImage after a size", picture("TGIFImage", sized(kTinyGif)), GraphicData::Picture, "TGIFImage",
        {2, 1}, {{{0, 0}, red}, {{1, 0}, blue}});
    // A Targa 2.0 file (Qt reads no older ones): header, two pixels, the footer with its signature.
    const std::string targa =
        bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 0, 0, 255, 0, 255, 0}) +
        std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
    add("TTargaGraphic", picture("TTargaGraphic", targa), GraphicData::Picture, "TTargaGraphic", {2, 1},
        {{{0, 0}, red}, {{1, 0}, green}});
    add("TTargaGraphic after a size", picture("TTargaGraphic", sized(targa)), GraphicData::Picture,
        "TTargaGraphic", {2, 1}, {{{0, 0}, red}, {{1, 0}, green}});
    // JPEG is lossy, so a uniform white image is used, which the per-channel tolerance of 2 can
    // cover.
    add("TJPEGImage",
        picture("TJPEGImage", sized(qtFile(solid(16, 8, Qt::white, QImage::Format_RGB32), "jpeg"))),
        GraphicData::Picture, "TJPEGImage", {16, 8}, {{{8, 4}, white}});
}

void TestPictureData::decodesStoredLayouts()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, kind);
    QFETCH(QString, graphicClass);
    QFETCH(QSize, size);
    QFETCH(Pixels, pixels);
    // The view is given the QByteArray's size explicitly, so embedded NUL bytes count.
    const auto p = decodePicture(std::string_view(stored.constData(), std::size_t(stored.size())),
                                 static_cast<GraphicData>(kind));
    QCOMPARE(p.graphicClass, graphicClass);
    QVERIFY(p.isDecoded());
    QCOMPARE(p.image.size(), size);
    for (const auto& [at, rgba] : pixels) {
        const QRgb got = p.image.pixel(at);
        // Where the expected pixel is fully transparent, only alpha is compared, since its colour
        // channels carry nothing.
        if (qAlpha(rgba) == 0) {
            QCOMPARE(qAlpha(got), 0);
            continue;
        }
        // Each channel may differ by up to 2, which covers the rounding of lossy formats.
        const bool near =
            std::abs(qRed(got) - qRed(rgba)) <= 2 && std::abs(qGreen(got) - qGreen(rgba)) <= 2 &&
            std::abs(qBlue(got) - qBlue(rgba)) <= 2 && std::abs(qAlpha(got) - qAlpha(rgba)) <= 2;
        QVERIFY2(near, qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(got, 8, 16, QLatin1Char('0'))
                                      .arg(rgba, 8, 16, QLatin1Char('0'))));
    }
    // Decoding must keep the stored bytes exactly, whatever it made of them, so they can be
    // written back unchanged.
    QCOMPARE(QByteArray::fromStdString(p.bytes), stored);
}

// Each row is a value that must give no image. The class name read is not checked here.
void TestPictureData::damagedOrHostileValuesGiveNullAndKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("kind");
    const auto add = [](const char* name, const std::string& stored, GraphicData kind) {
        QTest::newRow(name) << QByteArray::fromStdString(stored) << int(kind);
    };
    // A metafile: its bytes must be kept, though no image comes of them.
    add("metafile", picture("TMetafile", le32(16) + "\x01\0\0\0garbage!"), GraphicData::Picture);
    add("unknown class", picture("TFooGraphic", "not a picture at all"), GraphicData::Picture);
    // The length byte 0x40 asks for 64 name bytes where only four follow.
    add("class name longer than the value", "\x40TBit", GraphicData::Picture);
    // A zero length byte: no class name and no data.
    add("no graphic", std::string(1, '\0'), GraphicData::Picture);
    // A bitmap property whose size says zero bytes.
    add("empty bitmap", le32(0), GraphicData::Bitmap);

    Dib d;
    // 4x4 at 24 bits is 12 bytes per row, already a multiple of 4, so 36 bytes hold only three of
    // the four rows.
    d.width = 4, d.height = 4, d.pixels = std::string(12 * 3, '\x7f'); // a row of 12 bytes is missing
    add("truncated rows", sized(d.file()), GraphicData::Bitmap);
    // 30 bytes end 16 bytes into the info header.
    add("truncated header", sized(d.file().substr(0, 30)), GraphicData::Bitmap);

    Dib lying = d;
    // The header claims 10^10 pixels over the same 36 bytes of pixel data.
    lying.width = 100000, lying.height = 100000;
    add("header claiming 10^10 pixels", sized(lying.file()), GraphicData::Bitmap);
    lying.width = 10000, lying.height = 10000, lying.pixels = std::string(1024, '\0');
    add("10000x10000 with 1 KB of pixels", sized(lying.file()), GraphicData::Bitmap);
    // 0,1 ends an RLE8 bitmap at once. The test expects null at both 10000x10000 and 3000x3000, so
    // an almost empty stream does not earn an image that large.
    lying.bits = 8, lying.compression = 1, lying.palette = {qRgb(1, 2, 3)}, lying.pixels = bytes({0, 1});
    add("10000x10000 run-length end at once", sized(lying.file()), GraphicData::Bitmap);
    lying.width = 3000, lying.height = 3000;
    add("3000x3000 run-length end at once", sized(lying.file()), GraphicData::Bitmap);

    Dib negative = d;
    negative.width = -4;
    add("negative width", sized(negative.file()), GraphicData::Bitmap);
    Dib oddBits = d;
    // 3 is not one of the bit depths a DIB stores.
    oddBits.bits = 3;
    add("3 bits per pixel", sized(oddBits.file()), GraphicData::Bitmap);
    Dib wrongRle = d;
    wrongRle.bits = 24, wrongRle.compression = 1;
    // RLE8 applies only to 8-bit pixels, so compression 1 at 24 bits must be refused.
    add("RLE8 of 24 bits", sized(wrongRle.file()), GraphicData::Bitmap);

    // A real PNG that compresses to little but has 10^8 pixels.
    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.fill(0);
    add("PNG of 10000x10000", picture("TPngImage", qtFile(huge, "png")), GraphicData::Picture);
    std::string gif = kTinyGif;
    // Bytes 6 to 9 follow the six-byte signature and hold the GIF's screen width and height, which
    // become 65535 each.
    gif[6] = gif[7] = gif[8] = gif[9] = '\xff';
    add("GIF claiming 65535x65535", picture("TGIFImage", gif), GraphicData::Picture);
    // The entry claims zero bytes at offset 22, the end of the directory. Four zero bytes follow,
    // so the offset lies inside the value but holds no image.
    add("icon directory pointing nowhere", iconFile({{32, 32, ""}}) + le32(0), GraphicData::Icon);
    std::string icon = iconFile({{32, 32, maskedIconImage()}});
    // The masked image is 744 bytes: 40 of header, 64 of palette, 512 of colour rows and 128 of
    // mask. Cutting 600 leaves the header, the palette and 40 bytes of colour rows.
    icon.resize(icon.size() - 600);
    add("truncated icon", icon, GraphicData::Icon);
}

void TestPictureData::damagedOrHostileValuesGiveNullAndKeepTheirBytes()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, kind);
    const auto p = decodePicture(std::string_view(stored.constData(), std::size_t(stored.size())),
                                 static_cast<GraphicData>(kind));
    QVERIFY(!p.isDecoded());
    QCOMPARE(QByteArray::fromStdString(p.bytes), stored);
}

// Each row encodes the same image as one kind and requested class. It names the class expected in
// the output, how the data must start after the class name, and whether pixels come back exact and
// with alpha.
void TestPictureData::encodedPicturesReadBackInTheirClass_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("dataStart"); // after the class name
    QTest::addColumn<bool>("lossless");
    QTest::addColumn<bool>("keepsAlpha");
    const auto add = [](const char* name, GraphicData kind, const char* requested, const char* written,
                        const std::string& start, bool lossless, bool alpha) {
        QTest::newRow(name) << int(kind) << QString::fromLatin1(requested) << QString::fromLatin1(written)
                            << QByteArray::fromStdString(start) << lossless << alpha;
    };
    // An empty requested class falls back to TBitmap.
    add("picture, no class", GraphicData::Picture, "", "TBitmap", "", true, true);
    add("TBitmap", GraphicData::Picture, "TBitmap", "TBitmap", "", true, true);
    add("TJPEGImage", GraphicData::Picture, "TJPEGImage", "TJPEGImage", "", false, false);
    add("TGIFImage", GraphicData::Picture, "TGIFImage", "TGIFImage", "GIF89a", true, true);
    add("TPngImage", GraphicData::Picture, "TPngImage", "TPngImage", "\x89PNG", true, true);
    add("TPNGObject", GraphicData::Picture, "TPNGObject", "TPNGObject", "\x89PNG", true, true);
    add("TIcon", GraphicData::Picture, "TIcon", "TIcon", std::string("\0\0\1\0", 4), true, true);
    // A metafile cannot be written, so the picture comes out as a bitmap.
    add("TMetafile becomes a bitmap", GraphicData::Picture, "TMetafile", "TBitmap", "", true, true);
    add("Bitmap property", GraphicData::Bitmap, "", "TBitmap", "", true, true);
    add("Icon property", GraphicData::Icon, "", "TIcon", std::string("\0\0\1\0", 4), true, true);
}

void TestPictureData::encodedPicturesReadBackInTheirClass()
{
    QFETCH(int, kind);
    QFETCH(QString, requested);
    QFETCH(QString, written);
    QFETCH(QByteArray, dataStart);
    QFETCH(bool, lossless);
    QFETCH(bool, keepsAlpha);

    // A 9x7 image with a body of (200,30,40), a blue first row whose green rises by 20 per column,
    // and a fully transparent pixel at (8,6).
    QImage image(9, 7, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    for (int x = 0; x < 9; ++x)
        image.setPixel(x, 0, qRgb(10, 20 * x, 250));
    image.setPixel(8, 6, qRgba(0, 0, 0, 0));

    const auto k = static_cast<GraphicData>(kind);
    const std::string stored = encodePicture(image, k, requested);
    std::string_view data = stored;
    if (k == GraphicData::Picture) {
        // For a Picture the first byte is the class name's length. It is read unsigned, so a
        // length above 127 does not turn negative.
        QCOMPARE(QString::fromLatin1(stored.data() + 1, static_cast<unsigned char>(stored[0])), written);
        data = data.substr(1 + static_cast<unsigned char>(stored[0]));
    }
    if (written == QLatin1String("TBitmap") || written == QLatin1String("TJPEGImage")) {
        // These classes write the size of their data first.
        QCOMPARE(std::size_t((data[0] & 0xff) | (data[1] & 0xff) << 8 | (data[2] & 0xff) << 16),
                 data.size() - 4);
        // After the size come "BM" for a bitmap file, or 0xff 0xd8, the start of a JPEG.
        QVERIFY(data.substr(4, 2) == (written == QLatin1String("TBitmap") ? "BM" : "\xff\xd8"));
    } else {
        QVERIFY(data.substr(0, std::size_t(dataStart.size())) == dataStart.toStdString());
    }

    const auto back = decodePicture(stored, k);
    QCOMPARE(back.graphicClass, written);
    QCOMPARE(back.image.size(), image.size());
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 0), QPoint(4, 3), QPoint(8, 6)}) {
        QRgb want = image.pixel(at);
        if (!keepsAlpha)
            want = qAlpha(want) ? want : back.image.pixel(at);
        const QRgb got = back.image.pixel(at);
        if (!lossless && at.y() == 0)
            continue; // the sharp first row blurs in a lossy format
        if (qAlpha(want) == 0) {
            QCOMPARE(qAlpha(got), 0);
        } else if (lossless) {
            QCOMPARE(got, want);
        } else {
            // Lossy pixels need only red and blue within 40; green is left free.
            QVERIFY(std::abs(qRed(got) - qRed(want)) < 40 && std::abs(qBlue(got) - qBlue(want)) < 40);
        }
    }
}

void TestPictureData::unchangedPicturesKeepTheirBytes()
{
    // A JPEG is not written again while its picture is unchanged; an edited one stays a JPEG.
    const std::string jpeg =
        picture("TJPEGImage", sized(qtFile(solid(8, 8, Qt::red, QImage::Format_RGB32), "jpeg")));
    const auto stored = decodePicture(jpeg, GraphicData::Picture);
    // The decoded picture with its own image must give back the stored bytes untouched. The second
    // call shows that an equal copy counts as unchanged too.
    QCOMPARE(encodePicture(stored, stored.image, GraphicData::Picture), jpeg);
    QCOMPARE(encodePicture(stored, stored.image.copy(), GraphicData::Picture), jpeg);
    QImage edited = stored.image.copy();
    // One changed pixel makes the picture edited, so it is encoded again and must still come back
    // as TJPEGImage.
    edited.setPixel(0, 0, qRgb(0, 0, 255));
    const auto back =
        decodePicture(encodePicture(stored, edited, GraphicData::Picture), GraphicData::Picture);
    QCOMPARE(back.graphicClass, QStringLiteral("TJPEGImage"));
    QCOMPARE(back.image.size(), QSize(8, 8));

    // An undecodable metafile keeps its bytes; a picture put in its place becomes a bitmap.
    const std::string metafile = picture("TMetafile", le32(12) + "\x01\0\0\0abcd");
    const auto kept = decodePicture(metafile, GraphicData::Picture);
    // A null image for a picture that never decoded returns its original bytes.
    QCOMPARE(encodePicture(kept, QImage(), GraphicData::Picture), metafile);
    const auto replaced = decodePicture(encodePicture(kept, solid(2, 2, Qt::green), GraphicData::Picture),
                                        GraphicData::Picture);
    QCOMPARE(replaced.graphicClass, QStringLiteral("TBitmap"));
    QCOMPARE(replaced.image.pixel(1, 1), qRgb(0, 255, 0));
}

void TestPictureData::gifKeepsEveryColourOfALargePicture()
{
    // 250 colours in noise: the code table fills and restarts many times.
    QImage noise(300, 200, QImage::Format_RGB32);
    // The fixed seed makes the noise the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            const int c = static_cast<int>(random.bounded(250));
            // Red equals c, so the 250 values of c give 250 distinct colours, all fitting one GIF
            // palette. The round trip must therefore be exact.
            noise.setPixel(x, y, qRgb(c, 255 - c, (c * 7) % 256));
        }
    const auto back =
        decodePicture(encodePicture(noise, GraphicData::Picture, "TGIFImage"), GraphicData::Picture);
    // Converting first makes the comparison independent of the format the decoder returns.
    QCOMPARE(back.image.convertToFormat(QImage::Format_RGB32), noise);

    // Beyond 256 colours the picture is reduced, but stays close.
    QImage gradient(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    const auto reduced =
        decodePicture(encodePicture(gradient, GraphicData::Picture, "TGIFImage"), GraphicData::Picture);
    QCOMPARE(reduced.image.size(), gradient.size());
    long long error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = gradient.pixel(x, y), b = reduced.image.pixel(x, y);
            error +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean per pixel of the summed red, green and blue errors, out of a possible 765, must
    // stay under 40. Integer division rounds it down.
    QVERIFY2(error / (256 * 64) < 40, qPrintable(QString::number(error / (256 * 64))));
}

void TestPictureData::undecodableStandInIsAFrameWithACross()
{
    // 21x11 gives the rectangle a single centre pixel, (10,5).
    QImage canvas(21, 11, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    components::paintUndecodable(painter, QRect(0, 0, 21, 11));
    painter.end();
    // The four corners lie on the frame, and the centre lies on the cross.
    for (const QPoint framed : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 10), QPoint(20, 10), QPoint(10, 5)})
        QVERIFY(canvas.pixel(framed) != qRgb(255, 255, 255));
    // (10,2) is inside the frame but off the cross, so the rectangle must not be filled.
    QCOMPARE(canvas.pixel(10, 2), qRgb(255, 255, 255));
}

QTEST_MAIN(TestPictureData)
#include "tst_picture_data.moc"
