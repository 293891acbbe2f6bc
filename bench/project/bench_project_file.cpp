// Saving and loading 100 MB of mixed embedded files, measured against plain single-thread zlib
// compressing and inflating the same bytes in 16 KiB chunks (in memory), medians of alternating runs
// in the same process. The archive chunks go to a worker per processor: on two cores a save at the
// default level should take at most 0.6x the zlib time and a load at most 0.7x the inflate time.
//
//   bench_project_file [MEGABYTES] [--all-levels]     (default 100 MB, the default level only)
#include "bench_common.h"
#include "project/archive_block.h"
#include "project/chunk_pool.h"
#include "project/embedded_files.h"
#include "project/project_file.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;
using namespace project;

namespace {

// Text like a script or an HTML page: words from a small vocabulary with line breaks.
std::string textBytes(size_t n, std::mt19937& rng)
{
    static const char* words[] = {"begin",
                                  "end;",
                                  "procedure",
                                  "Button1OnClick",
                                  "Sender",
                                  "TObject",
                                  "if",
                                  "then",
                                  "ShowMessage('Hello');",
                                  "<p>",
                                  "</div>",
                                  "var",
                                  "Integer",
                                  ":=",
                                  "Form1.Caption",
                                  "PlayList.Add(",
                                  "%Embedded%\\song.mp3",
                                  "'",
                                  "for",
                                  "do"};
    std::string s;
    s.reserve(n + 32);
    while (s.size() < n) {
        s += words[rng() % 20];
        s += (rng() % 9 == 0) ? "\r\n" : " ";
    }
    s.resize(n);
    return s;
}

// Already compressed media (pictures, sounds): incompressible.
std::string noiseBytes(size_t n, std::mt19937& rng)
{
    std::string s(n, '\0');
    for (size_t i = 0; i + 4 <= n; i += 4) {
        const uint32_t v = rng();
        std::memcpy(&s[i], &v, 4);
    }
    return s;
}

// Bitmaps: runs of colours with a little noise.
std::string bitmapBytes(size_t n, std::mt19937& rng)
{
    std::string s(n, '\0');
    size_t i = 0;
    while (i < n) {
        const size_t run = 16 + rng() % 400;
        const char c = static_cast<char>(rng() % 8 * 32);
        for (size_t k = 0; k < run && i < n; ++k, ++i)
            s[i] = static_cast<char>(c + (rng() % 16 == 0 ? 1 : 0));
    }
    return s;
}

std::vector<std::string> makeContent(size_t totalMb)
{
    std::mt19937 rng(20240611);
    std::vector<std::string> files;
    const size_t total = totalMb << 20;
    size_t made = 0;
    int kind = 0;
    while (made < total) {
        // Mostly files of some megabytes, with many small files in between and a few empty ones.
        size_t size = (kind % 5 == 4) ? 1 + rng() % 40000 : (1 << 20) + rng() % (4 << 20);
        if (kind % 50 == 7)
            size = 0;
        size = std::min(size, total - made);
        switch (kind % 3) {
        case 0:
            files.push_back(textBytes(size, rng));
            break;
        case 1:
            files.push_back(noiseBytes(size, rng));
            break;
        default:
            files.push_back(bitmapBytes(size, rng));
            break;
        }
        made += size;
        ++kind;
    }
    return files;
}

struct Packed {
    std::vector<std::string> chunks; // compressed chunk, or empty when it was stored
    std::vector<size_t> plainSizes;
};

void zlibCompress(const std::vector<std::string>& files, int level, Packed& packed)
{
    packed.chunks.clear();
    packed.plainSizes.clear();
    std::vector<Bytef> out(compressBound(kArchiveChunkSize));
    for (const auto& f : files) {
        for (size_t at = 0; at < f.size(); at += kArchiveChunkSize) {
            const size_t n = std::min(kArchiveChunkSize, f.size() - at);
            uLongf outLen = uLongf(out.size());
            compress2(out.data(), &outLen, reinterpret_cast<const Bytef*>(f.data() + at), uLong(n), level);
            packed.chunks.emplace_back(reinterpret_cast<const char*>(out.data()), outLen);
            packed.plainSizes.push_back(n);
        }
    }
}

void zlibInflate(const Packed& packed)
{
    std::vector<Bytef> out(kArchiveChunkSize);
    for (size_t i = 0; i < packed.chunks.size(); ++i) {
        uLongf outLen = uLongf(out.size());
        uncompress(out.data(), &outLen, reinterpret_cast<const Bytef*>(packed.chunks[i].data()),
                   uLong(packed.chunks[i].size()));
    }
}

struct Silent final : Prompter {
    std::string askPassword() override { return ""; }
    void showMessage(const std::string& text, const std::string&, MessageIcon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

Project benchProject(const fs::path& dir)
{
    Project p;
    std::string& f = p.formStream;
    f = std::string("TPF0\x05TForm\x05"
                    "Form1",
                    16);
    f += std::string("\x07"
                     "Caption\x06\x04Menu",
                     14);
    f += std::string(2, '\0');
    for (int i = 0; i < 200; ++i)
        p.lines.push_back("  Label" + std::to_string(i) + ".Caption := 'Line " + std::to_string(i) + "';");
    p.embeddedDir = dir;
    return p;
}

// The whole save: value section, both archive blocks, fsync and rename over the old file.
void saveProject(const Project& p, const fs::path& file, int index)
{
    SaveOptions o;
    o.compressionIndex = index;
    o.programVersion = "2.0";
    Progress progress;
    writeProjectFile(file, p, "begin\nend.", o, progress);
}

// The whole load: value section, then block 1 unpacked into a new embedded folder.
void loadProject(const fs::path& file, const fs::path& tmpApp)
{
    Silent prompter;
    Progress progress;
    if (!LoadProject(file, {tmpApp}, prompter, progress))
        std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    size_t mb = 100;
    bool allLevels = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--all-levels")
            allLevels = true;
        else
            mb = std::strtoul(argv[i], nullptr, 10);
    }
    const fs::path root = bench::scratchFolder("bench_project_file");
    const fs::path dir = root / "embedded";
    fs::create_directories(dir);
    const auto content = makeContent(mb);
    for (size_t i = 0; i < content.size(); ++i)
        bench::writeFile(dir / ("file" + std::to_string(i) +
                                (i % 3 == 0   ? ".txt"
                                 : i % 3 == 1 ? ".jpg"
                                              : ".bmp")),
                         content[i]);
    bench::tableHead("Saves and loads: " + std::to_string(mb) + " MB of embedded files in " +
                     std::to_string(content.size()) + " files, " + std::to_string(archiveWorkers()) +
                     " workers");
    const struct {
        const char* name;
        int index;
    } levels[] = {{"default", 2}, {"fast", 0}, {"none", 1}, {"max", 3}};
    const int runs = 5;
    const fs::path file = root / "bench.lmb";
    const Project project = benchProject(dir);
    for (const auto& l : levels) {
        if (!allLevels && l.index != 2)
            continue;
        const int level = zlibLevelFor(l.index);
        Packed packed;
        const bench::Pair save = bench::alternating(
            runs, [&] { zlibCompress(content, level, packed); },
            [&] { saveProject(project, file, l.index); });
        bench::row("save, " + std::string(l.name) + " level", save, "zlib, 1 thread",
                   l.index == 2 ? "<= 0.60" : "");
        const bench::Pair load = bench::alternating(
            runs, [&] { zlibInflate(packed); }, [&] { loadProject(file, root / "tmpapp"); },
            [&] { fs::remove_all(root / "tmpapp"); });
        bench::row("load, " + std::string(l.name) + " level (unpacked to files)", load, "inflate, 1 thread",
                   l.index == 2 ? "<= 0.70" : "");
        // The same reading with the content checked and dropped: the archive path alone, no disk writes.
        const bench::Pair read = bench::alternating(
            runs, [&] { zlibInflate(packed); }, [&] { readProjectFile(file); });
        bench::row("load, " + std::string(l.name) + " level (checked, not written)", read,
                   "inflate, 1 thread", "");
    }
    // The same save on one thread: what the workers bring.
    setArchiveWorkers(1);
    Packed packed;
    const bench::Pair single = bench::alternating(
        runs, [&] { zlibCompress(content, zlibLevelFor(2), packed); },
        [&] { saveProject(project, file, 2); });
    bench::row("save, default level, one thread", single, "zlib, 1 thread", "");
    fs::remove_all(root);
    return 0;
}
