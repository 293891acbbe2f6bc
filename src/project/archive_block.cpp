// Archive block writer and readers; see archive_block.h.
#include "project/archive_block.h"

#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "project/check_value.h"
#include "project/chunk_pool.h"
#include "project/file_version.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <thread>
#include <utility>
#include <zlib.h>

namespace project {
namespace {

constexpr char kDataMarker[4] = {'A', 'D', 'V', '\0'};
constexpr size_t kMaxEntryName = 4096;
// A stored zlib stream of n bytes takes n + 11 bytes (header, one stored block, Adler-32), so at
// level 0 a chunk longer than this never fits and is stored raw without asking zlib.
constexpr size_t kLevel0Fits = kArchiveChunkSize - 11;

std::atomic<unsigned> g_archiveWorkers{0};

void writeTaggedInt(ByteWriter& out, int32_t v)
{
    if (v >= -128 && v <= 127) {
        out.writeByte(2);
        out.writeByte(static_cast<uint8_t>(v));
    } else if (v >= -32768 && v <= 32767) {
        out.writeByte(3);
        const auto u = static_cast<uint16_t>(v);
        out.writeByte(static_cast<uint8_t>(u));
        out.writeByte(static_cast<uint8_t>(u >> 8));
    } else {
        out.writeByte(4);
        out.writeInt32(v);
    }
}

int64_t readTaggedInt(ByteReader& in)
{
    const uint8_t tag = in.readByte();
    unsigned char b[8];
    switch (tag) {
    case 2:
        in.readExact(b, 1);
        return static_cast<int8_t>(b[0]);
    case 3:
        in.readExact(b, 2);
        return static_cast<int16_t>(uint16_t(b[0] | b[1] << 8));
    case 4:
        return in.readInt32();
    case 19: {
        in.readExact(b, 8);
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = u << 8 | b[i];
        return static_cast<int64_t>(u);
    }
    default:
        throw FormatError("bad integer in archive entry");
    }
}

class Compressor {
public:
    explicit Compressor(int level) : m_level(level)
    {
        if (deflateInit(&m_z, level) != Z_OK)
            throw ArchiveError("Compression error");
    }
    ~Compressor() { deflateEnd(&m_z); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Compressed size in `out`, or 0 when the chunk does not fit in kArchiveChunkSize bytes.
    size_t compress(const unsigned char* data, size_t n, unsigned char* out)
    {
        if (m_level == 0 && n > kLevel0Fits)
            return 0;
        // A reset compressor produces the same stream as a freshly made one, without the set-up.
        if (deflateReset(&m_z) != Z_OK)
            throw ArchiveError("Compression error");
        m_z.next_in = const_cast<Bytef*>(data);
        m_z.avail_in = static_cast<uInt>(n);
        m_z.next_out = out;
        m_z.avail_out = static_cast<uInt>(kArchiveChunkSize);
        const int rc = deflate(&m_z, Z_FINISH);
        if (rc == Z_STREAM_END)
            return kArchiveChunkSize - m_z.avail_out;
        if (rc == Z_OK || rc == Z_BUF_ERROR)
            return 0;
        throw ArchiveError("Compression error");
    }

private:
    z_stream m_z{};
    int m_level;
};

class Progress {
public:
    Progress(const PercentFn& fn, uint64_t total) : m_fn(fn), m_total(total) {}
    void add(uint64_t n)
    {
        m_done += n;
        if (!m_fn || m_total == 0)
            return;
        const int pct = static_cast<int>(std::min<uint64_t>(100, m_done * 100 / m_total));
        if (pct != m_last) {
            m_last = pct;
            m_fn(pct);
        }
    }

private:
    const PercentFn& m_fn;
    uint64_t m_total;
    uint64_t m_done = 0;
    int m_last = -1;
};

// The chunks of one batch go to a worker together: a chunk alone is too little work to hand over.
constexpr size_t kBatchChunks = 16;
constexpr size_t kBatchBytes = kBatchChunks * kArchiveChunkSize;
// Below this, a block is done in the caller's thread: starting workers would cost more than it saves.
constexpr uint64_t kWorthWorkers = 2 * kBatchBytes;

// Each thread keeps its compressor for the level it last used: making one costs more than a chunk.
size_t compressChunk(int level, const unsigned char* data, size_t n, unsigned char* out)
{
    thread_local std::unique_ptr<Compressor> compressor;
    thread_local int compressorLevel = 0;
    if (!compressor || compressorLevel != level) {
        compressor.reset();
        compressor = std::make_unique<Compressor>(level);
        compressorLevel = level;
    }
    return compressor->compress(data, n, out);
}

void appendInt32(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
    out.append(b, 4);
}

// The chunk records of up to kBatchChunks chunks of `plain`: each compressed when it fits, else raw.
std::string packBatch(int level, const std::string& plain)
{
    std::string out;
    out.reserve(plain.size() + plain.size() / kArchiveChunkSize * 4 + 4);
    unsigned char packed[kArchiveChunkSize];
    const auto* data = reinterpret_cast<const unsigned char*>(plain.data());
    for (size_t at = 0; at < plain.size(); at += kArchiveChunkSize) {
        const size_t n = std::min(kArchiveChunkSize, plain.size() - at);
        const size_t size = compressChunk(level, data + at, n, packed);
        if (size > 0) {
            appendInt32(out, static_cast<int32_t>(size));
            out.append(reinterpret_cast<const char*>(packed), size);
        } else {
            appendInt32(out, -static_cast<int32_t>(n));
            out.append(plain, at, n);
        }
    }
    return out;
}

// What reaches the output in order: bytes, and how many bytes of file content they stand for.
struct Packed {
    std::string bytes;
    uint64_t plain = 0;
};

class BlockOutput {
public:
    BlockOutput(ByteWriter& out, Progress& report) : m_out(out), m_report(report) {}

    void take(Packed& p)
    {
        try {
            m_out.write(p.bytes.data(), p.bytes.size());
        } catch (const IoError&) {
            throw ArchiveError("Cannot write to archive");
        }
        m_report.add(p.plain);
    }

private:
    ByteWriter& m_out;
    Progress& m_report;
};

std::string cannotRead(const std::filesystem::path& path, const std::string& reason)
{
    return std::string(kCannotReadFile) + " \"" + path.string() + "\": " + reason;
}

// The system's text for a failure, without the file name that FileError puts before it.
std::string reasonOf(const platform::FileError& e)
{
    return std::strerror(e.code());
}

} // namespace

uint32_t toDosTime(std::int64_t unixSeconds)
{
    const std::optional<platform::LocalTime> tm = platform::localTime(unixSeconds);
    if (!tm || tm->year < 1980)
        return (1u << 16) | (1u << 5) << 16; // 1980-01-01 00:00:00
    if (tm->year > 2107)
        return 0xFF9FBF7Du; // 2107-12-31 23:59:58
    const uint32_t date = uint32_t(tm->year - 1980) << 9 | uint32_t(tm->month) << 5 | uint32_t(tm->day);
    const uint32_t time = uint32_t(tm->hour) << 11 | uint32_t(tm->minute) << 5 | uint32_t(tm->second / 2);
    return date << 16 | time;
}

std::optional<std::int64_t> fromDosTime(uint32_t dosTime)
{
    const uint32_t date = dosTime >> 16, time = dosTime & 0xFFFF;
    std::tm tm{};
    tm.tm_year = int(date >> 9) + 80;
    tm.tm_mon = int((date >> 5) & 15) - 1;
    tm.tm_mday = int(date & 31);
    tm.tm_hour = int(time >> 11);
    tm.tm_min = int((time >> 5) & 63);
    tm.tm_sec = int(time & 31) * 2;
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return std::nullopt;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::string crcFailedText(const std::string& path, uint32_t stored, uint32_t computed)
{
    return "CRC Failed in file " + path + ".\r\nStored CRC32 : " + std::to_string(int32_t(stored)) +
           ".\r\nCurrent CRC32 : " + std::to_string(int32_t(computed)) + ".";
}

bool isSafeEntryName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

void setArchiveWorkers(unsigned count)
{
    g_archiveWorkers = count;
}

unsigned archiveWorkers()
{
    const unsigned set = g_archiveWorkers;
    return set != 0 ? set : std::max(1u, std::thread::hardware_concurrency());
}

void writeArchiveBlock(ByteWriter& out, const std::vector<ArchiveFile>& files, int zlibLevel,
                       const PercentFn& progress)
{
    {
        Compressor check(zlibLevel); // a level zlib refuses fails before anything is written
    }
    uint64_t total = 0;
    uint32_t total32 = 0;
    for (const auto& f : files) {
        uint64_t size = f.content.size();
        if (!f.path.empty()) {
            const auto info = platform::fileInfo(f.path);
            size = info ? info->size : 0;
        }
        total += size;
        total32 += static_cast<uint32_t>(size);
    }
    Progress report(progress, total);
    BlockOutput output(out, report);
    const auto take = [&](Packed& p) { output.take(p); };
    OrderedJobs<Packed> jobs(total >= kWorthWorkers ? archiveWorkers() : 1);
    // Bytes of the block's own structure, in their place between the chunks.
    std::string head;
    const auto submitHead = [&] {
        jobs.submit([bytes = std::move(head)]() mutable { return Packed{std::move(bytes), 0}; }, take);
        head.clear();
    };

    const std::string_view title(kArchiveTitle);
    appendInt32(head, static_cast<int32_t>(title.size()));
    head.append(title);
    appendInt32(head, static_cast<int32_t>(total32));
    appendInt32(head, static_cast<int32_t>(files.size()));

    for (const auto& f : files) {
        platform::File file;
        uint32_t dosTime = f.dosTime;
        std::optional<FileVersion> version;
        if (!f.path.empty()) {
            try {
                file = platform::File::openForReading(f.path);
                const platform::FileInfo info = file.info();
                if (!info.isRegular())
                    throw ArchiveError(cannotRead(f.path, "not a regular file"));
                dosTime = toDosTime(info.modified.seconds);
                version = readFileVersion(file);
            } catch (const platform::FileError& e) {
                if (e.code() == ENOENT)
                    continue; // removed since it was listed
                throw ArchiveError(cannotRead(f.path, reasonOf(e)));
            }
        }
        appendInt32(head, static_cast<int32_t>(f.name.size()));
        head.append(f.name);
        StringWriter record;
        if (version) {
            writeTaggedInt(record, 1);
            writeTaggedInt(record, static_cast<int32_t>(version->high));
            writeTaggedInt(record, static_cast<int32_t>(version->low));
        } else {
            writeTaggedInt(record, 2);
        }
        head.append(record.bytes());
        appendInt32(head, static_cast<int32_t>(dosTime));
        head.append(kDataMarker, 4);
        submitHead();

        CheckValue check;
        size_t offset = 0;
        for (;;) {
            std::string batch;
            if (file.isOpen()) {
                batch.resize(kBatchBytes);
                size_t got = 0;
                try {
                    while (got < batch.size()) {
                        const size_t n = file.read(batch.data() + got, batch.size() - got);
                        if (n == 0)
                            break;
                        got += n;
                    }
                } catch (const platform::FileError& e) {
                    throw ArchiveError(cannotRead(f.path, reasonOf(e)));
                }
                batch.resize(got);
            } else {
                batch.assign(f.content, offset, kBatchBytes);
                offset += batch.size();
            }
            if (batch.empty())
                break;
            for (size_t at = 0; at < batch.size(); at += kArchiveChunkSize)
                check.addChunk(batch.data() + at, std::min(kArchiveChunkSize, batch.size() - at));
            const bool last = batch.size() < kBatchBytes;
            jobs.submit(
                [zlibLevel, plain = std::move(batch)] {
                    return Packed{packBatch(zlibLevel, plain), plain.size()};
                },
                take);
            if (last)
                break;
        }
        appendInt32(head, 0);
        appendInt32(head, static_cast<int32_t>(check.value()));
    }
    appendInt32(head, 0);
    submitHead();
    jobs.drain(take);
}

namespace {

class Inflater {
public:
    Inflater()
    {
        if (inflateInit(&m_z) != Z_OK)
            throw FormatError("cannot start decompression");
    }
    ~Inflater() { inflateEnd(&m_z); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates one complete zlib stream into at most kArchiveChunkSize bytes.
    size_t inflateChunk(const unsigned char* data, size_t n, unsigned char* out)
    {
        if (inflateReset(&m_z) != Z_OK)
            throw FormatError("cannot start decompression");
        m_z.next_in = const_cast<Bytef*>(data);
        m_z.avail_in = static_cast<uInt>(n);
        m_z.next_out = out;
        m_z.avail_out = static_cast<uInt>(kArchiveChunkSize);
        const int rc = inflate(&m_z, Z_FINISH);
        if (rc != Z_STREAM_END)
            throw FormatError(m_z.avail_out == 0 ? "a chunk inflates past its size" : "damaged chunk");
        return kArchiveChunkSize - m_z.avail_out;
    }

private:
    z_stream m_z{};
};

// zlib's header records a level class (FLEVEL); a stored first block tells level 0 from level 1.
int levelIndexOf(const unsigned char* stream)
{
    switch (stream[1] >> 6) {
    case 0:
        return ((stream[2] >> 1) & 3) == 0 ? 1 : 0;
    case 1:
        return 0;
    case 2:
        return 2;
    default:
        return 3;
    }
}

} // namespace

namespace {

// The compressed chunks of one entry that go to a worker together, and what came of them.
struct ChunkBatch {
    std::string packed;         // the chunks' bytes, one after the other
    std::vector<int32_t> sizes; // each chunk's stored length: > 0 compressed, < 0 raw
    std::vector<uint64_t> ends; // the reader's position after each chunk
    std::string plain;          // filled by the worker
    std::vector<uint32_t> plainSizes;
    bool damaged = false; // the chunk after the last of plainSizes did not inflate
};

void inflateBatch(ChunkBatch& b)
{
    thread_local Inflater inflater;
    b.plain.resize(b.sizes.size() * kArchiveChunkSize);
    size_t in = 0, out = 0;
    for (const int32_t size : b.sizes) {
        const auto* data = reinterpret_cast<const unsigned char*>(b.packed.data()) + in;
        const size_t n = size < 0 ? size_t(-int64_t(size)) : size_t(size);
        size_t produced = n;
        if (size > 0) {
            try {
                produced =
                    inflater.inflateChunk(data, n, reinterpret_cast<unsigned char*>(b.plain.data()) + out);
            } catch (const FormatError&) {
                b.damaged = true;
                break;
            }
        } else {
            std::memcpy(b.plain.data() + out, data, n);
        }
        in += n;
        out += produced;
        b.plainSizes.push_back(static_cast<uint32_t>(produced));
    }
    b.plain.resize(out);
    b.packed = std::string(); // no longer needed: give the memory back early
}

// One step of the block in reading order: an entry begins, some of its content, or it ends.
struct Piece {
    enum class Kind { Open, Data, Close } kind = Kind::Data;
    ArchiveEntry* entry = nullptr;
    uint64_t position = 0; // the reader's position after it
    ChunkBatch batch;
};

class BlockReader {
public:
    BlockReader(ArchiveSink& sink, ArchiveResult& result, Progress& report, unsigned workers)
        : m_sink(sink), m_result(result), m_report(report), m_jobs(workers)
    {}

    void read(ByteReader& in)
    {
        for (;;) {
            const int32_t nameLength = in.readInt32();
            if (nameLength == 0)
                break;
            // No file name comes near this; a longer one is damage, and is not worth the memory.
            if (nameLength > int32_t(kMaxEntryName))
                throw FormatError("entry name too long");
            ArchiveEntry& entry = m_entries.emplace_back();
            entry.name.resize(in.checkedLength(nameLength));
            in.readExact(entry.name.data(), entry.name.size());
            if (readTaggedInt(in) == 1) {
                entry.hasVersion = true;
                entry.versionHigh = static_cast<uint32_t>(readTaggedInt(in));
                entry.versionLow = static_cast<uint32_t>(readTaggedInt(in));
            }
            entry.dosTime = in.readUInt32();
            submit(Piece::Kind::Open, entry, {}, in.position());
            char marker[4];
            in.readExact(marker, 4);
            if (!std::equal(marker, marker + 4, kDataMarker))
                throw FormatError("bad data marker");
            ChunkBatch batch;
            for (;;) {
                const int32_t length = in.readInt32();
                if (length == 0)
                    break;
                const int64_t size = length < 0 ? -int64_t(length) : int64_t(length);
                if (size > int64_t(kArchiveChunkSize))
                    throw FormatError("chunk too long");
                const size_t n = in.checkedLength(size);
                const size_t at = batch.packed.size();
                batch.packed.resize(at + n);
                in.readExact(batch.packed.data() + at, n);
                if (length > 0 && !m_result.levelIndex && n >= 3)
                    m_result.levelIndex =
                        levelIndexOf(reinterpret_cast<unsigned char*>(batch.packed.data()) + at);
                batch.sizes.push_back(length);
                batch.ends.push_back(in.position());
                if (batch.sizes.size() == kBatchChunks)
                    submit(Piece::Kind::Data, entry, std::exchange(batch, {}), in.position());
            }
            if (!batch.sizes.empty())
                submit(Piece::Kind::Data, entry, std::move(batch), in.position());
            entry.storedCheck = in.readUInt32();
            submit(Piece::Kind::Close, entry, {}, in.position());
        }
        finish();
    }

    // Hands over what was read, up to the first damage among it; nothing more once the sink or a
    // chunk has failed.
    void finish()
    {
        if (!m_failed)
            m_jobs.drain([this](Piece& p) { take(p); });
    }

    std::optional<uint64_t> stoppedAt() const { return m_stoppedAt; }

private:
    void submit(Piece::Kind kind, ArchiveEntry& entry, ChunkBatch batch, uint64_t position)
    {
        m_jobs.submit(
            [kind, e = &entry, position, b = std::move(batch)]() mutable {
                Piece p{kind, e, position, std::move(b)};
                if (kind == Piece::Kind::Data)
                    inflateBatch(p.batch);
                return p;
            },
            [this](Piece& p) { take(p); });
    }

    void take(Piece& p)
    {
        if (m_failed)
            return;
        try {
            deliver(p);
        } catch (...) {
            m_failed = true;
            if (!m_stoppedAt)
                m_stoppedAt = p.position;
            throw;
        }
    }

    void deliver(Piece& p)
    {
        ArchiveEntry& entry = *p.entry;
        switch (p.kind) {
        case Piece::Kind::Open:
            entry.skipped = m_sink.open(entry) == ArchiveSink::Open::Skip;
            m_check = CheckValue();
            break;
        case Piece::Kind::Data: {
            const ChunkBatch& b = p.batch;
            size_t at = 0;
            for (const uint32_t n : b.plainSizes) {
                m_check.addChunk(b.plain.data() + at, n);
                if (!entry.skipped)
                    m_sink.write(b.plain.data() + at, n);
                entry.size += n;
                m_report.add(n);
                at += n;
            }
            if (b.damaged) {
                m_stoppedAt = b.ends[b.plainSizes.size()];
                throw FormatError("damaged chunk");
            }
            break;
        }
        case Piece::Kind::Close:
            entry.computedCheck = m_check.value();
            if (!entry.skipped)
                m_sink.close(entry);
            m_result.entries.push_back(std::move(entry));
            break;
        }
    }

    ArchiveSink& m_sink;
    ArchiveResult& m_result;
    Progress& m_report;
    std::deque<ArchiveEntry> m_entries; // read ahead of what the sink has seen
    CheckValue m_check;
    bool m_failed = false;
    std::optional<uint64_t> m_stoppedAt;
    OrderedJobs<Piece> m_jobs; // last: its workers go before what they use
};

} // namespace

ArchiveResult readArchiveBlock(ByteReader& in, ArchiveSink& sink, const PercentFn& progress)
{
    ArchiveResult result;
    uint32_t total = 0;
    try {
        const size_t titleLength = in.checkedLength(in.readInt32());
        in.skip(titleLength);
        total = in.readUInt32();
        in.readUInt32(); // the file count: the entries end at a zero name length instead
    } catch (const platform::Error& e) {
        // Bytes that are no block end it silently; a disk that failed to give them is reported, or a
        // project would go on without its files and the next save would lose them.
        if (dynamic_cast<const platform::FileError*>(&e))
            result.error = kCannotReadFile;
        result.endPosition = in.position();
        return result;
    }
    result.headerRead = true;
    Progress report(progress, total);
    // The stored total only decides whether workers are worth starting; it is not trusted further.
    BlockReader reader(sink, result, report, total >= kWorthWorkers ? archiveWorkers() : 1);
    try {
        reader.read(in);
        sink.finish();
        result.complete = true;
    } catch (const std::exception&) {
        // What was read before the damage still reaches the sink, as it would have one chunk at a time.
        try {
            reader.finish();
        } catch (const std::exception&) {
        }
        result.error = kCannotReadFile;
    }
    result.endPosition = reader.stoppedAt().value_or(in.position());
    return result;
}

ArchiveResult extractArchiveBlock(ByteReader& in, const std::filesystem::path& dir, const PercentFn& progress)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::unique_ptr<ArchiveSink> sink;
    try {
        sink = makeFolderSink(dir);
    } catch (const IoError&) {
        ArchiveResult r;
        r.headerRead = true;
        r.error = kCannotReadFile;
        return r;
    }
    return readArchiveBlock(in, *sink, progress);
}

} // namespace project
