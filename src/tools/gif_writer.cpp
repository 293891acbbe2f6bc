// GIF89a writing: header, global colour table, one image block with variable-length LZW codes.
#include "tools/gif_writer.h"

#include <unordered_map>

namespace tools {
namespace {

// Little-endian, as GIF's 16-bit fields are stored; for example, 300 (0x012C) becomes the bytes
// 0x2C, 0x01.
void put16(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Packs codes of growing width, least significant bit first, into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}
    // The code is ORed in above the bits still pending, then whole bytes are emitted. For example,
    // with 3 bits pending and a 9-bit code there are 12, so one byte goes out and 4 remain. Widths
    // never exceed 12 and fewer than 8 bits stay pending, so the 64-bit buffer cannot overflow.
    void write(int code, int width)
    {
        m_bits |= static_cast<unsigned long long>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            push(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Called once, after the last code: it pads the final partial byte with zero bits, writes the
    // short last sub-block, then the zero-length terminator.
    void finish()
    {
        if (m_count > 0)
            push(static_cast<char>(m_bits & 0xFF));
        flushBlock();
        m_out.append('\0'); // block terminator
    }

private:
    void push(char byte)
    {
        m_block.append(byte);
        // A sub-block's length is a single byte, so 255 is the most it can hold.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(static_cast<char>(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    unsigned long long m_bits = 0;
    int m_count = 0;
};

// Writes the minimum code size byte, then the codes. Codes start at minCodeSize + 1 bits, with
// clear = 2^min, end = clear + 1, and the first new code at clear + 2. For example, with min 2:
// clear 4, end 5, first new code 6, width 3.
void compress(QByteArray& out, const QImage& indexed, int minCodeSize)
{
    out.append(static_cast<char>(minCodeSize));
    CodeWriter writer(out);
    const int clear = 1 << minCodeSize, end = clear + 1;
    // A prefix code is below 4096 (12 bits), so shifting it by 8 and adding a byte fits in 20
    // bits.
    std::unordered_map<unsigned, int> table; // (prefix code << 8 | byte) -> code
    int next = end + 1, width = minCodeSize + 1;
    writer.write(clear, width);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int k = line[x];
            // Only the very first pixel lands here; prefix is never reset between rows, so strings
            // run on from the end of one row into the next.
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const unsigned key = static_cast<unsigned>(prefix) << 8 | static_cast<unsigned>(k);
            const auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            // The string extended by k is unknown, so the code of the longest known string is
            // written.
            writer.write(prefix, width);
            // 4096 is the limit of 12-bit codes; once the table is full, a clear code resets the
            // table and the width instead of adding the entry.
            if (next < 4096) {
                table.emplace(key, next);
                // The decoder widens its codes once the table reaches the current width's limit.
                if (next == (1 << width) && width < 12)
                    ++width;
                ++next;
            } else {
                writer.write(clear, width);
                table.clear();
                next = end + 1;
                width = minCodeSize + 1;
            }
            // The pixel that broke the match starts the next string.
            prefix = k;
        }
    }
    // For an image with no pixels, prefix is still -1, so only the clear and end codes are
    // written.
    if (prefix >= 0)
        writer.write(prefix, width);
    writer.write(end, width);
    writer.finish();
}

} // namespace

QByteArray encodeGif(const QImage& image)
{
    if (image.isNull())
        return {};
    // Converted to RGB32 first, then reduced to an 8-bit palette with diffusion dithering, so
    // every pixel index fits in a byte.
    QImage indexed = image.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    QList<QRgb> colors = indexed.colorTable();
    // bits is the smallest power with 2^bits >= the colour count, and at least 1. For example, 200
    // colours give 8; 3 colours give 2, and the table is padded with black to 4, since GIF table
    // sizes are powers of two.
    int bits = 1;
    while ((1 << bits) < colors.size())
        ++bits;
    while (colors.size() < (1 << bits))
        colors.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    put16(out, indexed.width());
    put16(out, indexed.height());
    // 0x80 marks a global table; the colour resolution and size fields both hold bits − 1. For
    // example, bits 8 gives 0xF7.
    out.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table, its size
    out.append('\0');                                                     // background colour
    out.append('\0');                                                     // aspect ratio
    for (QRgb c : colors) {
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // The image descriptor: placed at 0,0 and covering the whole canvas.
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, indexed.width());
    put16(out, indexed.height());
    out.append('\0'); // no local table, not interlaced
    // GIF does not allow a minimum code size below 2, so a 1-bit palette still uses 2-bit base
    // codes; its pixel indices stay below 2^bits.
    compress(out, indexed, std::max(2, bits));
    // The GIF trailer ends the file.
    out.append(';');
    return out;
}

} // namespace tools
