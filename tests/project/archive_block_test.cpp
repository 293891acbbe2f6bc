/*
 * Tests the embedded-files archive block. The helpers build expected bytes by hand: a header with
 * its title, total size and count. Each entry follows as a length-prefixed name, a version record,
 * a time, the ADV marker, chunks with signed lengths, a zero terminator and a check value, and a
 * zero marker ends the block. These bytes are compared with what writeArchiveBlock produces.
 * Reading goes through readArchiveBlock into the Collect sink, or through extractArchiveBlock into
 * a folder, and the ArchiveResult fields tell how far the read got and why it stopped. The worker
 * tests switch the shared count with setArchiveWorkers and set it back to 0 afterwards.
 */
#include "project/archive_block.h"
#include "project/check_value.h"
#include "project/chunk_pool.h"
#include "project/crc32.h"
#include "support/file_fault.h"
#include "support/temp_home.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using namespace project;
namespace fs = std::filesystem;

namespace {

// Encodes through StringWriter::writeInt32, so hand-built bytes use the same integer layout as the
// writer under test.
std::string le32(int32_t v)
{
    StringWriter w;
    w.writeInt32(v);
    return w.take();
}

// Seeded Mersenne Twister: one seed gives the same bytes on every run, and only the low byte of
// each draw is kept. Such noise does not compress, which forces raw chunks.
std::string randomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// zlib's crc32 from a zero start, with its usual inversions: the reference value for data held in
// a single chunk.
uint32_t plainCrc(std::string_view s)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// Fixes the time of every in-memory file, so block bytes and the modification time of extracted
// files can be compared exactly.
ArchiveFile memoryFile(std::string name, std::string content)
{
    ArchiveFile f;
    f.name = std::move(name);
    f.content = std::move(content);
    f.dosTime = 0x5A8C6000; // 2025-04-12 12:00:00
    return f;
}

// Writes a whole block into memory at the given zlib level; -1 is zlib's default level.
std::string block(const std::vector<ArchiveFile>& files, int level)
{
    StringWriter out;
    writeArchiveBlock(out, files, level);
    return out.take();
}

// A hand-made entry: name, version record "2", time, marker, the given chunk bytes, 0, check.
std::string entry(const std::string& name, const std::string& chunks, uint32_t check)
{
    // The chunks argument must already carry its length prefixes: a negative length for raw bytes,
    // a positive one for a zlib stream, as in le32(-3) + "bad".
    return le32(int32_t(name.size())) + name + std::string("\x02\x02", 2) + le32(0x5A8C6000) +
           std::string("ADV\0", 4) + chunks + le32(0) + le32(int32_t(check));
}

// 14 is the length of the title that follows. Tests also use header(0, 0).size() as an offset,
// since the length does not depend on the two values.
std::string header(uint32_t total, uint32_t count)
{
    return le32(14) + "Embedded Files" + le32(int32_t(total)) + le32(int32_t(count));
}

// open starts a new name/content pair and accepts every entry, and write appends to the last pair,
// so a write must follow an open.
struct Collect final : ArchiveSink {
    std::vector<std::pair<std::string, std::string>> files;
    Open open(const ArchiveEntry& e) override
    {
        files.emplace_back(e.name, "");
        return Open::Accept;
    }
    void write(const void* d, size_t n) override
    {
        files.back().second.append(static_cast<const char*>(d), n);
    }
    void close(const ArchiveEntry&) override {}
};

} // namespace

TEST(CheckValue, RunningRuleOverChunks)
{
    const std::string data = randomBytes(3 * kArchiveChunkSize + 100, 1);
    // A single full chunk must give exactly the plain CRC-32 of those bytes.
    CheckValue single;
    single.addChunk(data.data(), kArchiveChunkSize);
    EXPECT_EQ(single.value(), plainCrc(data.substr(0, kArchiveChunkSize)));

    // Later chunks go through the bare table update: no inversions.
    CheckValue running;
    // A value of 0 marks that no chunk has been seen yet: the first chunk takes the full CRC, and
    // later ones continue from it.
    uint32_t expect = 0;
    for (size_t at = 0; at < data.size(); at += kArchiveChunkSize) {
        const std::string_view chunk = std::string_view(data).substr(at, kArchiveChunkSize);
        running.addChunk(chunk.data(), chunk.size());
        if (expect == 0) {
            expect = plainCrc(chunk);
        } else {
            // Reflected CRC-32 step per bit with the standard polynomial; 0u - (expect & 1) is all
            // ones when the low bit is set and 0 otherwise, so the polynomial is XORed in only
            // then.
            for (unsigned char b : chunk) {
                expect ^= b;
                for (int k = 0; k < 8; ++k)
                    expect = (expect >> 1) ^ (0xEDB88320u & (0u - (expect & 1)));
            }
        }
    }
    EXPECT_EQ(running.value(), expect);
    // Since later chunks skip the inversions, the running value differs from a CRC over all the
    // data.
    EXPECT_NE(running.value(), plainCrc(data));
    // With no chunks the value is 0, which is the check the empty-file entries below carry.
    EXPECT_EQ(CheckValue().value(), 0u);
}

TEST(ArchiveBlock, EmptyFileIsHeaderMarkerZeroAndCheckZero)
{
    const std::string bytes = block({memoryFile("empty.txt", "")}, 9);
    // An empty file has no chunks, so the terminator follows the marker directly.
    EXPECT_EQ(bytes, header(0, 1) + entry("empty.txt", "", 0) + le32(0));
    EXPECT_EQ(block({}, 9), header(0, 0) + le32(0)); // no files: a count of 0 and the end marker
}

TEST(ArchiveBlock, SmallFileIsOneZlibChunkWithItsCrc)
{
    const std::string text(2000, 'x');
    const std::string bytes = block({memoryFile("a.txt", text)}, 9);
    // Reference stream from compress2 at the same level; the writer must store exactly this stream
    // as one chunk with a positive length.
    std::vector<Bytef> packed(compressBound(uLong(text.size())));
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                        uLong(text.size()), 9),
              Z_OK);
    const std::string chunk =
        le32(int32_t(packedSize)) + std::string(packed.begin(), packed.begin() + packedSize);
    EXPECT_EQ(bytes, header(2000, 1) + entry("a.txt", chunk, plainCrc(text)) + le32(0));
}

TEST(ArchiveBlock, ChunkingLevelsAndRawStorage)
{
    // 16385 bytes make two chunks; random bytes never shrink, so both are stored raw at any level.
    const std::string noise = randomBytes(kArchiveChunkSize + 1, 7);
    CheckValue check;
    check.addChunk(noise.data(), kArchiveChunkSize);
    check.addChunk(noise.data() + kArchiveChunkSize, 1);
    for (int level : {0, 1, -1, 9}) {
        const std::string bytes = block({memoryFile("n.bin", noise)}, level);
        MemoryReader in(bytes);
        Collect sink;
        const ArchiveResult r = readArchiveBlock(in, sink);
        ASSERT_TRUE(r.complete) << level;
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].size, noise.size());
        EXPECT_EQ(r.entries[0].storedCheck, check.value());
        EXPECT_TRUE(r.entries[0].checkOk());
        EXPECT_EQ(sink.files[0].second, noise);
        // Offset of the first chunk length: header, 4-byte name length, the 5 bytes of "n.bin",
        // 2-byte version record, 4-byte time and 4-byte marker.
        const size_t firstChunk = header(0, 0).size() + 4 + 5 + 2 + 4 + 4;
        EXPECT_EQ(bytes.substr(firstChunk, 4), le32(-int32_t(kArchiveChunkSize))) << level;
    }
    // At level 0 a short final chunk still fits its stored zlib form and keeps a positive length.
    const std::string text(kArchiveChunkSize + 10, 'q');
    const std::string bytes = block({memoryFile("q.txt", text)}, 0);
    // Skips the first length field and its kArchiveChunkSize raw bytes. 10 bytes in zlib's stored
    // form add a 2-byte zlib header, a 5-byte stored-block header and a 4-byte Adler-32 trailer,
    // hence 10 + 11.
    const size_t second = header(0, 0).size() + 4 + 5 + 2 + 4 + 4 + 4 + kArchiveChunkSize;
    EXPECT_EQ(bytes.substr(second, 4), le32(10 + 11));
}

TEST(ArchiveBlock, LevelZeroShortcutAgreesWithZlib)
{
    // The writer skips zlib at level 0 for chunks that cannot fit; check the bound against zlib itself.
    for (size_t n :
         {kArchiveChunkSize - 12, kArchiveChunkSize - 11, kArchiveChunkSize - 10, kArchiveChunkSize}) {
        const std::string data(n, 'z');
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 0), Z_OK);
        std::vector<Bytef> out(kArchiveChunkSize);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = uInt(n);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const bool fits = deflate(&z, Z_FINISH) == Z_STREAM_END;
        deflateEnd(&z);
        const std::string bytes = block({memoryFile("z", data)}, 0);
        // The name "z" takes 1 byte, hence the 1 in this offset.
        const size_t at = header(0, 0).size() + 4 + 1 + 2 + 4 + 4;
        EXPECT_EQ(bytes.substr(at, 4) == le32(-int32_t(n)), !fits) << n;
    }
}

TEST(ArchiveBlock, ExtractsFilesWithTimesAndReportsBadCheckValues)
{
    lmbtest::TempHome home;
    const std::string big = randomBytes(40000, 3);
    std::string bytes = block({memoryFile("one.txt", "first"), memoryFile("big.bin", big)}, 1);
    // Damage the stored check value of the first entry only.
    const size_t checkAt = header(0, 0).size() + 4 + 7 + 2 + 4 + 4;
    // Reads only the low byte, which gives the whole length while the chunk is positive and
    // shorter than 256 bytes.
    const size_t chunkLen = size_t(uint8_t(bytes[checkAt]));
    // Skips the length field, the chunk and the 4-byte terminator to reach the stored check, and
    // flips its lowest bit.
    bytes[checkAt + 4 + chunkLen + 4] ^= 1;

    MemoryReader in(bytes);
    const fs::path dir = home.root() / "out";
    const ArchiveResult r = extractArchiveBlock(in, dir);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_FALSE(r.entries[0].checkOk());
    EXPECT_TRUE(r.entries[1].checkOk());
    EXPECT_EQ(lmbtest::readFile(dir / "one.txt"), "first"); // kept despite the mismatch
    EXPECT_EQ(lmbtest::readFile(dir / "big.bin"), big);
    // The reader consumed every byte, the end marker included.
    EXPECT_EQ(r.endPosition, bytes.size());

    struct stat st {};
    ASSERT_EQ(::stat((dir / "big.bin").c_str(), &st), 0);
    // The file's modification time comes from the entry's time, so converting st_mtim back must
    // give the stored value.
    EXPECT_EQ(toDosTime(st.st_mtim.tv_sec), 0x5A8C6000u);

    const uint32_t stored = r.entries[0].storedCheck, computed = r.entries[0].computedCheck;
    // Both values are printed as signed 32-bit numbers, with CR LF between the lines.
    EXPECT_EQ(crcFailedText("/x/one.txt", stored, computed),
              "CRC Failed in file /x/one.txt.\r\nStored CRC32 : " + std::to_string(int32_t(stored)) +
                  ".\r\nCurrent CRC32 : " + std::to_string(int32_t(computed)) + ".");
}

TEST(ArchiveBlock, UnsafeNamesAreSkippedAndLinksNotFollowed)
{
    lmbtest::TempHome home;
    const fs::path dir = home.root() / "emb";
    fs::create_directories(dir);
    const fs::path outside = home.root() / "victim.txt";
    home.writeFile("victim.txt", "keep");
    // A link inside the target folder points at a file outside it; extraction must replace the
    // link rather than write through it.
    fs::create_symlink(outside, dir / "link.txt");

    std::string bytes = header(0, 0);
    // Each name either leaves the folder or names a subfolder: parent references, either
    // separator, a drive prefix and an absolute path.
    for (const char* bad : {"../evil.txt", "..", "sub/evil.txt", "sub\\evil.txt", "c:evil.txt", "/etc/x"})
        bytes += entry(bad, le32(-3) + "bad", plainCrc("bad"));
    bytes += entry("link.txt", le32(-4) + "new!", plainCrc("new!"));
    bytes += entry("ok.txt", le32(-2) + "ok", plainCrc("ok"));
    bytes += le32(0);

    MemoryReader in(bytes);
    const ArchiveResult r = extractArchiveBlock(in, dir);
    ASSERT_TRUE(r.complete);
    // Six bad names, the link and ok.txt make 8 entries; the skipped ones are still read past, so
    // the block completes.
    ASSERT_EQ(r.entries.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(r.entries[i].skipped) << r.entries[i].name;
    EXPECT_FALSE(r.entries[6].skipped);
    EXPECT_EQ(lmbtest::readFile(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(lmbtest::readFile(dir / "link.txt"), "new!");
    EXPECT_EQ(lmbtest::readFile(dir / "ok.txt"), "ok");
    EXPECT_FALSE(fs::exists(home.root() / "evil.txt"));
    EXPECT_FALSE(fs::exists(dir / "sub"));
    // Only link.txt and ok.txt may be left in the folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(ArchiveBlock, DamagedBlocksStopCleanly)
{
    // A one-byte raw entry, used as the last good entry before the damage.
    const std::string good = entry("a.txt", le32(-1) + "a", plainCrc("a"));
    // A 1000-byte "zlib stream" that inflates to far more than one chunk.
    const std::string zeros(100000, '\0');
    std::vector<Bytef> bomb(compressBound(uLong(zeros.size())));
    uLongf bombSize = uLongf(bomb.size());
    // Zeros compress to a short stream whose inflated size is far above one chunk.
    compress2(bomb.data(), &bombSize, reinterpret_cast<const Bytef*>(zeros.data()), uLong(zeros.size()), 9);
    const std::string bombChunk =
        le32(int32_t(bombSize)) + std::string(bomb.begin(), bomb.begin() + bombSize);

    struct Case {
        const char* what;
        std::string bytes;
        bool headerRead;
        size_t entries;
    };
    // headerRead tells whether the title and counts were parsed, and entries counts those listed
    // before the stop. The row for a chunk above 16384 uses the most negative int32 as its length.
    const Case cases[] = {
        {"empty input", "", false, 0},
        {"title longer than the data", le32(1 << 30) + "Emb", false, 0},
        {"negative title length", le32(-5) + "Embedded Files", false, 0},
        {"truncated after one entry", header(1, 2) + good + entry("b.txt", le32(-1) + "b", 0).substr(0, 20),
         true, 1},
        {"huge name length", header(0, 1) + good + le32(0x7FFFFFFF) + "x", true, 1},
        {"negative name length", header(0, 1) + le32(-1), true, 0},
        {"name of 5000 bytes", header(0, 1) + le32(5000) + std::string(5000, 'n'), true, 0},
        {"wrong data marker",
         header(0, 1) + good + le32(1) + "b" + std::string("\x02\x02", 2) + le32(0) + "ADX" +
             std::string(1, '\0') + le32(0) + le32(0) + le32(0),
         true, 1},
        {"chunk past the end",
         header(0, 1) + le32(1) + "c" + std::string("\x02\x02", 2) + le32(0) + std::string("ADV\0", 4) +
             le32(-16000) + "short",
         true, 0},
        {"chunk above 16384",
         header(0, 1) + le32(1) + "c" + std::string("\x02\x02", 2) + le32(0) + std::string("ADV\0", 4) +
             le32(int32_t(0x80000000)),
         true, 0},
        {"inflates past 16384", header(0, 1) + entry("z", bombChunk, 0) + le32(0), true, 0},
        {"garbage zlib data", header(0, 1) + entry("g", le32(5) + "12345", 0) + le32(0), true, 0},
        {"bad integer tag", header(0, 1) + le32(1) + "c" + std::string("\x07\x02", 2), true, 0},
    };
    for (const auto& c : cases) {
        MemoryReader in(c.bytes);
        Collect sink;
        const ArchiveResult r = readArchiveBlock(in, sink);
        EXPECT_EQ(r.headerRead, c.headerRead) << c.what;
        EXPECT_FALSE(r.complete) << c.what;
        EXPECT_EQ(r.entries.size(), c.entries) << c.what;
        // The error text is only set once the header has been read.
        if (c.headerRead) {
            EXPECT_EQ(r.error, "Cannot read file") << c.what;
        }
    }
}

TEST(ArchiveBlock, VersionRecordAndWideIntegersAreRead)
{
    // Version 1 with two integers (one of them as a 64-bit tag), as other writers may store it.
    const std::string rec =
        std::string("\x02\x01", 2) + "\x04" + le32(0x00020001) + "\x13" + le32(7) + le32(0);
    // The name is followed by the version record, the untagged time 0, the marker, an empty chunk
    // list and a check of 0.
    const std::string bytes =
        header(0, 1) + le32(1) + "v" + rec + le32(0) + std::string("ADV\0", 4) + le32(0) + le32(0) + le32(0);
    MemoryReader in(bytes);
    Collect sink;
    const ArchiveResult r = readArchiveBlock(in, sink);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_TRUE(r.entries[0].hasVersion);
    // The 4-byte-tagged integer fills versionHigh, and the 64-bit one fills versionLow.
    EXPECT_EQ(r.entries[0].versionHigh, 0x00020001u);
    EXPECT_EQ(r.entries[0].versionLow, 7u);
}

TEST(ArchiveBlock, WriterReadsFilesAndReportsUnreadableOnes)
{
    lmbtest::TempHome home;
    const fs::path a = home.writeFile("src/a.txt", std::string(50000, 'a'));
    std::vector<int> percents;
    StringWriter out;
    // These inputs are read from disk, and the second path does not exist. The callback receives
    // progress percentages, which end at 100.
    writeArchiveBlock(out, {{"a.txt", a, "", 0}, {"gone.txt", home.root() / "src/gone.txt", "", 0}}, 9,
                      [&](int p) { percents.push_back(p); });
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    MemoryReader in(out.bytes());
    Collect sink;
    const ArchiveResult r = readArchiveBlock(in, sink);
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.entries.size(), 1u); // the vanished file is left out
    EXPECT_EQ(sink.files[0].second, std::string(50000, 'a'));

    // Every other failure to read an input fails the block and names the file.
    const fs::path big = home.writeFile("src/big.bin", randomBytes(3 << 20, 5));
    const struct {
        const char* what;
        fs::path file;
        platform::FileStep step;
        int nth;
        int code;
        const char* reason;
    } rows[] = {
        {"locked", a, platform::FileStep::Open, 1, EACCES, "Permission denied"},
        {"too many open files", a, platform::FileStep::Open, 1, EMFILE, "Too many open files"},
        {"first read", a, platform::FileStep::Read, 1, EIO, "Input/output error"},
        {"a read past the first megabytes", big, platform::FileStep::Read, 3, EIO, "Input/output error"},
        {"a folder", home.root() / "src", platform::FileStep::Read, 0, 0, "not a regular file"},
    };
    for (const auto& row : rows) {
        // The fault lives for one loop iteration, so each row sees only its own failure.
        lmbtest::FileFault fault(row.step, row.nth, row.code);
        StringWriter failed;
        try {
            writeArchiveBlock(failed, {{"x", row.file, "", 0}}, -1);
            ADD_FAILURE() << row.what << ": no failure";
        } catch (const ArchiveError& e) {
            // The message joins "Cannot read file", the quoted path and the reason.
            EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + row.file.string() + "\": " + row.reason)
                << row.what;
        }
    }
}

TEST(DosTime, RoundTripAndInvalidFields)
{
    const auto t = fromDosTime(0x5A8C6000);
    ASSERT_TRUE(t);
    EXPECT_EQ(toDosTime(*t), 0x5A8C6000u);
    EXPECT_EQ(toDosTime(0), 0x00210000u);  // before 1980: clamped to its first day
    EXPECT_FALSE(fromDosTime(0x00000000)); // month 0
    EXPECT_FALSE(fromDosTime(0x0021F000)); // hour 30
}

TEST(Crc32, FoldingAgreesWithTheTable)
{
    const std::string data = randomBytes(70000, 11);
    std::mt19937 rng(3);
    for (int i = 0; i < 500; ++i) {
        // Offsets under 1000 and lengths under 20000 stay inside the 70000 bytes; every third seed
        // is 0, to cover a fresh start.
        const size_t at = rng() % 1000, n = rng() % 20000;
        const uint32_t seed = i % 3 == 0 ? 0 : static_cast<uint32_t>(rng());
        const auto* p = reinterpret_cast<const Bytef*>(data.data() + at);
        ASSERT_EQ(crc32Update(seed, p, n), static_cast<uint32_t>(crc32(seed, p, uInt(n)))) << at << " " << n;
    }
}

TEST(ArchiveBlock, WriteFailuresWhileUnpackingStopTheExtraction)
{
    lmbtest::TempHome home;
    const std::string bytes =
        block({memoryFile("big.bin", randomBytes(3 << 20, 5)), memoryFile("after.txt", "x")}, 1);
    // Files may not grow past 1 MiB here: the writes of big.bin fail on the writing thread.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ keeps a write past the limit from ending the process; the write returns an
    // error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    MemoryReader in(bytes);
    const ArchiveResult r = extractArchiveBlock(in, home.root() / "out");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r.complete);
    // A write failure during extraction reports the same text as a failed read.
    EXPECT_EQ(r.error, "Cannot read file");
}

namespace {

// Files of every kind the writer meets, large enough to keep several workers busy: text that
// compresses well, noise stored raw, runs of zeros, and sizes on and around the chunk size.
std::vector<ArchiveFile> mixedFiles()
{
    std::vector<ArchiveFile> files;
    // The fixed seed keeps the text the same on every run, which the sizes and CRCs of the next
    // test depend on.
    std::mt19937 rng(42);
    std::string text;
    while (text.size() < (3u << 20))
        text += "procedure Button" + std::to_string(rng() % 1000) + "Click(Sender: TObject);\r\n";
    files.push_back(memoryFile("a.pas", text));
    files.push_back(memoryFile("b.jpg", randomBytes((2u << 20) + 17, 9)));
    // The 40 chunks of zeros compress to very little. d.txt and e.txt sit exactly on, and one byte
    // past, the chunk size, and f.txt gives an entry with no chunks.
    files.push_back(memoryFile("c.bin", std::string(kArchiveChunkSize * 40, '\0')));
    files.push_back(memoryFile("d.txt", text.substr(0, kArchiveChunkSize)));
    files.push_back(memoryFile("e.txt", text.substr(5, kArchiveChunkSize + 1)));
    files.push_back(memoryFile("f.txt", ""));
    return files;
}

} // namespace

// The bytes of a block are those the single-thread writer has always produced (with zlib 1.2.13),
// however many workers compress the chunks.
TEST(ArchiveBlock, BytesStayTheSameAtEveryLevel)
{
    const auto files = mixedFiles();
    const struct {
        int level;
        uint32_t crc;
        size_t size;
    } rows[] = {{0, 0xDB383ED3u, 5932727},
                {1, 0xCBF2FD85u, 2321532},
                {-1, 0x2DDB643Cu, 2309126},
                {9, 0x9D746419u, 2303426}};
    // The same rows must hold for 1 and 4 workers, so parallel compression has to keep both the
    // chunk order and each chunk's zlib output.
    for (const unsigned workers : {1u, 4u}) {
        setArchiveWorkers(workers);
        for (const auto& row : rows) {
            const std::string bytes = block(files, row.level);
            // The size and the CRC of the whole block are compared instead of megabytes of bytes.
            EXPECT_EQ(bytes.size(), row.size) << "level " << row.level << ", workers " << workers;
            EXPECT_EQ(plainCrc(bytes), row.crc) << "level " << row.level << ", workers " << workers;
        }
    }
    // Sets the shared count back, so later tests do not inherit the last value from this loop.
    setArchiveWorkers(0);
}

// Read on workers, a block gives what it gives read one chunk at a time: the same content, and at a
// damaged chunk the same bytes before it, the same stop and the same position.
TEST(ArchiveBlock, WorkersReadWhatOneThreadReads)
{
    const auto files = mixedFiles();
    const std::string good = block(files, 1);
    std::string damaged = good;
    // Inside the compressed text of a.pas, past the first batches: a chunk that no longer inflates.
    const size_t at = good.find("a.pas") + 150000;
    ASSERT_LT(at, good.find("b.jpg"));
    // Inverting 16 bytes leaves a chunk that no longer inflates.
    for (size_t i = 0; i < 16; ++i)
        damaged[at + i] = static_cast<char>(~damaged[at + i]);

    struct Outcome {
        std::vector<std::pair<std::string, std::string>> files;
        ArchiveResult result;
    };
    // Each read sets the worker count and sets it back to 0 before returning.
    const auto read = [](const std::string& bytes, unsigned workers) {
        setArchiveWorkers(workers);
        MemoryReader in(bytes);
        Collect sink;
        Outcome o;
        o.result = readArchiveBlock(in, sink);
        o.files = std::move(sink.files);
        setArchiveWorkers(0);
        return o;
    };
    const Outcome one = read(good, 1), many = read(good, 4);
    ASSERT_TRUE(many.result.complete);
    ASSERT_EQ(many.files.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(many.files[i].second == files[i].content) << files[i].name;
    EXPECT_EQ(many.result.endPosition, good.size());
    // levelIndex, as read from the block, must match between the two ways of reading.
    EXPECT_EQ(many.result.levelIndex, one.result.levelIndex);

    const Outcome brokenOne = read(damaged, 1), brokenMany = read(damaged, 4);
    EXPECT_FALSE(brokenMany.result.complete);
    EXPECT_EQ(brokenMany.result.error, "Cannot read file");
    // Both reads must stop at the same position and list the same entries, with only a.pas
    // delivered, up to the bad chunk, and nothing after it.
    EXPECT_EQ(brokenMany.result.endPosition, brokenOne.result.endPosition);
    EXPECT_EQ(brokenMany.result.entries.size(), brokenOne.result.entries.size());
    ASSERT_EQ(brokenMany.files.size(), 1u);
    ASSERT_EQ(brokenOne.files.size(), 1u);
    EXPECT_GT(brokenOne.files[0].second.size(), 64 * kArchiveChunkSize);
    EXPECT_TRUE(brokenMany.files[0].second == brokenOne.files[0].second);
}
