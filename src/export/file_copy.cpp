// File copies of the export; see file_copy.h.
#include "export/file_copy.h"

#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>

namespace exporting {

namespace fs = std::filesystem;

void copyFile(const fs::path& from, const fs::path& to)
{
    platform::File in = platform::File::openForReading(from);
    // The type and size come from the already opened handle, so the file that is checked is the
    // one that gets copied.
    const platform::FileInfo info = in.info();
    if (!info.isRegular())
        platform::throwFileError("\"" + platform::pathText(from) + "\" is not a file", EISDIR);
    platform::replaceFile(to, [&](platform::File& out) {
        // Exactly info.size bytes are copied, as measured at open. The new file only replaces `to`
        // once the callback returns without throwing.
        platform::copyFileRange(in, 0, out, 0, info.size);
        out.setPermissions(info.permissions);
    });
}

void copyTree(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a top-level link to a folder is not walked as a
    // folder. A status error also falls through to copyFile.
    const auto status = fs::symlink_status(from, ec);
    if (!ec && fs::is_directory(status)) {
        fs::create_directories(to);
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(from))
            entries.push_back(entry.path());
        // Sorting makes the copy order, and so which file fails first, the same on every run.
        std::sort(entries.begin(), entries.end());
        for (const auto& entry : entries) {
            const auto kind = fs::symlink_status(entry, ec);
            // Links and entries whose status cannot be read are skipped. Other kinds, such as
            // pipes or sockets, fail both tests below and are skipped too.
            if (ec || fs::is_symlink(kind))
                continue;
            if (fs::is_directory(kind) || fs::is_regular_file(kind))
                copyTree(entry, to / entry.filename());
        }
        return;
    }
    if (to.has_parent_path())
        fs::create_directories(to.parent_path());
    copyFile(from, to);
}

bool samePath(const fs::path& a, const fs::path& b)
{
    const auto ia = platform::fileInfo(a);
    const auto ib = platform::fileInfo(b);
    // Comparing file ids matches two spellings of one file and hard links. The path comparison
    // below is used only when either file cannot be found.
    if (ia && ib)
        return ia->id == ib->id;
    std::error_code ec;
    const fs::path na = fs::weakly_canonical(fs::absolute(a, ec), ec).lexically_normal();
    const fs::path nb = fs::weakly_canonical(fs::absolute(b, ec), ec).lexically_normal();
    return na == nb;
}

fs::path resolveNoCase(const fs::path& base, const fs::path& relative)
{
    fs::path at = base;
    for (const fs::path& part : relative) {
        std::error_code ec;
        // An existing exact name, an empty part or "." is taken as is. Only a missing name costs a
        // directory scan.
        if (part.empty() || part == "." || fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(at, ec)) {
            if (platform::equalsNoCase(entry.path().filename().string(), part.string()))
                found.push_back(entry.path().filename());
        }
        // With several case variants, the smallest sorts first: "PICS" and "Pics" both match
        // "pics", and "PICS" is taken. A folder that cannot be read yields no match, so the part
        // stays as given, and every later part then stays as given too.
        std::sort(found.begin(), found.end());
        at /= found.empty() ? part : found.front();
    }
    return at;
}

std::uint64_t fileSize(const fs::path& file)
{
    const auto info = platform::fileInfo(file);
    // Folders and missing files give 0, just as unreadable ones do.
    return info && info->isRegular() ? info->size : 0;
}

} // namespace exporting
