// Zip archives: IsZip and UnzipFile, read with libarchive.
//
// UnzipFile(ZipFileName, TargetDirectory, FilesToExtract) gives the number of files it wrote, or -1
// when the archive cannot be read or names a place outside the target folder (an absolute path, a
// ".." part, a link): such an archive is refused as a whole before anything is written.
// FilesToExtract is a list of names or masks separated by ';' or ',' ("*.txt;readme"), matched
// against the entry's path and its name; empty or "*.*" extracts everything.
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/runtime.h"

#include <archive.h>
#include <archive_entry.h>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

ArchivePtr openZip(const fs::path& file)
{
    ArchivePtr a(archive_read_new());
    if (!a)
        return nullptr;
    archive_read_support_format_zip(a.get());
    archive_read_support_filter_none(a.get());
    if (archive_read_open_filename(a.get(), file.c_str(), 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return a;
}

bool hasZipSignature(const fs::path& file)
{
    char head[4] = {};
    try {
        platform::File f = platform::File::openForReading(file);
        if (f.readAt(head, 4, 0) != 4)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    const std::string_view sig(head, 4);
    return sig == std::string_view("PK\x03\x04", 4) || sig == std::string_view("PK\x05\x06", 4);
}

void isZip(Runtime&, HostCall& c)
{
    const fs::path file = nativePath(c.arg(0).asString());
    if (!hasZipSignature(file)) {
        c.result = Value::boolean(false);
        return;
    }
    ArchivePtr a = openZip(file);
    archive_entry* entry = nullptr;
    const int r = a ? archive_read_next_header(a.get(), &entry) : ARCHIVE_FATAL;
    c.result = Value::boolean(r == ARCHIVE_OK || r == ARCHIVE_EOF || r == ARCHIVE_WARN);
}

// The entry's path inside the target folder, or nothing for one that would leave it.
std::optional<fs::path> safeRelative(const char* name)
{
    if (!name || !*name)
        return std::nullopt;
    std::string text(name);
    for (char& ch : text)
        if (ch == '\\')
            ch = '/';
    if (text.front() == '/' || (text.size() >= 2 && text[1] == ':'))
        return std::nullopt;
    fs::path rel;
    for (const fs::path& part : fs::path(text)) {
        const std::string p = part.string();
        if (p == "..")
            return std::nullopt;
        if (p.empty() || p == "." || p == "/")
            continue;
        rel /= part;
    }
    if (rel.empty())
        return std::nullopt;
    return rel;
}

bool wanted(const fs::path& rel, const std::vector<std::string>& masks)
{
    if (masks.empty())
        return true;
    const std::string path = rel.generic_string(), name = rel.filename().string();
    for (const std::string& m : masks)
        if (m == "*.*" || m == "*" || platform::wildcardMatch(m, path) || platform::wildcardMatch(m, name))
            return true;
    return false;
}

// Whether `p` (made of `root` and a relative path) still lies inside `root` once the links
// already on disk are followed.
bool inside(const fs::path& root, const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    const fs::path full = fs::weakly_canonical(p, ec);
    if (ec)
        return false;
    const fs::path rel = full.lexically_relative(r);
    return !rel.empty() && *rel.begin() != "..";
}

void unzipFile(Runtime&, HostCall& c)
{
    const fs::path zip = nativePath(c.arg(0).asString());
    const fs::path target = nativePath(c.arg(1).asString());
    std::vector<std::string> masks;
    {
        std::string list = c.arg(2).asString(), cur;
        for (char ch : list + ";") {
            if (ch == ';' || ch == ',') {
                while (!cur.empty() && cur.front() == ' ')
                    cur.erase(cur.begin());
                while (!cur.empty() && cur.back() == ' ')
                    cur.pop_back();
                if (!cur.empty())
                    masks.push_back(cur);
                cur.clear();
            } else {
                cur += ch == '\\' ? '/' : ch;
            }
        }
    }
    if (target.empty()) {
        c.result = Value::integer(-1);
        return;
    }
    // First pass: every entry must stay inside the target and be a file or a folder.
    {
        ArchivePtr a = openZip(zip);
        if (!a) {
            c.result = Value::integer(-1);
            return;
        }
        archive_entry* entry = nullptr;
        int r;
        while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
            const auto type = archive_entry_filetype(entry);
            if (!safeRelative(archive_entry_pathname(entry)) || (type != AE_IFREG && type != AE_IFDIR)) {
                c.result = Value::integer(-1);
                return;
            }
            archive_read_data_skip(a.get());
        }
        if (r != ARCHIVE_EOF) {
            c.result = Value::integer(-1);
            return;
        }
    }
    std::error_code ec;
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) {
        c.result = Value::integer(-1);
        return;
    }
    ArchivePtr a = openZip(zip);
    if (!a) {
        c.result = Value::integer(-1);
        return;
    }
    int written = 0;
    archive_entry* entry = nullptr;
    int r;
    std::vector<char> buffer(64 * 1024);
    while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const auto rel = safeRelative(archive_entry_pathname(entry));
        const fs::path dest = rel ? target / *rel : target;
        if (!rel || !inside(target, dest)) {
            c.result = Value::integer(-1);
            return;
        }
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            if (masks.empty())
                fs::create_directories(dest, ec);
            continue;
        }
        if (!wanted(*rel, masks)) {
            archive_read_data_skip(a.get());
            continue;
        }
        fs::create_directories(dest.parent_path(), ec);
        if (!inside(target, dest.parent_path() / "x")) {
            c.result = Value::integer(-1);
            return;
        }
        // A temporary name beside the file, renamed over it when the entry arrived whole.
        const fs::path temp = dest.parent_path() / (dest.filename().string() + ".part");
        bool ok = true;
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            ok = out.good();
            la_ssize_t n = -1;
            while (ok && (n = archive_read_data(a.get(), buffer.data(), buffer.size())) > 0)
                ok = static_cast<bool>(out.write(buffer.data(), n));
            ok = ok && n == 0 && static_cast<bool>(out.flush());
        }
        if (ok) {
            fs::rename(temp, dest, ec);
            ok = !ec;
        }
        if (!ok) {
            fs::remove(temp, ec);
            c.result = Value::integer(-1);
            return;
        }
        ++written;
    }
    c.result = Value::integer(r == ARCHIVE_EOF ? written : -1);
}

constexpr BindingRow kRows[] = {
    routine("IsZip", isZip),
    routine("UnzipFile", unzipFile),
};

} // namespace

std::span<const BindingRow> archiveBindings()
{
    return kRows;
}

} // namespace player
