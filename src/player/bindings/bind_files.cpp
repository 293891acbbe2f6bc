// Files and folders. Paths may be written with either separator: scripts made on Windows write '\',
// which is turned into '/' before the file system sees a path, and the routines that take paths apart
// accept both. "Backslash" in a routine's name means the path separator.
#include "pascal/runtime_error.h"
#include "platform/file_handle.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"
#include "platform/unique_name.h"
#include "platform/whole_file.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"
#include "project/crc32.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace fs = std::filesystem;

namespace player {

// Every '\' becomes '/' before platform::pathFromText sees the text, so "C:\data\a.txt" arrives as
// "C:/data/a.txt". Each routine here that touches the file system goes through this.
fs::path nativePath(std::string_view text)
{
    std::string s(text);
    for (char& ch : s)
        if (ch == '\\')
            ch = '/';
    return platform::pathFromText(s);
}

namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

bool isDelimiter(char ch)
{
    // Both separators count, so a name splits the same way whichever separator a script wrote.
    return ch == '/' || ch == '\\';
}

// Index just after the last separator (or the drive colon), as the class library's path routines
// take a name apart.
std::size_t nameStart(std::string_view s)
{
    // The scan runs from the end. In "dir\sub/a.txt" it stops at 8, just after '/'. In "C:a.txt"
    // the colon at index 1 gives 2, while a colon anywhere else never splits.
    for (std::size_t i = s.size(); i > 0; --i)
        if (isDelimiter(s[i - 1]) || (s[i - 1] == ':' && i == 2))
            return i;
    // A path without a separator is all name, so the name starts at 0.
    return 0;
}

std::string driveOf(std::string_view s)
{
    // A letter followed by a colon is a drive: "C:\x" gives "C:".
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0])))
        return std::string(s.substr(0, 2));
    if (s.size() >= 2 && isDelimiter(s[0]) && isDelimiter(s[1])) {
        // \\server\share
        std::size_t i = 2;
        int parts = 0;
        while (i < s.size()) {
            // The second separator after the leading pair ends the share. "\\srv\share\x" stops at
            // 11 and gives "\\srv\share", while a string with fewer separators is returned whole.
            if (isDelimiter(s[i]) && ++parts == 2)
                break;
            ++i;
        }
        return std::string(s.substr(0, i));
    }
    if (!s.empty() && s[0] == '/')
        return platform::mountPointOf(nativePath(s));
    // A relative path has no drive, so the result is "".
    return {};
}

void fileExists(Runtime&, HostCall& c)
{
    std::error_code ec;
    // The error_code form turns a missing or unreadable path into false instead of an exception.
    c.result = Value::boolean(fs::is_regular_file(nativePath(str(c, 0)), ec));
}
void dirExists(Runtime&, HostCall& c)
{
    std::error_code ec;
    c.result = Value::boolean(fs::is_directory(nativePath(str(c, 0)), ec));
}
void fileOrDirExists(Runtime&, HostCall& c)
{
    std::error_code ec;
    // Any kind of entry counts here, whether a file, a folder or something else.
    c.result = Value::boolean(fs::exists(nativePath(str(c, 0)), ec));
}
void extractFileDir(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    std::size_t n = nameStart(s);
    // The separator before the name is dropped unless it belongs to a root. "C:\a\b.txt" gives
    // "C:\a", "C:\b.txt" keeps "C:\", and "/b.txt" keeps "/".
    if (n > 1 && isDelimiter(s[n - 1]) && s[n - 2] != ':' && !isDelimiter(s[n - 2]))
        --n;
    c.result = Value::string(s.substr(0, n));
}
void extractFileDrive(Runtime&, HostCall& c)
{
    c.result = Value::string(driveOf(str(c, 0)));
}
void extractFileExt(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    const std::size_t dot = s.rfind('.');
    // Only a dot inside the name part counts, so "v1.2\readme" has no extension. The dot is kept,
    // as in ".txt".
    c.result = Value::string(dot != std::string::npos && dot >= nameStart(s) ? s.substr(dot) : std::string());
}
void extractFileName(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    // A path ending in a separator, such as "dir/", gives "".
    c.result = Value::string(s.substr(nameStart(s)));
}
void changeFileExt(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    const std::size_t dot = s.rfind('.');
    // The old extension is cut off and the new one appended as given, so "a.txt" with ".bak" gives
    // "a.bak". The new extension must bring its own dot.
    if (dot != std::string::npos && dot >= nameStart(s))
        s.resize(dot);
    c.result = Value::string(s + str(c, 1));
}
void forceDirectories(Runtime&, HostCall& c)
{
    const fs::path p = nativePath(str(c, 0));
    // An empty path raises a runtime error instead of giving false.
    if (p.empty())
        throw RuntimeError("Unable to create directory");
    std::error_code ec;
    fs::create_directories(p, ec);
    // The result checks that the folder exists afterwards, so a folder that already existed also
    // gives true.
    c.result = Value::boolean(fs::is_directory(p, ec));
}
void removeDir(Runtime&, HostCall& c)
{
    std::error_code ec;
    const fs::path p = nativePath(str(c, 0));
    // fs::remove deletes only an empty folder, so a folder with content gives false.
    c.result = Value::boolean(fs::is_directory(p, ec) && fs::remove(p, ec) && !ec);
}
void identity(Runtime&, HostCall& c)
{
    // GetShortName maps here and returns the path unchanged.
    c.result = c.arg(0);
}
void addBackslash(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // A '/' is added only when neither separator ends the text, and an empty string stays empty.
    if (!s.empty() && !isDelimiter(s.back()))
        s += '/';
    c.result = Value::string(s);
}
void removeBackslash(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // Every trailing separator goes, so "/" becomes "".
    while (!s.empty() && isDelimiter(s.back()))
        s.pop_back();
    c.result = Value::string(s);
}
void removeBackslashUnlessRoot(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // At least one character is kept, and "C:\" stays whole. "/" stays "/", while "a//" becomes
    // "a".
    while (s.size() > 1 && isDelimiter(s.back()) && !(s.size() == 3 && s[1] == ':'))
        s.pop_back();
    c.result = Value::string(s);
}
void dirIsEmpty(Runtime&, HostCall& c)
{
    std::error_code ec;
    fs::directory_iterator it(nativePath(str(c, 0)), ec);
    // False both when the folder holds an entry and when it cannot be opened.
    c.result = Value::boolean(!ec && it == fs::directory_iterator());
}
void extractPureFilename(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    s = s.substr(nameStart(s));
    // The dot is searched in the name alone, and only the last extension is dropped. "a.tar.gz"
    // gives "a.tar", and ".bashrc" gives "".
    const std::size_t dot = s.rfind('.');
    c.result = Value::string(dot == std::string::npos ? s : s.substr(0, dot));
}
void extractFileExtension(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    const std::size_t dot = s.rfind('.');
    // The extension comes without its dot: "a.txt" gives "txt".
    c.result =
        Value::string(dot != std::string::npos && dot >= nameStart(s) ? s.substr(dot + 1) : std::string());
}
void getFileSize(Runtime&, HostCall& c)
{
    std::error_code ec;
    const auto size = fs::file_size(nativePath(str(c, 0)), ec);
    // A missing file gives -1, and sizes above INT32_MAX are capped at 2147483647.
    c.result = Value::integer(ec ? -1 : static_cast<std::int64_t>(std::min<std::uintmax_t>(size, INT32_MAX)));
}

bool matches(const std::string& name, const std::string& mask)
{
    // Empty, "*" and "*.*" accept every name without a wildcard test, so a name without a dot also
    // passes "*.*".
    if (mask.empty() || mask == "*" || mask == "*.*")
        return true;
    // The class library's masks compare without regard to case, like its file system.
    return platform::wildcardMatch(mask, name);
}

void listFilesRecursive(Runtime& rt, HostCall& c)
{
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    const fs::path root = nativePath(str(c, 0));
    const std::string mask = str(c, 1);
    const bool showPath = c.arg(2).asBool();
    std::error_code ec;
    // Folders that deny permission are skipped. Any other error ends the walk, keeping what was
    // found. Only regular files are listed, in iteration order.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && matches(it->path().filename().string(), mask))
            list->add(showPath ? it->path().string() : it->path().filename().string());
    }
}
// ListFiles(Path, Mask, var List, ShowPath): the files directly in Path.
void listFiles(Runtime& rt, HostCall& c)
{
    auto* list = c.var(2).objectAs<StringsObject>();
    // A strings object already in the var is refilled. Otherwise a new list is made and stored in
    // the var.
    if (!list) {
        list = new StringListObject(&rt);
        c.var(2) = Value::object(list);
    }
    const std::string mask = str(c, 1);
    const bool showPath = c.arg(3).asBool();
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(nativePath(str(c, 0)), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && matches(it->path().filename().string(), mask))
            names.push_back(showPath ? it->path().string() : it->path().filename().string());
    // Names are sorted by byte value, so uppercase comes before lowercase, and the sorted names
    // replace the list's content.
    std::sort(names.begin(), names.end());
    list->setLines(std::move(names));
}

// CopyFilesAndOrDirs(From, To, Title, Window, YesToAll) and DeleteFilesAndOrDirs: the shell's file
// operations without their windows; From may name several items separated by ';'. 0 when all went.
std::vector<fs::path> itemsOf(const std::string& list)
{
    std::vector<fs::path> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i)
        if (i == list.size() || list[i] == ';' || list[i] == '\0') {
            if (i > start)
                out.push_back(nativePath(list.substr(start, i - start)));
            start = i + 1;
        }
    return out;
}

void copyFilesAndOrDirs(Runtime&, HostCall& c)
{
    const fs::path to = nativePath(str(c, 1));
    std::error_code ec;
    int failures = 0;
    for (const fs::path& from : itemsOf(str(c, 0))) {
        // When To is an existing folder, each item goes inside it under its own name. Otherwise
        // the item is copied onto To itself.
        const fs::path target = fs::is_directory(to, ec) ? to / from.filename() : to;
        fs::copy(from, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        // Each failed item adds one, so 0 means every item was copied.
        if (ec)
            ++failures;
    }
    c.result = Value::integer(failures);
}

void deleteFilesAndOrDirs(Runtime&, HostCall& c)
{
    int failures = 0;
    for (const fs::path& p : itemsOf(str(c, 0))) {
        std::error_code ec;
        // An empty path, a root such as "/" and a missing entry each count as a failure without
        // deleting anything. symlink_status lets a link whose target is gone still count as
        // present.
        if (p.empty() || p == p.root_path() || !fs::exists(fs::symlink_status(p, ec))) {
            ++failures;
            continue;
        }
        fs::remove_all(p, ec);
        if (ec)
            ++failures;
    }
    c.result = Value::integer(failures);
}

void listFolders(Runtime& rt, HostCall& c)
{
    auto* list = new StringListObject(&rt);
    c.result = Value::object(list);
    const bool showPath = c.arg(1).asBool();
    std::error_code ec;
    // Only folders directly inside the path are listed, in iteration order and unsorted.
    for (fs::directory_iterator it(nativePath(str(c, 0)), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            list->add(showPath ? it->path().string() : it->path().filename().string());
}
// PatchFile(filename; data: array of byte; offset, count): writes `count` bytes of data at offset.
void patchFile(Runtime&, HostCall& c)
{
    const Value& data = c.arg(1);
    const std::int64_t offset = c.arg(2).asInt(), count = c.arg(3).asInt();
    // Every check happens before the file is opened, so bad arguments never touch the file.
    if (offset < 0 || count < 0 || static_cast<std::size_t>(count) > data.length())
        throw RuntimeError("Invalid argument to PatchFile");
    std::string bytes;
    for (std::int64_t i = 0; i < count; ++i)
        bytes += static_cast<char>(data.element(static_cast<std::size_t>(i)).asInt());
    try {
        platform::File f = platform::File::openForUpdate(nativePath(str(c, 0)));
        f.writeAt(bytes.data(), bytes.size(), static_cast<std::uint64_t>(offset));
    } catch (const std::exception&) {
        throw RuntimeError("Cannot open file \"" + str(c, 0) + "\"");
    }
}
void readStringFromFile(Runtime&, HostCall& c)
{
    const auto bytes = platform::readWholeFile(nativePath(str(c, 0)), kMaxFileBytes);
    // An unreadable file raises an error instead of giving an empty string.
    if (!bytes)
        throw RuntimeError("Cannot open file \"" + str(c, 0) + "\"");
    c.result = Value::string(*bytes);
}
void saveStringToFile(Runtime&, HostCall& c)
{
    const fs::path file = nativePath(str(c, 0));
    std::string bytes = str(c, 1);
    // In append mode, an existing file is read and the new text added after it, and then the whole
    // is written. A file that exists but cannot be read gives false before any write.
    if (c.arg(2).asBool()) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            const auto old = platform::readWholeFile(file, kMaxFileBytes);
            if (!old) {
                c.result = Value::boolean(false);
                return;
            }
            bytes = *old + bytes;
        }
    }
    c.result = Value::boolean(platform::writeFileAtomically(file, bytes));
}
std::uint32_t fileCrc(const std::string& name)
{
    const auto bytes = platform::readWholeFile(nativePath(name), kMaxFileBytes);
    if (!bytes)
        throw RuntimeError("Cannot open file \"" + name + "\"");
    // The CRC starts from 0 and covers the whole file.
    return project::crc32Update(0, bytes->data(), bytes->size());
}
void crcInt(Runtime&, HostCall& c)
{
    // The value is read as signed 32-bit, so a CRC above 0x7FFFFFFF comes out negative.
    c.result = Value::integer(static_cast<std::int32_t>(fileCrc(str(c, 0))));
}
void crcHex(Runtime&, HostCall& c)
{
    char buf[16];
    // Eight uppercase hex digits with leading zeros.
    std::snprintf(buf, sizeof buf, "%08X", fileCrc(str(c, 0)));
    c.result = Value::string(buf);
}
void delayDeleteFile(Runtime&, HostCall& c)
{
    const fs::path p = nativePath(str(c, 0));
    // The number of tries is clamped to 1..100, with 250 ms between them, so the wait is at most
    // about 25 seconds.
    const std::int64_t tries = std::clamp<std::int64_t>(c.arg(1).asInt(), 1, 100);
    for (std::int64_t i = 0; i < tries; ++i) {
        std::error_code ec;
        // The loop stops as soon as the file is gone, whether removed now or already missing.
        // Nothing tells the script whether the file was removed.
        if (fs::remove(p, ec) || !fs::exists(p, ec))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}
void generateUniqueName(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::MakeUniqueName(nativePath(str(c, 0)), str(c, 1)).string());
}
// The class library's attribute bits: faReadOnly 1, faHidden 2, faSysFile 4, faDirectory 16,
// faArchive 32. Hidden is a name starting with a dot; a regular file counts as archive.
void hasAttr(Runtime&, HostCall& c)
{
    const fs::path p = nativePath(str(c, 0));
    const std::int64_t attr = c.arg(1).asInt();
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
        c.result = Value::boolean(false);
        return;
    }
    std::int64_t have = 0;
    // A file or folder counts as read-only when its owner lacks write permission.
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none)
        have |= 1;
    if (p.filename().string().starts_with("."))
        have |= 2;
    if (fs::is_directory(st))
        have |= 16;
    if (fs::is_regular_file(st))
        have |= 32;
    // True when any requested bit is present, so attr 1|16 on a writable folder gives true.
    c.result = Value::boolean((have & attr) != 0);
}
// FileAttrib(Filename, Archive, Hidden, ReadOnly, System): only read-only means something here.
void fileAttrib(Runtime&, HostCall& c)
{
    const fs::path p = nativePath(str(c, 0));
    std::error_code ec;
    if (!fs::exists(p, ec)) {
        c.result = Value::boolean(false);
        return;
    }
    const bool readOnly = c.arg(3).asBool();
    // Only ReadOnly (argument 3) is used: it removes or adds the owner's write permission.
    fs::permissions(p, fs::perms::owner_write, readOnly ? fs::perm_options::remove : fs::perm_options::add,
                    ec);
    c.result = Value::boolean(!ec);
}
void extractDriveLetter(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    // Only the "X:" form has a letter, so a path starting with '/' gives '\0'.
    c.result = Value::character(s.size() >= 2 && s[1] == ':' ? s[0] : '\0');
}
template <bool Free> void diskSpace(Runtime&, HostCall& c)
{
    std::error_code ec;
    const fs::space_info info = fs::space(nativePath(str(c, 0)), ec);
    if (!ec)
        c.var(1) = Value::integer(static_cast<std::int64_t>(Free ? info.available : info.capacity));
    c.result = Value::boolean(!ec);
}

// Several names share a handler, such as FileExists with NewFileExists, and ExtractFileDrive with
// ExtractDriveFromPath.
constexpr BindingRow kRows[] = {
    routine("FileExists", fileExists),
    routine("NewFileExists", fileExists),
    routine("DirExists", dirExists),
    routine("FileOrDirExists", fileOrDirExists),
    routine("ExtractFileDir", extractFileDir),
    routine("ExtractFileDrive", extractFileDrive),
    routine("ExtractDriveFromPath", extractFileDrive),
    routine("ExtractFileExt", extractFileExt),
    routine("ExtractFileName", extractFileName),
    routine("ChangeFileExt", changeFileExt),
    routine("ForceDirectories", forceDirectories),
    routine("RemoveDir", removeDir),
    routine("GetShortName", identity),
    routine("AddBackslash", addBackslash),
    routine("RemoveBackslash", removeBackslash),
    routine("RemoveBackslashUnlessRoot", removeBackslashUnlessRoot),
    routine("DirIsEmpty", dirIsEmpty),
    routine("ExtractPureFilename", extractPureFilename),
    routine("ExtractFileExtension", extractFileExtension),
    routine("GetFileSize", getFileSize),
    routine("ListFilesRecursive", listFilesRecursive),
    routine("ListFolders", listFolders),
    routine("ListFiles", listFiles),
    routine("CopyFilesAndOrDirs", copyFilesAndOrDirs),
    routine("DeleteFilesAndOrDirs", deleteFilesAndOrDirs),
    routine("PatchFile", patchFile),
    routine("ReadStringFromFile", readStringFromFile),
    routine("SaveStringToFile", saveStringToFile),
    routine("GetFileCRC32Int", crcInt),
    routine("GetFileCRC32Hex", crcHex),
    routine("DelayDeleteFile", delayDeleteFile),
    routine("GenerateUniqueName", generateUniqueName),
    routine("HasAttr", hasAttr),
    routine("FileAttrib", fileAttrib),
    routine("ExtractDriveLetter", extractDriveLetter),
    routine("GetTotalFreeSpace", diskSpace<true>),
    routine("GetTotalSpace", diskSpace<false>),
};

} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const BindingRow> fileBindings()
{
    return kRows;
}

} // namespace player
