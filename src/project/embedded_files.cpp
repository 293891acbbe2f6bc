// Embedded-files listing and compression levels; see embedded_files.h.
#include "project/embedded_files.h"

#include "platform/file_handle.h"
#include "platform/reg_values.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <zlib.h>

namespace project {

namespace fs = std::filesystem;

std::string lowerCaseFileName(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
            continue;
        }
        if (i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            // U+00C0..U+00DE except U+00D7 (×): C3 80..C3 9E, lower case is +0x20.
            if (c == 0xC3 && d >= 0x80 && d <= 0x9E && d != 0x97) {
                out += static_cast<char>(c);
                out += static_cast<char>(d + 0x20);
                ++i;
                continue;
            }
            // Š (C5 A0), Œ (C5 92), Ž (C5 BD) take the next code point; Ÿ (C5 B8) becomes ÿ (C3 BF).
            if (c == 0xC5 && (d == 0xA0 || d == 0x92 || d == 0xBD)) {
                out += static_cast<char>(c);
                out += static_cast<char>(d + 1);
                ++i;
                continue;
            }
            if (c == 0xC5 && d == 0xB8) {
                out += "\xC3\xBF";
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::vector<ArchiveFile> listEmbeddedFiles(const fs::path& dir)
{
    std::vector<ArchiveFile> files;
    std::vector<platform::FolderEntry> entries;
    try {
        entries = platform::Folder::open(dir).entries();
    } catch (const platform::FileError& e) {
        if (e.code() == ENOENT)
            return files;
        // A listing cut short would save a project that silently lacks files.
        throw ArchiveError(e.what());
    }
    for (const auto& e : entries) {
        const fs::path path = dir / e.name;
        if (e.isLink) {
            // A link to a file stands for that file; a link to nothing, or to a folder, is left out.
            const auto target = platform::fileInfo(path);
            if (!target || !target->isRegular())
                continue;
        } else if (e.kind != platform::FileKind::Regular) {
            continue;
        }
        ArchiveFile f;
        f.name = lowerCaseFileName(e.name);
        f.path = path;
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
        return a.name != b.name ? a.name < b.name : a.path < b.path;
    });
    // Names that differ only in letter case would land on one file when extracted: keep the first.
    files.erase(std::unique(files.begin(), files.end(),
                            [](const ArchiveFile& a, const ArchiveFile& b) { return a.name == b.name; }),
                files.end());
    return files;
}

bool isEmbeddableName(std::string_view fileName)
{
    return isSafeEntryName(lowerCaseFileName(fileName));
}

namespace {

// The files a list names: a folder stands for the regular files directly inside it.
std::vector<fs::path> expandFolders(const std::vector<fs::path>& files)
{
    std::vector<fs::path> out;
    for (const fs::path& f : files) {
        std::error_code ec;
        if (!fs::is_directory(f, ec)) {
            out.push_back(f);
            continue;
        }
        std::vector<fs::path> inside;
        for (fs::directory_iterator it(f, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (it->is_regular_file(kind))
                inside.push_back(it->path());
        }
        std::sort(inside.begin(), inside.end());
        out.insert(out.end(), inside.begin(), inside.end());
    }
    return out;
}

// The file already in `folder` that `name` would land on, or an empty path.
fs::path existingEntry(const fs::path& folder, const std::string& name, bool embedded)
{
    std::error_code ec;
    if (!embedded) {
        const fs::path same = folder / platform::pathFromText(name);
        return fs::exists(fs::symlink_status(same, ec)) ? same : fs::path();
    }
    const std::string stored = lowerCaseFileName(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (lowerCaseFileName(platform::pathText(it->path().filename())) == stored)
            return it->path();
    }
    return {};
}

} // namespace

CopyIntoResult copyFilesInto(const fs::path& folder, const std::vector<fs::path>& files,
                             const CopyIntoOptions& options)
{
    CopyIntoResult r;
    for (const fs::path& source : expandFolders(files)) {
        const std::string name = platform::pathText(source.filename());
        if (options.embedded && !isEmbeddableName(name)) {
            r.refused.push_back(name);
            continue;
        }
        const fs::path target = folder / source.filename();
        const fs::path existing = existingEntry(folder, name, options.embedded);
        std::error_code ec;
        if (!existing.empty()) {
            // Copying a file onto itself is nothing to ask about.
            if (fs::equivalent(source, existing, ec))
                continue;
            const ExistingFile answer = options.existing ? options.existing(name) : ExistingFile::Skip;
            if (answer == ExistingFile::Stop) {
                r.stopped = true;
                break;
            }
            if (answer == ExistingFile::Skip)
                continue;
        }
        try {
            fs::create_directories(folder);
            platform::copyWholeFile(source, target);
            // The same file under another letter case would leave two files for one stored name.
            if (!existing.empty() && existing.filename() != target.filename())
                platform::removeFileQuietly(existing);
            r.copied.push_back(name);
        } catch (const std::exception& e) {
            r.failed.push_back(name + ": " + e.what());
        }
    }
    return r;
}

int CompressionSetting::dialogShown()
{
    const int stored = platform::ReadRegValue("General", "EmbeddedCompression", kDefaultCompressionIndex);
    m_index = stored >= 0 && stored <= 3 ? stored : kDefaultCompressionIndex;
    return m_index;
}

void CompressionSetting::dialogHidden(int index)
{
    m_index = index >= 0 && index <= 3 ? index : kDefaultCompressionIndex;
    platform::WriteRegValue("General", "EmbeddedCompression", m_index);
}

int zlibLevelFor(int index)
{
    switch (index) {
    case 0:
        return 1;
    case 2:
        return Z_DEFAULT_COMPRESSION;
    case 3:
        return 9;
    default:
        return 0;
    }
}

const char* compressionLevelKey(int index)
{
    static const char* const keys[] = {"COMPLEVL1", "COMPLEVL2", "COMPLEVL3", "COMPLEVL4"};
    return index >= 0 && index < 4 ? keys[index] : keys[kDefaultCompressionIndex];
}

} // namespace project
