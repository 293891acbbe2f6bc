// Buffered file and memory byte streams; see byte_io.h.
#include "project/byte_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace project {
namespace {

// Shared by FileReader and FileWriter: a request of at least this many bytes that meets an empty
// buffer goes straight between the file and the caller's memory.
constexpr size_t kBufferSize = 256 * 1024;

} // namespace

void throwErrno(const std::string& what, int code)
{
    platform::throwFileError(what, code);
}

// Loops because read() may return fewer bytes than asked. A return of 0 means the source ended, so
// a short source becomes a FormatError.
void ByteReader::readExact(void* buffer, size_t n)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (n > 0) {
        const size_t got = read(out, n);
        if (got == 0)
            throw FormatError("unexpected end of data");
        out += got;
        n -= got;
    }
}

void ByteReader::skip(uint64_t n)
{
    // Checked first so that skipping past the end fails without consuming any bytes.
    if (n > remaining())
        throw FormatError("unexpected end of data");
    unsigned char scratch[4096];
    while (n > 0) {
        // The skip is read through a 4096-byte scratch array in pieces. For example, n = 10000
        // reads 4096, 4096, then 1808.
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n, sizeof scratch));
        readExact(scratch, step);
        n -= step;
    }
}

int32_t ByteReader::readInt32()
{
    unsigned char b[4];
    readExact(b, 4);
    // Little-endian: bytes 01 00 00 80 give 0x80000001, which becomes -2147483647 as int32.
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

uint8_t ByteReader::readByte()
{
    uint8_t b;
    readExact(&b, 1);
    return b;
}

size_t ByteReader::checkedLength(int64_t length)
{
    // Refused before any allocation or copy. A negative length fails, and so does 100 with 40
    // bytes left.
    if (length < 0 || static_cast<uint64_t>(length) > remaining())
        throw FormatError("a stored length runs past the end of the data");
    return static_cast<size_t>(length);
}

void ByteWriter::writeInt32(int32_t value)
{
    // Low byte first, two's complement, so -1 is written as FF FF FF FF.
    const auto u = static_cast<uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    write(b, 4);
}

size_t MemoryReader::read(void* buffer, size_t n)
{
    // Clamped to the bytes left, so at the end this returns 0, which readExact treats as end of
    // data.
    n = std::min(n, m_size - m_pos);
    if (n > 0)
        std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return n;
}

void StringWriter::write(const void* data, size_t n)
{
    m_bytes.append(static_cast<const char*>(data), n);
}

FileReader::FileReader(const std::filesystem::path& path, uint64_t start)
    : m_file(platform::File::openForReading(path))
{
    const platform::FileInfo info = m_file.info();
    if (!info.isRegular())
        throwErrno("cannot read \"" + path.string() + "\"", EISDIR);
    m_size = info.size;
    // A start past the size clamps to the size, so remaining() is 0 and every read returns 0.
    m_filePos = std::min(start, m_size);
    if (m_filePos > 0)
        m_file.seek(m_filePos);
    m_buffer.reset(new unsigned char[kBufferSize]);
}

size_t FileReader::read(void* buffer, size_t n)
{
    auto* out = static_cast<unsigned char*>(buffer);
    // The size is fixed at opening: a file that grows meanwhile is read to its old end only.
    n = static_cast<size_t>(std::min<uint64_t>(n, remaining()));
    size_t done = 0;
    while (done < n) {
        if (m_next == m_end) {
            const size_t want = n - done;
            // Only reached with the buffer empty, so a large direct read cannot overtake buffered
            // bytes.
            if (want >= kBufferSize) {
                const size_t got = m_file.read(out + done, want);
                if (got == 0)
                    break;
                m_filePos += got;
                done += got;
                continue;
            }
            const size_t got = m_file.read(m_buffer.get(), kBufferSize);
            if (got == 0)
                break;
            m_filePos += got;
            // position() is m_filePos minus the unconsumed buffered bytes (m_end - m_next), so
            // refilling does not move it.
            m_next = 0;
            m_end = got;
        }
        const size_t step = std::min(n - done, m_end - m_next);
        std::memcpy(out + done, m_buffer.get() + m_next, step);
        m_next += step;
        done += step;
    }
    if (done < n)
        m_size = position(); // the file shrank while it was open: its end is here now
    return done;
}

FileWriter::FileWriter(platform::File& file) : m_file(file), m_buffer(new unsigned char[kBufferSize])
{}

void FileWriter::startWriteback()
{
    constexpr uint64_t kStep = 8 << 20;
    // Writeback is requested only once at least 8 MiB have been written since the last request,
    // and covers exactly that range.
    if (!m_earlyWriteback || m_written - m_writebackStart < kStep)
        return;
    m_file.startWriteback(m_writebackStart, m_written - m_writebackStart);
    m_writebackStart = m_written;
}

void FileWriter::write(const void* data, size_t n)
{
    const auto* in = static_cast<const unsigned char*>(data);
    // Flushing before an overflowing append keeps bytes in order. For example, 200 KiB used plus
    // 100 KiB flushes the 200 KiB, then buffers the 100 KiB.
    if (m_used + n > kBufferSize) {
        flush();
        if (n >= kBufferSize) {
            m_file.write(in, n);
            m_written += n;
            startWriteback();
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_used, in, n);
    m_used += n;
}

void FileWriter::flush()
{
    if (m_used == 0)
        return;
    m_file.write(m_buffer.get(), m_used);
    m_written += m_used;
    m_used = 0;
    startWriteback();
}

} // namespace project
