// GIF encoding: colour reduction on Qt, LZW of our own.
#include "components/gif_writer.h"

#include <QHash>
#include <cstdint>
#include <vector>

namespace components::gif {
namespace {

// Variable-length codes, least significant bit first, in sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::string& out) : m_out(out) {}
    // Appends the code above the bits still pending in the accumulator, then sends out every whole
    // byte, lowest first. Example: with 6 bits pending, a 3-bit code makes 9, so one byte goes out
    // and 1 bit stays. Pending bits stay below 8 and codes are at most 12 bits, so 32 bits are
    // enough.
    void put(unsigned code, int bits)
    {
        m_acc |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += bits;
        while (m_bits >= 8) {
            byte(static_cast<char>(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    // Call once, after the end code. The last partial byte is padded with zero bits, because the
    // accumulator's upper bits are already zero. A zero-length sub-block then closes the data.
    void finish()
    {
        if (m_bits > 0)
            byte(static_cast<char>(m_acc & 0xff));
        flush();
        m_out += '\0'; // block terminator
    }

private:
    // A sub-block's length prefix is one byte, so a block is sent as soon as it holds 255 bytes.
    void byte(char c)
    {
        m_block += c;
        if (m_block.size() == 255)
            flush();
    }
    void flush()
    {
        if (m_block.empty())
            return;
        m_out += static_cast<char>(m_block.size());
        m_out += m_block;
        m_block.clear();
    }
    std::string& m_out;
    std::string m_block;
    std::uint32_t m_acc = 0;
    int m_bits = 0;
};

// LZW as GIF wants it: one byte with the minimum code size, then codes that start one bit wider.
// Example: minCodeSize 2 gives clear 4, end 5, first free code 6 and a start width of 3 bits.
void compress(const std::vector<std::uint8_t>& indices, int minCodeSize, std::string& out)
{
    out += static_cast<char>(minCodeSize);
    CodeWriter writer(out);
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    // Child table: code * 256 + next index -> code (0 = none; code 0 is never a child).
    std::vector<std::uint16_t> next(4096 * 256, 0);
    unsigned nextCode = end + 1;
    int bits = minCodeSize + 1;
    writer.put(clear, bits);
    // Empty input still gives a valid stream: a clear code and an end code.
    if (indices.empty()) {
        writer.put(end, bits);
        writer.finish();
        return;
    }
    // prefix is the code of the longest run of indices already in the table. Indices fit below the
    // clear code because the caller's minimum code size covers the palette.
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t k = indices[i];
        const std::uint16_t child = next[prefix * 256 + k];
        if (child) {
            prefix = child;
            continue;
        }
        // The run cannot be extended, so its code goes out at the current width.
        writer.put(prefix, bits);
        if (nextCode < 4096) {
            next[prefix * 256 + k] = static_cast<std::uint16_t>(nextCode);
            // The width grows once the code just added equals 1 << bits, up to 12. Example: at 3
            // bits, adding code 8 switches to 4 bits.
            if (nextCode == (1u << bits) && bits < 12)
                ++bits;
            ++nextCode;
        } else {
            writer.put(clear, bits);
            std::fill(next.begin(), next.end(), 0);
            nextCode = end + 1;
            bits = minCodeSize + 1;
        }
        prefix = k;
    }
    // The run still open goes out before the end code.
    writer.put(prefix, bits);
    writer.put(end, bits);
    writer.finish();
}

} // namespace

// GIF stores width and height in 16 bits, so larger or null images give an empty string.
std::string writeGif(const QImage& source)
{
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return {};
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();

    // First pass: collects distinct opaque colours, with alpha forced to 0xff, in order of first
    // use. Collecting stops at the 257th colour. Pixels with alpha below 128 are only noted as
    // transparency.
    bool transparent = false;
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < 128) {
                transparent = true;
                continue;
            }
            if (fits && !exact.contains(line[x] | 0xff000000u)) {
                if (exact.size() >= 256)
                    fits = false;
                else
                    exact.insert(line[x] | 0xff000000u, static_cast<int>(exact.size()));
            }
        }
    }
    // One index is kept back for transparency. Example: 256 opaque colours plus one transparent
    // pixel do not fit in 255, so the cube is used.
    const int room = transparent ? 255 : 256;
    QList<QRgb> table;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Palette indices follow the order of first use. Transparent pixels get 0 for now and are
    // rewritten below.
    if (fits && exact.size() <= room) {
        table.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            table[it.value()] = it.key();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                indices[std::size_t(y) * w + x] =
                    qAlpha(line[x]) < 128 ? 0 : static_cast<std::uint8_t>(exact.value(line[x] | 0xff000000u));
        }
    } else {
        // A 6x7x6 colour cube (252 colours) leaves room for the transparent index.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    table.append(qRgb(r * 51, g * 255 / 6, b * 51));
        // Converting to RGB32 drops alpha before the dithered reduction to the cube; alpha is read
        // from the ARGB copy instead.
        const QImage reduced = argb.convertToFormat(QImage::Format_RGB32)
                                   .convertToFormat(QImage::Format_Indexed8, table, Qt::DiffuseDither);
        for (int y = 0; y < h; ++y) {
            const uchar* line = reduced.constScanLine(y);
            const auto* alpha = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                indices[std::size_t(y) * w + x] = qAlpha(alpha[x]) < 128 ? 0 : line[x];
        }
    }
    // The transparent entry goes after the last colour. The table holds at most 255 or 252
    // colours, so its index fits in a byte.
    int transparentIndex = -1;
    if (transparent) {
        transparentIndex = static_cast<int>(table.size());
        table.append(qRgb(0, 0, 0));
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) < 128)
                    indices[std::size_t(y) * w + x] = static_cast<std::uint8_t>(transparentIndex);
        }
    }
    // The smallest power of two holding the table, at least 2 entries. Example: 253 entries give 8
    // bits, 3 give 2.
    int tableBits = 1;
    while ((1 << tableBits) < table.size())
        ++tableBits;

    std::string out = "GIF89a";
    const auto put16 = [&](int v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    put16(w);
    put16(h);
    // Packed field: global table present, colour resolution and table size, both as bits minus
    // one. The table is padded with black up to 2^tableBits entries.
    out += static_cast<char>(0x80 | (tableBits - 1) << 4 | (tableBits - 1)); // global table
    out += '\0';                                                             // background index
    out += '\0';                                                             // aspect
    for (int k = 0; k < (1 << tableBits); ++k) {
        const QRgb c = k < table.size() ? table[k] : qRgb(0, 0, 0);
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    if (transparentIndex >= 0) {
        // Graphic control extension: introducer, label, 4-byte block, transparency flag set, zero
        // delay, then the transparent index and a terminator.
        out += "\x21\xf9\x04\x01";
        put16(0);
        out += static_cast<char>(transparentIndex);
        out += '\0';
    }
    // Image descriptor covering the whole screen at 0,0, with no local table and no interlacing.
    out += ',';
    put16(0);
    put16(0);
    put16(w);
    put16(h);
    out += '\0';
    // GIF requires a minimum code size of at least 2, even for 1-bit tables.
    compress(indices, std::max(2, tableBits), out);
    // File trailer.
    out += ';';
    return out;
}

} // namespace components::gif
