// Windows bitmaps: the DIB reader and the BMP writer.
#include "components/bmp_codec.h"

#include "components/image_limits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace components::bmp {
namespace {

// Little-endian: bytes 0x34, 0x12 give 0x1234. No bounds check, so the caller must know both bytes
// exist.
std::uint16_t u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The low 16 bits come first, as in every BMP field.
std::uint32_t u32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// Values of the header's compression field; any other value is refused in decodeDib.
enum Compression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

// One channel of a bit-field pixel: where it lies and how to widen it to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the position of the lowest set bit and bits the count of set bits, capped at 16:
    // mask 0x7c00 gives shift 10 and bits 5.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::min(std::popcount(m), 16);
        }
    }
    // With no mask the caller's default is returned. Eight or more bits keep the top eight; fewer
    // are stretched to 0..255, so 5-bit 31 gives 255 and 16 gives 131. A mask with gaps such as
    // 0b101 can yield 5 above max 3, hence the clamp.
    int value(std::uint32_t pixel, int absent) const
    {
        if (!mask)
            return absent;
        const std::uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return static_cast<int>(v >> (bits - 8)) & 0xff;
        const std::uint32_t max = (1u << bits) - 1;
        return static_cast<int>(std::min(v, max) * 255 / max);
    }
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // as stored: negative for top-down
    int bitCount = 0;
    std::uint32_t compression = Rgb;
    std::uint32_t colorsUsed = 0;
    bool core = false; // 3-byte colour table entries
    // Red, green, blue and alpha, in that order.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
    bool hasAlphaMask = false;
    std::size_t headerSize = 0;
    std::size_t maskBytes = 0; // masks stored after a 40-byte header
};

// Gives nullopt when fewer than 4 bytes are present or the declared header size exceeds the
// buffer; every later read stays within the header size it is guarded by.
std::optional<Header> parseHeader(std::string_view b)
{
    if (b.size() < 4)
        return std::nullopt;
    Header h;
    h.headerSize = u32(b, 0);
    if (h.headerSize > b.size())
        return std::nullopt;
    // The 12-byte core header stores unsigned 16-bit dimensions, so its pictures are never
    // top-down; planes at offset 8 are skipped.
    if (h.headerSize == 12) {
        h.core = true;
        h.width = u16(b, 4);
        h.height = u16(b, 6);
        h.bitCount = u16(b, 10);
        return h;
    }
    // Other headers must be 16 to 1024 bytes long.
    if (h.headerSize < 16 || h.headerSize > 1024)
        return std::nullopt;
    // The signed 32-bit cast keeps a negative height, which marks a top-down picture.
    h.width = static_cast<std::int32_t>(u32(b, 4));
    h.height = static_cast<std::int32_t>(u32(b, 8));
    h.bitCount = u16(b, 14);
    if (h.headerSize >= 20)
        h.compression = u32(b, 16);
    if (h.headerSize >= 36)
        h.colorsUsed = u32(b, 32);
    // The OS/2 version 2 header is 64 bytes (or shortened to 16..40); its compressions 3 and 4 are
    // Huffman and RLE24, not bit fields.
    const bool os2 = h.headerSize == 64 || (h.headerSize >= 16 && h.headerSize < 40);
    if (os2 && (h.compression == 3 || h.compression == 4))
        return std::nullopt;
    if (!os2 && (h.compression == BitFields || h.compression == AlphaBitFields)) {
        h.hasMasks = true;
        // Headers of 52 bytes or more hold the masks at offset 40; shorter ones are followed by 12
        // or 16 bytes of masks, which pushes the colour table back by maskBytes.
        if (h.headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                h.masks[i] = u32(b, 40 + 4 * i);
        } else {
            h.maskBytes = h.compression == AlphaBitFields ? 16 : 12;
            if (b.size() < h.headerSize + h.maskBytes)
                return std::nullopt;
            for (std::size_t i = 0; i < h.maskBytes / 4; ++i)
                h.masks[i] = u32(b, h.headerSize + 4 * i);
        }
    }
    // The alpha mask is read from offset 52 only when the header reaches 56 bytes.
    if (!os2 && h.headerSize >= 56 && h.hasMasks)
        h.masks[3] = u32(b, 52);
    // Alpha counts only when the alpha mask has a bit set.
    h.hasAlphaMask = h.hasMasks && h.masks[3] != 0;
    return h;
}

// Reads rows of uncompressed pixels, bottom-up unless `topDown`.
class PixelSink {
public:
    PixelSink(QImage& image, bool topDown) : m_image(image), m_topDown(topDown) {}
    QRgb* row(int y)
    {
        const int line = m_topDown ? y : m_image.height() - 1 - y;
        return reinterpret_cast<QRgb*>(m_image.scanLine(line));
    }

private:
    QImage& m_image;
    bool m_topDown;
};

// Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, rounded to 3 words, a stride of 12.
// decodeDib has already checked that every row lies within px.
void readUncompressed(std::string_view px, const Header& h, const std::vector<QRgb>& palette, QImage& image,
                      bool topDown)
{
    const int w = image.width();
    const int hgt = image.height();
    const std::int64_t stride = ((std::int64_t(w) * h.bitCount + 31) / 32) * 4;

    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Without masks, 16-bit pixels are read as 5-5-5 and 32-bit pixels as 8-8-8 with the top byte
    // ignored; 24-bit pixels are read byte by byte.
    if (!h.hasMasks) {
        if (h.bitCount == 16) {
            masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
        } else {
            masks[0] = 0xff0000, masks[1] = 0x00ff00, masks[2] = 0x0000ff;
        }
    }
    const Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    const bool alpha = h.hasAlphaMask;
    // An index past the colour table gives black.
    const auto colour = [&](std::size_t index) {
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    };

    PixelSink sink(image, topDown);
    for (int y = 0; y < hgt; ++y) {
        const auto* src = reinterpret_cast<const unsigned char*>(px.data() + stride * y);
        QRgb* dst = sink.row(y);
        switch (h.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int bits = h.bitCount;
            const int perByte = 8 / bits;
            const unsigned mask = (1u << bits) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits an even x shifts by 4 and
                // an odd x by 0; at 1 bit x=0 shifts by 7.
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x] = colour((src[x / perByte] >> shift) & mask);
            }
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = src[2 * x] | src[2 * x + 1] << 8;
                dst[x] = qRgba(r.value(p, 0), g.value(p, 0), b.value(p, 0), alpha ? a.value(p, 255) : 255);
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                // The top byte is widened before the shift so a value of 128 or more is not
                // shifted into a signed int's sign bit.
                const std::uint32_t p = src[4 * x] | src[4 * x + 1] << 8 | src[4 * x + 2] << 16 |
                                        std::uint32_t(src[4 * x + 3]) << 24;
                dst[x] = qRgba(r.value(p, 0), g.value(p, 0), b.value(p, 0), alpha ? a.value(p, 255) : 255);
            }
            break;
        }
    }
}

// Run-length encoded pixels (RLE8 or RLE4). Runs that leave the picture are clipped; pixels that no
// run reaches keep the first colour of the table.
void readRunLength(std::string_view px, bool four, const std::vector<QRgb>& palette, QImage& image,
                   bool topDown)
{
    const int w = image.width();
    const int hgt = image.height();
    const auto colour = [&](unsigned index) {
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    };
    image.fill(colour(0));
    PixelSink sink(image, topDown);
    // Wide coordinates, so deltas that add up past the picture cannot overflow.
    std::int64_t x = 0, y = 0;
    // Pixels outside the picture are dropped, but x still advances so later pixels keep their
    // places.
    const auto put = [&](unsigned index) {
        if (x < w && y < hgt)
            sink.row(static_cast<int>(y))[x] = colour(index);
        ++x;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(px.data());
    const std::size_t n = px.size();
    std::size_t i = 0;
    // Each command takes two bytes; decoding stops when fewer remain or rows run past the last
    // one.
    while (i + 1 < n && y < hgt) {
        const unsigned count = p[i], value = p[i + 1];
        i += 2;
        // An encoded run repeats one value; in RLE4 it alternates the high and low nibble, so
        // count 3 with 0x12 gives 1, 2, 1. Whatever passes the row's end is dropped.
        if (count > 0) {
            for (unsigned k = 0; k < count && x < w; ++k)
                put(four ? (k % 2 ? value & 0x0f : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0, ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            // A delta cut short by the end of data ends decoding; otherwise it moves right by the
            // first byte and down by the second.
            if (i + 1 >= n)
                break;
            x += p[i], y += p[i + 1];
            i += 2;
        } else { // absolute run of `value` pixels, padded to a 16-bit boundary
            // Literal pixels take a byte each, or half a byte in RLE4: 5 four-bit pixels take 3
            // bytes, padded to 4, and 3 eight-bit pixels take 3, padded to 4.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            for (unsigned k = 0; k < value; ++k) {
                const std::size_t at = i + (four ? k / 2 : k);
                if (at >= n)
                    break;
                put(four ? (k % 2 ? p[at] & 0x0f : p[at] >> 4) : p[at]);
            }
            i += bytes + (bytes & 1);
        }
    }
}

// The 1-bit mask below an icon's colour image: set bits are transparent.
void applyIconMask(std::string_view mask, QImage& image)
{
    const int w = image.width();
    const int hgt = image.height();
    const std::int64_t stride = ((std::int64_t(w) + 31) / 32) * 4;
    if (std::int64_t(mask.size()) < stride * hgt)
        return;
    for (int y = 0; y < hgt; ++y) {
        const auto* src = reinterpret_cast<const unsigned char*>(mask.data() + stride * y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(hgt - 1 - y));
        for (int x = 0; x < w; ++x)
            if (src[x / 8] & (0x80 >> (x % 8)))
                dst[x] = 0;
    }
}

// b begins at the info header; pixelOffset, when given, counts from that same start. An icon's
// height field covers the colour image and its mask, so the height is halved.
QImage decodeDib(std::string_view b, std::optional<std::size_t> pixelOffset, bool iconImage)
{
    const std::optional<Header> parsed = parseHeader(b);
    if (!parsed)
        return {};
    const Header& h = *parsed;
    const bool rle = h.compression == Rle8 || h.compression == Rle4;
    // Only these pairings of compression and bit depth are read; anything else gives a null image.
    switch (h.compression) {
    case Rgb:
        if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
            h.bitCount != 24 && h.bitCount != 32)
            return {};
        break;
    case Rle8:
        if (h.bitCount != 8)
            return {};
        break;
    case Rle4:
        if (h.bitCount != 4)
            return {};
        break;
    case BitFields:
    case AlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return {};
        break;
    default: // embedded JPEG or PNG, OS/2 Huffman: not found in stored pictures
        return {};
    }

    const bool topDown = h.height < 0;
    const std::int64_t width = h.width;
    std::int64_t height = topDown ? -h.height : h.height;
    if (iconImage)
        height /= 2;

    // The colour table: 2^bits entries at most, fewer when the header says so.
    std::vector<QRgb> palette;
    std::size_t tableAt = h.headerSize + h.maskBytes;
    std::size_t tableEntries = 0;
    const std::size_t entrySize = h.core ? 3 : 4;
    if (h.bitCount <= 8) {
        // The table holds colorsUsed entries when that is below 2^bits, otherwise all of them: 8
        // bits with colorsUsed 16 reads 16. Entries cut off by the end of data are left out, and
        // their indices draw black.
        const std::size_t full = std::size_t(1) << h.bitCount;
        tableEntries = h.colorsUsed > 0 && h.colorsUsed < full ? h.colorsUsed : full;
        for (std::size_t k = 0; k < tableEntries && tableAt + entrySize * (k + 1) <= b.size(); ++k) {
            const std::size_t at = tableAt + entrySize * k;
            // Entries are stored blue, green, red, with a fourth reserved byte unless the header
            // is the core one.
            palette.push_back(qRgb(static_cast<unsigned char>(b[at + 2]),
                                   static_cast<unsigned char>(b[at + 1]), static_cast<unsigned char>(b[at])));
        }
    } else if (h.colorsUsed > 0 && h.colorsUsed <= 256) {
        tableEntries = h.colorsUsed; // an optional table that only takes space
    }
    std::size_t pixelsAt = tableAt + entrySize * tableEntries;
    // The file header's offset wins only when it lies past the info header and inside the data;
    // otherwise the pixels follow the colour table.
    if (pixelOffset && *pixelOffset >= h.headerSize && *pixelOffset < b.size())
        pixelsAt = *pixelOffset;
    if (pixelsAt >= b.size())
        return {};
    const std::string_view px = b.substr(pixelsAt);

    // Run-length data can describe up to 255 pixels in two bytes, or skip ahead with a delta.
    if (!pictureSizeJustified(width, height, static_cast<std::int64_t>(px.size()), rle ? 1024 : 8))
        return {};
    const std::int64_t stride = ((width * h.bitCount + 31) / 32) * 4;
    if (!rle) {
        // Every row must be there; the last one may lack its padding.
        const std::int64_t rowBytes = (width * h.bitCount + 7) / 8;
        // Width 3 at 24 bits and height 2 need 12 + 9 = 21 bytes.
        if (std::int64_t(px.size()) < stride * (height - 1) + rowBytes)
            return {};
    }

    // Pixels that carry alpha, and every icon, get an alpha channel; other pictures are opaque
    // RGB.
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 h.hasAlphaMask || iconImage ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture too large to allocate gives a null image.
    if (image.isNull())
        return {};
    if (rle) {
        readRunLength(px, h.compression == Rle4, palette, image, topDown);
    } else {
        Header effective = h;
        if (iconImage && h.bitCount == 32 && !h.hasMasks) {
            // Icons of 32 bits keep their alpha in the fourth byte.
            effective.hasMasks = effective.hasAlphaMask = true;
            effective.masks[0] = 0xff0000, effective.masks[1] = 0xff00, effective.masks[2] = 0xff;
            effective.masks[3] = 0xff000000;
        }
        readUncompressed(px, effective, palette, image, topDown);
        // An icon's alpha counts only when some pixel has it; otherwise its mask says what shows.
        const bool alphaUsed = iconImage && effective.hasAlphaMask && [&] {
            for (int y = 0; y < image.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(line[x]) != 0)
                        return true;
            }
            return false;
        }();
        // Opaque colour pixels are then cut out by the AND mask, which follows the colour rows at
        // stride * height bytes into the pixel data.
        if (iconImage && !alphaUsed) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] |= 0xff000000u;
            }
            const std::int64_t maskAt = stride * height;
            if (maskAt < std::int64_t(px.size()))
                applyIconMask(px.substr(static_cast<std::size_t>(maskAt)), image);
        }
    }
    return image;
}

// Low byte first, as BMP fields are stored.
void put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Formats without an alpha channel never count; others are converted so each pixel's alpha can be
// compared with 255.
bool hasTransparentPixel(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

// The info header (40 bytes) or, with an alpha mask, the version 4 header (108 bytes).
void putInfoHeader(std::string& out, const QImage& image, int bitCount, std::uint32_t heightField,
                   std::uint32_t imageBytes, std::uint32_t colours, bool alphaMasks)
{
    put32(out, alphaMasks ? 108 : 40);
    put32(out, static_cast<std::uint32_t>(image.width()));
    put32(out, heightField);
    // One plane.
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitCount));
    // With alpha the pixels are described by the four masks below instead of plain RGB.
    put32(out, alphaMasks ? BitFields : Rgb);
    put32(out, imageBytes);
    // A negative resolution is written as 0.
    put32(out, static_cast<std::uint32_t>(std::max(0, image.dotsPerMeterX())));
    put32(out, static_cast<std::uint32_t>(std::max(0, image.dotsPerMeterY())));
    put32(out, colours);
    // No important-colours count.
    put32(out, 0);
    if (alphaMasks) {
        put32(out, 0x00ff0000);
        put32(out, 0x0000ff00);
        put32(out, 0x000000ff);
        put32(out, 0xff000000);
        put32(out, 0x73524742);    // 'sRGB'
        out.append(36 + 12, '\0'); // end points and gamma, unused with sRGB
    }
}

} // namespace

// With no file header the pixels are found right after the colour table.
QImage readDib(std::string_view bytes, bool iconImage)
{
    return decodeDib(bytes, std::nullopt, iconImage);
}

// The file must begin with "BM" and hold its 14-byte header plus at least a core header; the
// stored offset counts from the file's start, so 14 is taken off, and an offset of 14 or less is
// ignored.
QImage readBmpFile(std::string_view bytes)
{
    if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const std::uint32_t offset = u32(bytes, 10);
    const std::string_view dib = bytes.substr(14);
    std::optional<std::size_t> pixelOffset;
    if (offset > 14)
        pixelOffset = offset - 14;
    return decodeDib(dib, pixelOffset, false);
}

// Two-colour mono pictures without transparency are written at 1 bit with their table, Indexed8
// pictures with a table at 8 bits, pictures with any transparent pixel at 32 bits with the version
// 4 header, and the rest at 24 bits. Mono is converted to Format_Mono so the leftmost pixel is in
// the high bit, as BMP stores it.
std::string writeBmpFile(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage image = source;
    int bitCount = 24;
    bool alpha = false;
    std::vector<QRgb> table;
    if ((image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) &&
        image.colorCount() == 2 && !hasTransparentPixel(image)) {
        image = image.convertToFormat(QImage::Format_Mono);
        bitCount = 1;
        table = {image.color(0), image.color(1)};
    } else if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 0 &&
               !hasTransparentPixel(image)) {
        bitCount = 8;
        for (const QRgb c : image.colorTable())
            table.push_back(c);
    } else if (hasTransparentPixel(image)) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        bitCount = 32;
        alpha = true;
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
    }

    const int w = image.width(), h = image.height();
    // Width 5 at 24 bits is 120 bits, rounded to 4 words: a stride of 16 bytes.
    const std::uint32_t stride = static_cast<std::uint32_t>(((std::int64_t(w) * bitCount + 31) / 32) * 4);
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(h);
    const std::uint32_t headerBytes = alpha ? 108 : 40;
    // Pixels start after the file header, the info header and 4 bytes per table entry: 14 + 40 +
    // 1024 = 1078 for 256 colours.
    const std::uint32_t offset = 14 + headerBytes + 4 * static_cast<std::uint32_t>(table.size());

    std::string out;
    out.reserve(offset + imageBytes);
    out += "BM";
    // The file size field.
    put32(out, offset + imageBytes);
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, image, bitCount, static_cast<std::uint32_t>(h), imageBytes,
                  bitCount <= 8 ? static_cast<std::uint32_t>(table.size()) : 0, alpha);
    for (const QRgb c : table) {
        out += static_cast<char>(qBlue(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qRed(c));
        out += '\0';
    }
    std::string row(stride, '\0');
    // The height field is positive, so rows go out bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), '\0');
        const uchar* line = image.constScanLine(y);
        // Indexed rows are copied as packed bytes; the rest of the padded row stays zero.
        if (bitCount == 1 || bitCount == 8) {
            std::copy_n(line, (std::int64_t(w) * bitCount + 7) / 8, row.begin());
        } else {
            const auto* px = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < w; ++x) {
                // RGB32 and ARGB32 pixels are split into bytes, three for 24 bits and four for 32.
                char* d = row.data() + x * (bitCount / 8);
                d[0] = static_cast<char>(qBlue(px[x]));
                d[1] = static_cast<char>(qGreen(px[x]));
                d[2] = static_cast<char>(qRed(px[x]));
                if (bitCount == 32)
                    d[3] = static_cast<char>(qAlpha(px[x]));
            }
        }
        out += row;
    }
    return out;
}

// A 40-byte header with the height doubled for the mask, 32-bit colour rows bottom-up, then a
// 1-bit mask whose set bits mark fully transparent pixels.
std::string writeIconDib(const QImage& source)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const std::uint32_t maskStride = static_cast<std::uint32_t>(((w + 31) / 32) * 4);
    std::string out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(2 * h));
    put16(out, 1);
    put16(out, 32);
    put32(out, Rgb);
    // The image size covers colour and mask: a 16x16 icon gives 1024 + 4 * 16 = 1088.
    put32(out, static_cast<std::uint32_t>(4 * w * h) + maskStride * static_cast<std::uint32_t>(h));
    // Resolution and colour counts are left zero.
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out += static_cast<char>(qBlue(px[x]));
            out += static_cast<char>(qGreen(px[x]));
            out += static_cast<char>(qRed(px[x]));
            out += static_cast<char>(qAlpha(px[x]));
        }
    }
    std::string row(maskStride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), '\0');
        const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(px[x]) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out += row;
    }
    return out;
}

} // namespace components::bmp
