// Files through one small handle: everything above the platform layer that reads, writes, locks or
// replaces a file does it here, so no other layer holds a descriptor, an open flag or a stat record,
// and another operating system needs only another implementation of this header
// (file_handle_posix.cpp is the one for Linux).
//
// Failures throw FileError with the system's error number, which the console tools pass on as their
// exit status, and a text that names the file.
#pragma once

#include "platform/errors.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A failed file operation. code() is the system's error number (the <cerrno> values), never 0.
class FileError : public Error {
public:
    FileError(const std::string& what, int code);
    int code() const { return m_code; }

private:
    int m_code;
};

// "<what>: <the system's text for code>"; code 0 counts as an input/output error.
[[noreturn]] void throwFileError(const std::string& what, int code);

struct FileTime {
    std::int64_t seconds = 0; // since 1970-01-01 UTC
    std::int32_t nanoseconds = 0;
    auto operator<=>(const FileTime&) const = default;
};

// What tells one file from another on the same machine, whatever names lead to it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

enum class FileKind { Regular, Folder, Other };

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    FileTime modified;
    FileId id;
    std::uint32_t permissions = 0; // the permission bits, as a replacement should keep them
    bool isRegular() const { return kind == FileKind::Regular; }
};

// Whether two looks at a path found the same file unchanged: the same file, size and modification
// time.
inline bool unchanged(const FileInfo& a, const FileInfo& b)
{
    return a.id == b.id && a.size == b.size && a.modified == b.modified;
}

// The file a path names (following symbolic links), or nothing when there is none or it cannot be
// reached.
std::optional<FileInfo> fileInfo(const std::filesystem::path& path);

enum class LockMode { Shared, Exclusive };

class File {
public:
    // An existing file, for reading. Opening never waits (a pipe without a writer opens at once).
    static File openForReading(const std::filesystem::path& path);
    // An existing file, for reading and writing in place.
    static File openForUpdate(const std::filesystem::path& path);
    // A new file; fails with EEXIST when the name is taken (by anything, a link included).
    static File createExclusive(const std::filesystem::path& path);
    // Opens the file, or creates it empty, for reading and writing (lock files). Only the user may read
    // or write a file created here.
    static File openOrCreatePrivate(const std::filesystem::path& path);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const;
    const std::filesystem::path& path() const { return m_path; }
    FileInfo info() const;

    // Sequential reading from the current position; returns how many bytes were read, 0 at the end.
    std::size_t read(void* buffer, std::size_t n);
    // Reads at `offset` until n bytes are read or the file ends; returns how many were read.
    std::size_t readAt(void* buffer, std::size_t n, std::uint64_t offset);
    // Writes all n bytes at the current position, or throws.
    void write(const void* data, std::size_t n);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    // Writes all n bytes at `offset`, or throws.
    void writeAt(const void* data, std::size_t n, std::uint64_t offset);
    void seek(std::uint64_t offset);
    void truncate(std::uint64_t size);
    void setPermissions(std::uint32_t permissions);
    // Sets the modification time (the access time becomes now).
    void setModified(FileTime time);
    // Makes what was written durable.
    void sync();
    // Starts writing a range to the disk while more is produced, so that the final sync() has little
    // left to wait for. Only a hint: errors show up at sync().
    void startWriteback(std::uint64_t offset, std::uint64_t length);

    // Advisory locks between processes; false when another holder keeps it.
    bool tryLock(LockMode mode);
    void unlock();

    // Closes and reports what closing reports (a late write error). The destructor closes silently.
    void close();

private:
    File(int fd, std::filesystem::path path) : m_fd(fd), m_path(std::move(path)) {}
    friend class Folder;
    friend class PendingFile;
    friend void copyFileRange(File&, std::uint64_t, File&, std::uint64_t, std::uint64_t);

    int m_fd = -1;
    std::filesystem::path m_path;
};

// Copies `count` bytes of `in` from `from` to `out` at `to`, inside the kernel where it can. Throws
// FileError (ENODATA when the input ends first).
void copyFileRange(File& in, std::uint64_t from, File& out, std::uint64_t to, std::uint64_t count);

// An entry of a folder listing. `kind` is that of the entry itself: a symbolic link is Other, with
// `isLink` set.
struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::Other;
    bool isLink = false;
};

// An open folder, for working on the files inside it by name: a name is taken as it stands, and a
// symbolic link at it is never followed, so nothing done through a Folder lands elsewhere.
class Folder {
public:
    // Follows symbolic links in `path` itself: the caller chose that folder.
    static Folder open(const std::filesystem::path& path);

    Folder() = default;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder `name` directly inside this one, made first when `create` is set and it is missing.
    // A symbolic link at the name fails with ELOOP.
    Folder openSubfolder(const std::string& name, bool create);
    // A file named `name` directly inside the folder, created or emptied for writing; with
    // `exclusive`, an existing name fails with EEXIST.
    File createFile(const std::string& name, bool exclusive);
    // The entry `name` itself (a link is not followed), or nothing when there is none.
    std::optional<FileInfo> entryInfo(const std::string& name) const;
    // Removes the entry `name` (a file or a link, never what a link points to). Throws FileError.
    void removeFile(const std::string& name);
    // Every entry but "." and "..", in the order the file system gives. Throws FileError when the
    // listing cannot be read to its end.
    std::vector<FolderEntry> entries() const;
    // Makes the folder's entries (new names, renames) durable.
    void sync();

    // Removes the temporaries that writers of PendingFile left behind when they were killed: files of
    // this user named "lmb-" + the five base-32 digits of their own identity + a name, that no
    // living writer holds, and empty ones of that form with other digits (a writer killed in the
    // moment between making its file and naming it after itself leaves one; an empty file loses
    // nothing). Never touches anything else; never throws.
    void removeStaleTemporaries() noexcept;

private:
    friend class PendingFile;
    int m_fd = -1;
    std::filesystem::path m_path;
};

// A new file in a folder that no one sees before it is complete. It is made without a name where
// the file system allows it (killed, it leaves nothing behind), else under a temporary name:
// "lmb-" + five base-32 digits + the final name, where the digits are drawn from the file's own
// identity (device, inode, owner), and locked by its writer for as long as it lives; so
// Folder::removeStaleTemporaries tells a stale one of ours from one being written and from anyone
// else's file that happens to be named alike.
class PendingFile {
public:
    // Throws FileError naming the final path when the file cannot be made.
    PendingFile(Folder& folder, const std::string& finalName);
    ~PendingFile(); // unpublished: whatever was made is removed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // For writing the content; its path() is the final path, so messages name the file meant.
    File& file() { return m_file; }
    // Gives the file `permissions` (by default it keeps those of a new file in this folder), flushes
    // the content to the disk, closes it and gives it the final name in one step, replacing whatever
    // had that name (a symbolic link is replaced, not followed). On failure nothing has changed at
    // the final name. The folder itself is not flushed.
    void publish(std::optional<std::uint32_t> permissions = std::nullopt);

private:
    void discard() noexcept;
    Folder& m_folder;
    std::string m_finalName;
    std::string m_tempName; // empty while the file has no name
    File m_file;
    int m_lockFd = -1; // a second descriptor of the file: holds the lock past closing m_file
    bool m_published = false;
};

// Removes a file if it is there; never throws.
void removeFileQuietly(const std::filesystem::path& path) noexcept;

// Whether the program may create files in `folder`.
bool isWritableFolder(const std::filesystem::path& folder);
// Whether `file` is a program the user may start.
bool isExecutableFile(const std::filesystem::path& file);

// The calendar time of the user's time zone.
struct LocalTime {
    int year = 0;  // 2024
    int month = 0; // 1..12
    int day = 0;   // 1..31
    int hour = 0, minute = 0, second = 0;
    int weekDay = 0; // 0 = Sunday
    int yearDay = 0; // 0 = 1 January
    bool daylightSaving = false;
    long utcOffsetSeconds = 0; // east of UTC
};
std::optional<LocalTime> localTime(std::int64_t secondsSince1970);

// Paths as text: UTF-8 on every system (a path's own bytes on Linux).
std::string pathText(const std::filesystem::path& path);
std::filesystem::path pathFromText(std::string_view utf8);

// For tests: every file operation of this header asks `fault` first and fails with the error
// number it returns (0: go on). An empty function removes the hook.
// Unnamed: asked before a file is made without a name; an error number there makes the file system
// count as one that cannot (the temporary is then named). Open is the opening of an existing file or
// folder, List the reading of a folder's entries.
enum class FileStep { Create, Write, Sync, Close, Rename, Unnamed, Open, Read, List };
void setFileFaultForTests(std::function<int(FileStep)> fault);

} // namespace platform
