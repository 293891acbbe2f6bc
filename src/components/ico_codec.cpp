// Icon files on the DIB reader and Qt's PNG reader.
#include "components/ico_codec.h"

#include "components/bmp_codec.h"
#include "components/image_limits.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace components::ico {
namespace {

std::uint32_t u16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t u32(std::string_view b, std::size_t at)
{
    return u16(b, at) | u16(b, at + 2) << 16;
}

struct Entry {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

} // namespace

QImage readIcon(std::string_view b)
{
    if (b.size() < 6 || u16(b, 0) != 0 || (u16(b, 2) != 1 && u16(b, 2) != 2))
        return {};
    const std::size_t count = u16(b, 4);
    std::vector<Entry> entries;
    // Directory entries are 16 bytes each after the 6-byte header, and the loop stops at the
    // declared count or at the first entry that would run past the input. With a count of 3 and 40
    // bytes, the entries at 6 and 22 are read, but the third would need 54 bytes and is skipped.
    for (std::size_t k = 0; k < count && 6 + 16 * (k + 1) <= b.size(); ++k) {
        const std::size_t at = 6 + 16 * k;
        Entry e;
        // A stored width or height of 0 means 256.
        e.width = static_cast<unsigned char>(b[at]) ? static_cast<unsigned char>(b[at]) : 256;
        e.height = static_cast<unsigned char>(b[at + 1]) ? static_cast<unsigned char>(b[at + 1]) : 256;
        e.bitCount = static_cast<int>(u16(b, at + 6));
        e.size = u32(b, at + 8);
        e.offset = u32(b, at + 12);
        // An entry whose data starts at or beyond the end of the input is dropped, so later substr
        // calls never start out of range.
        if (e.offset >= b.size())
            continue;
        // The directory's own bit count is often zero; the image header knows better.
        const std::string_view data = b.substr(e.offset);
        // The first four bytes of the data hold the header size, and the bit count follows it. A
        // 12-byte header keeps the bit count at byte 10, larger headers keep it at byte 14.
        // Reading byte 14 needs 16 bytes, hence the size check.
        if (data.size() >= 16 && u32(data, 0) >= 12 && u32(data, 0) != 0x474e5089)
            e.bitCount = static_cast<int>(u16(data, u32(data, 0) == 12 ? 10 : 14));
        entries.push_back(e);
    }
    // Sums the width and height differences from 32x32, so 48x48 and 16x16 both score 32 and the
    // higher bit count decides between them.
    const auto distance = [](const Entry& e) { return std::abs(e.width - 32) + std::abs(e.height - 32); };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& x, const Entry& y) {
        if (distance(x) != distance(y))
            return distance(x) < distance(y);
        return x.bitCount > y.bitCount;
    });
    for (const Entry& e : entries) {
        std::string_view data = b.substr(e.offset);
        // A declared size of zero, or one at least as large as the remaining bytes, leaves the
        // data running to the end of the input.
        if (e.size > 0 && e.size < data.size())
            data = data.substr(0, e.size);
        QImage image = data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)
                           ? readImageBounded(data, "png")
                           : bmp::readDib(data, true);
        // The first candidate in sorted order that decodes wins, and failures fall through to the
        // next entry.
        if (!image.isNull())
            return image;
    }
    return {};
}

std::string writeIcon(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage image = source;
    if (image.width() > 256 || image.height() > 256)
        image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const std::string dib = bmp::writeIconDib(image);
    std::string out;
    const auto put16 = [&](std::uint32_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    // Header: reserved 0, type 1, and one directory entry.
    put16(0);
    put16(1);
    put16(1);
    out += static_cast<char>(image.width() & 0xff); // 256 is stored as 0
    out += static_cast<char>(image.height() & 0xff);
    out += '\0'; // no colour table
    out += '\0';
    // One plane, 32 bits per pixel.
    put16(1);
    put16(32);
    const auto size = static_cast<std::uint32_t>(dib.size());
    // The DIB's byte size is written as two 16-bit words, low word first.
    put16(size & 0xffff);
    put16(size >> 16);
    // The data offset is 22: the 6-byte header plus the single 16-byte entry, so the DIB follows
    // directly.
    put16(6 + 16);
    put16(0);
    return out + dib;
}

} // namespace components::ico
