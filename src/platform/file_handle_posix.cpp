// The file handle on POSIX systems (Linux); see file_handle.h.
#include "platform/file_handle.h"
#include "platform/unique_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Guards g_fault, because tests may install or clear the hook while other threads run file
// operations.
std::mutex g_faultMutex;
std::function<int(FileStep)> g_fault;

// The error number a test asked for at this step, else 0.
int injected(FileStep step)
{
    // The hook runs under the mutex. If it called setFileFaultForTests or a hooked operation
    // itself, the non-recursive mutex would deadlock.
    std::lock_guard lock(g_faultMutex);
    return g_fault ? g_fault(step) : 0;
}

std::string quoted(const fs::path& p)
{
    std::string q = p.string();
    q.insert(q.begin(), '"');
    q.push_back('"');
    return q;
}

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    return FileKind::Other;
}

FileInfo infoOf(const struct stat& st)
{
    FileInfo info;
    info.kind = kindOf(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modified = {static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
    info.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits, which is
    // the form setPermissions and fchmod take.
    info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    return info;
}

// Retries only on EINTR; any other failure returns -1 and leaves errno for the caller. O_CLOEXEC
// is added to every open, so programs started later inherit none of these descriptors.
int openPath(const fs::path& path, int flags, mode_t mode = 0)
{
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

} // namespace

FileError::FileError(const std::string& what, int code) : Error(what), m_code(code)
{}

void throwFileError(const std::string& what, int code)
{
    // A code of 0 would give a FileError whose code() is 0, so EIO is used instead, for example
    // when a write returned 0.
    if (code == 0)
        code = EIO;
    throw FileError(what + ": " + std::strerror(code), code);
}

std::optional<FileInfo> fileInfo(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return infoOf(st);
}

// ---- File ------------------------------------------------------------------------------------

File File::openForReading(const fs::path& path)
{
    if (const int code = injected(FileStep::Open))
        throwFileError("cannot open " + quoted(path), code);
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer. The fcntl that follows
    // clears the status flags again, so later reads block as usual.
    const int fd = openPath(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    // Reads of a regular file never block anyway; a pipe is refused by the callers' checks.
    ::fcntl(fd, F_SETFL, 0);
    return File(fd, path);
}

File File::openForUpdate(const fs::path& path)
{
    if (const int code = injected(FileStep::Open))
        throwFileError("cannot open " + quoted(path), code);
    const int fd = openPath(path, O_RDWR);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    return File(fd, path);
}

File File::createExclusive(const fs::path& path)
{
    if (const int code = injected(FileStep::Create))
        throwFileError("cannot create " + quoted(path), code);
    // The 0666 mode is filtered by the umask. O_EXCL with O_CREAT also fails on a dangling
    // symbolic link, which is how a link counts as taking the name.
    const int fd = openPath(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        throwFileError("cannot create " + quoted(path), errno);
    return File(fd, path);
}

File File::openOrCreatePrivate(const fs::path& path)
{
    // Mode 0600 applies only when the file is created; an existing file keeps its own permissions.
    const int fd = openPath(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    return File(fd, path);
}

// The moved-from File keeps no descriptor, so only one destructor ever closes it.
File::File(File&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept
{
    // A self-move changes nothing. Otherwise the old descriptor is closed silently, as in the
    // destructor.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool File::isOpen() const
{
    return m_fd >= 0;
}

FileInfo File::info() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throwFileError("cannot read " + quoted(m_path), errno);
    return infoOf(st);
}

// A short count is normal for pipes and terminals; only 0 means the end. EINTR restarts the call.
std::size_t File::read(void* buffer, std::size_t n)
{
    if (const int code = injected(FileStep::Read))
        throwFileError("cannot read " + quoted(m_path), code);
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, n);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throwFileError("cannot read " + quoted(m_path), errno);
    }
}

// pread leaves the file position untouched, so readAt can be mixed with read(). The loop goes on
// past short reads and stops early only at end of file: asking for 100 bytes at offset 950 of a
// 1000-byte file returns 50.
std::size_t File::readAt(void* buffer, std::size_t n, std::uint64_t offset)
{
    if (const int code = injected(FileStep::Read))
        throwFileError("cannot read " + quoted(m_path), code);
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwFileError("cannot read " + quoted(m_path), errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void File::write(const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    // The hook is asked before each system call, so a test can fail a write partway, after some
    // bytes went out.
    while (n > 0) {
        if (const int code = injected(FileStep::Write))
            throwFileError("cannot write " + quoted(m_path), code);
        const ssize_t put = ::write(m_fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        // A return of 0 with bytes still left would loop forever, so it becomes EIO.
        if (put <= 0)
            throwFileError("cannot write " + quoted(m_path), put < 0 ? errno : EIO);
        p += put;
        n -= static_cast<std::size_t>(put);
    }
}

void File::writeAt(const void* data, std::size_t n, std::uint64_t offset)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        if (const int code = injected(FileStep::Write))
            throwFileError("cannot write " + quoted(m_path), code);
        // The offset moves forward with each partial write, so a retry continues where the last
        // write stopped, without a seek.
        const ssize_t put = ::pwrite(m_fd, p, n, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throwFileError("cannot write " + quoted(m_path), put < 0 ? errno : EIO);
        p += put;
        offset += static_cast<std::uint64_t>(put);
        n -= static_cast<std::size_t>(put);
    }
}

void File::seek(std::uint64_t offset)
{
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        throwFileError("cannot read " + quoted(m_path), errno);
}

void File::truncate(std::uint64_t size)
{
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        throwFileError("cannot write " + quoted(m_path), errno);
}

void File::setPermissions(std::uint32_t permissions)
{
    if (::fchmod(m_fd, static_cast<mode_t>(permissions & 07777)) != 0)
        throwFileError("cannot change the permissions of " + quoted(m_path), errno);
}

void File::setModified(FileTime time)
{
    // The first timespec is the access time, set to now by UTIME_NOW; the second is the
    // modification time given.
    const struct timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(time.seconds), time.nanoseconds}};
    if (::futimens(m_fd, times) != 0)
        throwFileError("cannot change the time of " + quoted(m_path), errno);
}

void File::sync()
{
    if (const int code = injected(FileStep::Sync))
        throwFileError("cannot write " + quoted(m_path), code);
    if (::fsync(m_fd) != 0)
        throwFileError("cannot write " + quoted(m_path), errno);
}

void File::startWriteback(std::uint64_t offset, std::uint64_t length)
{
    // Asynchronous: only queues the pages.
    ::sync_file_range(m_fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

// flock locks belong to the open file description, so a descriptor duplicated from this one shares
// the lock. LOCK_NB turns a lock held elsewhere into EWOULDBLOCK, and so into false.
bool File::tryLock(LockMode mode)
{
    for (;;) {
        if (::flock(m_fd, (mode == LockMode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            throwFileError("cannot lock " + quoted(m_path), errno);
    }
}

void File::unlock()
{
    ::flock(m_fd, LOCK_UN);
}

// The descriptor is forgotten before close runs, so even when this throws, the File counts as
// closed and is not closed twice. The hook's code is thrown only after the real close, so an
// injected failure still releases the descriptor.
void File::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd < 0)
        return;
    const int code = injected(FileStep::Close);
    if (::close(fd) != 0 && errno != EINTR)
        throwFileError("cannot write " + quoted(m_path), errno);
    if (code)
        throwFileError("cannot write " + quoted(m_path), code);
}

namespace {

// Ordered from the most direct way to the most general; a RangeCopier only ever moves down this
// list.
enum class CopyWay { InPlace, ThroughPipe, Buffer };

// The kernel copies a range in one of two ways: copy_file_range, at its best when both offsets
// share their place within a page (then whole pages move), and splicing through a pipe, which
// copes far better with offsets that do not (a project appended to a runtime of any size). Where
// the file system allows neither, a buffer does it.
class RangeCopier {
public:
    // Offsets with the same remainder modulo the page size start with copy_file_range; all others
    // go straight to splicing.
    RangeCopier(int in, int out, bool sameAlignment)
        : m_in(in), m_out(out), m_way(sameAlignment ? CopyWay::InPlace : CopyWay::ThroughPipe)
    {}
    ~RangeCopier()
    {
        for (const int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }
    RangeCopier(const RangeCopier&) = delete;
    RangeCopier& operator=(const RangeCopier&) = delete;

    // Copies at most `n` bytes; the number copied (0: the input ended), or -1 with errno.
    ssize_t step(std::uint64_t from, std::uint64_t to, std::size_t n)
    {
        // When the error is one that marks the way as unsupported, the way is lowered and the same
        // step is retried with the next way. Any other error, or any count including 0, is
        // returned as it is.
        if (m_way == CopyWay::InPlace) {
            loff_t inOff = static_cast<loff_t>(from), outOff = static_cast<loff_t>(to);
            const ssize_t got = ::copy_file_range(m_in, &inOff, m_out, &outOff, n, 0);
            if (got >= 0 || !unsupported(errno))
                return got;
            m_way = CopyWay::ThroughPipe;
        }
        if (m_way == CopyWay::ThroughPipe) {
            const ssize_t got = throughPipe(from, to, n);
            if (got >= 0 || !unsupported(errno))
                return got;
            m_way = CopyWay::Buffer;
        }
        // The 1 MiB buffer is allocated only when the buffer way is first needed, and it is then
        // kept for later steps.
        if (!m_buffer)
            m_buffer.reset(new unsigned char[kBufferBytes]);
        const ssize_t got =
            ::pread(m_in, m_buffer.get(), std::min(n, kBufferBytes), static_cast<off_t>(from));
        // 0 (end of input) and -1 with pread's errno both go to the caller unchanged;
        // copyFileRange retries on EINTR.
        if (got <= 0)
            return got;
        // Every byte read is written before returning, because the caller moves both offsets
        // forward by the returned count.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(m_out, m_buffer.get() + done, static_cast<std::size_t>(got - done),
                                         static_cast<off_t>(to + static_cast<std::uint64_t>(done)));
            if (put < 0 && errno == EINTR)
                continue;
            if (put == 0)
                errno = EIO;
            if (put <= 0)
                return -1;
            done += put;
        }
        return got;
    }

private:
    static constexpr std::size_t kBufferBytes = 1 << 20;

    // The error numbers taken to mean that a way cannot work for these two files, as opposed to a
    // real input or output failure.
    static bool unsupported(int code)
    {
        return code == EXDEV || code == ENOSYS || code == EINVAL || code == EOPNOTSUPP || code == EPERM;
    }

    ssize_t throughPipe(std::uint64_t from, std::uint64_t to, std::size_t n)
    {
        // The pipe is made on first use and kept for the following steps.
        if (m_pipe[0] < 0) {
            if (::pipe2(m_pipe, O_CLOEXEC) != 0)
                return -1;
            // A large pipe moves the pages in few calls; the default size where that is refused.
            const int size = ::fcntl(m_pipe[1], F_SETPIPE_SZ, 1 << 20);
            // F_SETPIPE_SZ returns the size actually granted. When it fails, 65536 bytes is
            // assumed, the usual capacity of a Linux pipe.
            m_pipeBytes = size > 0 ? static_cast<std::size_t>(size) : 65536;
        }
        loff_t inOff = static_cast<loff_t>(from);
        // Each step moves at most one pipeful in, so the loop below can always drain it
        // completely.
        const ssize_t got =
            ::splice(m_in, &inOff, m_pipe[1], nullptr, std::min(n, m_pipeBytes), SPLICE_F_MORE);
        if (got <= 0)
            return got;
        loff_t outOff = static_cast<loff_t>(to);
        // Drains exactly what went in; outOff moves forward through the pointer the kernel
        // updates.
        for (ssize_t left = got; left > 0;) {
            const ssize_t put =
                ::splice(m_pipe[0], nullptr, m_out, &outOff, static_cast<std::size_t>(left), SPLICE_F_MORE);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // What is left in the pipe is lost with it: the copy has failed either way.
                ::close(m_pipe[0]);
                ::close(m_pipe[1]);
                m_pipe[0] = m_pipe[1] = -1;
                if (put == 0)
                    errno = EIO;
                return -1;
            }
            left -= put;
        }
        return got;
    }

    int m_in;
    int m_out;
    CopyWay m_way;
    int m_pipe[2] = {-1, -1};
    std::size_t m_pipeBytes = 0;
    std::unique_ptr<unsigned char[]> m_buffer;
};

} // namespace

// Worked example: from 4100 and to 4 both leave 4 modulo 4096, so copy_file_range is tried first;
// from 0 to 100 would splice instead.
void copyFileRange(File& in, std::uint64_t from, File& out, std::uint64_t to, std::uint64_t count)
{
    // Steps of a few megabytes, each handed to the disk as soon as it is copied: the disk writes
    // while the next step is copied, and a final flush has little left to wait for.
    constexpr std::uint64_t kStep = 8 << 20;
    constexpr std::uint64_t kPage = 4096;
    const std::string what = "cannot copy " + quoted(in.path()) + " to " + quoted(out.path());
    RangeCopier copier(in.m_fd, out.m_fd, from % kPage == to % kPage);
    std::uint64_t writtenFrom = to;
    while (count > 0) {
        if (const int code = injected(FileStep::Write))
            throwFileError(what, code);
        // Each call asks for at most 8 MiB. The copier may move less, and the loop simply
        // continues from the new offsets.
        const ssize_t n = copier.step(from, to, static_cast<std::size_t>(std::min(count, kStep)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwFileError(what, errno);
        if (n == 0)
            throwFileError(what, ENODATA);
        from += static_cast<std::uint64_t>(n);
        to += static_cast<std::uint64_t>(n);
        count -= static_cast<std::uint64_t>(n);
        // Writeback starts once at least 8 MiB have gathered since the last start, for example
        // after two 4 MiB steps. A remainder below 8 MiB is left to the caller's sync().
        if (to - writtenFrom >= kStep) {
            out.startWriteback(writtenFrom, to - writtenFrom);
            writtenFrom = to;
        }
    }
}

// ---- Folder ----------------------------------------------------------------------------------

Folder Folder::open(const fs::path& path)
{
    if (const int code = injected(FileStep::Open))
        throwFileError("cannot open " + quoted(path), code);
    Folder f;
    // A plain open, so symbolic links anywhere in path are followed; only names used through the
    // Folder are guarded.
    f.m_fd = openPath(path, O_RDONLY | O_DIRECTORY);
    if (f.m_fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    f.m_path = path;
    return f;
}

Folder::Folder(Folder&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder Folder::openSubfolder(const std::string& name, bool create)
{
    const fs::path full = m_path / name;
    // An entry that already exists at the name (EEXIST) is accepted. The openat below then checks
    // that it is a folder and not a link.
    if (create && ::mkdirat(m_fd, name.c_str(), 0777) != 0 && errno != EEXIST)
        throwFileError("cannot create " + quoted(full), errno);
    Folder f;
    // With O_NOFOLLOW, openat fails when the name itself is a link, even a link to a folder.
    do
        f.m_fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (f.m_fd < 0 && errno == EINTR);
    // Whatever error openat gave, the entry is looked at without following it, so a link at the
    // name is always reported as ELOOP.
    if (f.m_fd < 0) {
        int code = errno;
        struct stat st {};
        if (::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            code = ELOOP;
        throwFileError(code == ELOOP ? "will not follow the symbolic link " + quoted(full)
                                     : "cannot open " + quoted(full),
                       code);
    }
    f.m_path = full;
    return f;
}

File Folder::createFile(const std::string& name, bool exclusive)
{
    const fs::path full = m_path / name;
    if (const int code = injected(FileStep::Create))
        throwFileError("cannot create " + quoted(full), code);
    // O_TRUNC empties an existing file, and O_NOFOLLOW refuses a link at the name, so writing
    // never reaches a link's target.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : 0);
    int fd;
    do
        fd = ::openat(m_fd, name.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throwFileError("cannot create " + quoted(full), errno);
    return File(fd, full);
}

std::optional<FileInfo> Folder::entryInfo(const std::string& name) const
{
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target.
    if (::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return infoOf(st);
}

void Folder::removeFile(const std::string& name)
{
    // Flags of 0 remove only entries that are not folders; a folder at the name fails and throws.
    if (::unlinkat(m_fd, name.c_str(), 0) != 0)
        throwFileError("cannot remove " + quoted(m_path / name), errno);
}

std::vector<FolderEntry> Folder::entries() const
{
    const std::string what = "cannot read the folder " + quoted(m_path);
    if (const int code = injected(FileStep::List))
        throwFileError(what, code);
    // The listing gets a descriptor of its own: reading moves its position, and closedir closes it.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwFileError(what, errno);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int code = errno;
        ::close(fd);
        throwFileError(what, code);
    }
    std::vector<FolderEntry> out;
    for (;;) {
        // errno is cleared before each readdir because a null result means either the end of the
        // listing or a failure; only errno tells the two apart.
        errno = 0;
        const struct dirent* d = ::readdir(dir);
        if (!d) {
            const int code = errno;
            ::closedir(dir);
            if (code != 0)
                throwFileError(what, code);
            return out;
        }
        const std::string_view name(d->d_name);
        if (name == "." || name == "..")
            continue;
        FolderEntry e;
        e.name = name;
        unsigned char type = d->d_type;
        // Some file systems leave d_type unknown. The entry is then looked at without following a
        // link; if that fails too, the entry counts as Other.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(m_fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISREG(st.st_mode)   ? DT_REG
                       : S_ISDIR(st.st_mode) ? DT_DIR
                       : S_ISLNK(st.st_mode) ? DT_LNK
                                             : DT_UNKNOWN;
        }
        e.kind = type == DT_REG ? FileKind::Regular : type == DT_DIR ? FileKind::Folder : FileKind::Other;
        e.isLink = type == DT_LNK;
        out.push_back(std::move(e));
    }
}

void Folder::sync()
{
    // A Folder without a descriptor does nothing, and fsync's result is not reported.
    if (m_fd >= 0)
        ::fsync(m_fd);
}

// unlink's failure, a missing file included, is ignored.
void removeFileQuietly(const fs::path& path) noexcept
{
    ::unlink(path.c_str());
}

bool isWritableFolder(const fs::path& folder)
{
    // access checks the rights of the real user, not the effective one.
    return ::access(folder.c_str(), W_OK) == 0;
}

bool isExecutableFile(const fs::path& file)
{
    return ::access(file.c_str(), X_OK) == 0;
}

namespace {

constexpr std::string_view kTempPrefix = "lmb-";
constexpr size_t kTempDigits = 5;
// Five digits in base 32, five bits each, give 2^25 values.
constexpr std::uint32_t kDigitValues = 1u << 25;

// The digits a temporary of ours carries once it exists: a mix of the file's identity and owner.
// A file named so by anyone else matches its own identity only by a 1 in 2^25 chance, so a
// leftover is known as ours by its name alone, up to the moment it takes its final name.
std::uint32_t identityDigits(const struct stat& st)
{
    // Device, inode and owner are combined, then the bits are mixed by xor-shifts and
    // multiplications, so that nearby inodes give spread-out digits. The result is reduced to the
    // 2^25 values that five digits can hold.
    std::uint64_t x = static_cast<std::uint64_t>(st.st_dev) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(st.st_ino) ^ static_cast<std::uint64_t>(st.st_uid) << 40;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x % kDigitValues);
}

std::string temporaryName(std::uint32_t digits, const std::string& finalName)
{
    // temporaryDigits reads back exactly kTempDigits characters from 0-9 and A-V after the prefix,
    // so that is the form the digits here must take.
    return std::string(kTempPrefix) + uniqueNameDigits(digits) + finalName;
}

// The digits of a name of our temporary form, or nothing.
std::optional<std::uint32_t> temporaryDigits(std::string_view name)
{
    // The name must be longer than the prefix plus the digits, so at least one character of a
    // final name follows. For example "lmb-00012a.txt" gives 1*32+2 = 34; lowercase digits are
    // rejected.
    if (name.size() <= kTempPrefix.size() + kTempDigits || name.substr(0, kTempPrefix.size()) != kTempPrefix)
        return std::nullopt;
    std::uint32_t v = 0;
    for (size_t i = 0; i < kTempDigits; ++i) {
        const char c = name[kTempPrefix.size() + i];
        if (c >= '0' && c <= '9')
            v = v * 32 + std::uint32_t(c - '0');
        else if (c >= 'A' && c <= 'V')
            v = v * 32 + std::uint32_t(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return v;
}

std::uint32_t randomDigits()
{
    // Each thread seeds its own generator once, so drawing needs no lock.
    thread_local std::mt19937 rng(std::random_device{}());
    return std::uniform_int_distribution<std::uint32_t>(0, kDigitValues - 1)(rng);
}

// Takes the writer's lock without waiting: true when taken, false when another holds it, nothing
// when the file system keeps no such locks.
std::optional<bool> lockExclusive(int fd)
{
    // Any error other than EWOULDBLOCK and EINTR gives nothing. The cleaner takes nothing as not
    // locked; the writer goes on without a lock.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            return std::nullopt;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void Folder::removeStaleTemporaries() noexcept
{
    std::vector<FolderEntry> list;
    // A listing failure ends the sweep silently, which keeps the noexcept promise.
    try {
        list = entries();
    } catch (...) {
        return;
    }
    const uid_t me = ::geteuid();
    for (const FolderEntry& e : list) {
        const std::optional<std::uint32_t> digits = temporaryDigits(e.name);
        // The kind from the listing is only a first filter; each test is repeated on the entry
        // itself below.
        if (e.kind != FileKind::Regular || !digits)
            continue;
        struct stat named {};
        // Skipped unless the entry is a regular file of the effective user whose digits match its
        // identity, or that is empty. For example, the user's own non-empty file whose digits do
        // not match is never touched.
        if (::fstatat(m_fd, e.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != me || (identityDigits(named) != *digits && named.st_size != 0))
            continue;
        // Ours (named after itself, or empty); stale when no writer holds it, and still the same file,
        // still so, once the lock is taken.
        const int fd = ::openat(m_fd, e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        // The order matters. The opened file must be the one examined, the lock shows that no
        // writer holds it, the identity or emptiness is checked again under the lock because a
        // writer may have written in the meantime, and a last look at the name makes sure it was
        // not renamed or replaced before the unlink. A lock held elsewhere, or a file system
        // without locks, leaves the entry alone.
        if (::fstat(fd, &held) == 0 && sameFile(held, named) && lockExclusive(fd).value_or(false) &&
            ::fstat(fd, &held) == 0 && (identityDigits(held) == *digits || held.st_size == 0) &&
            ::fstatat(m_fd, e.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            ::unlinkat(m_fd, e.name.c_str(), 0);
        ::close(fd);
    }
}

// ---- PendingFile -----------------------------------------------------------------------------

namespace {

// Where a descriptor can be named for linkat without special privileges.
std::string procPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

PendingFile::PendingFile(Folder& folder, const std::string& finalName)
    : m_folder(folder), m_finalName(finalName)
{
    const fs::path full = folder.m_path / finalName;
    // An injected Create fault fails the whole construction before anything is made.
    if (const int code = injected(FileStep::Create))
        throwFileError("cannot create " + quoted(full), code);

    // Unnamed first: a kill at any moment leaves nothing behind.
    if (injected(FileStep::Unnamed) == 0) {
        // O_TMPFILE makes a file in the folder that has no name; it needs write access, hence
        // O_WRONLY.
        int fd;
        do
            fd = ::openat(folder.m_fd, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 && ::access(procPath(fd).c_str(), F_OK) != 0) {
            ::close(fd); // no /proc: it could never be given a name
            fd = -1;
        }
        if (fd >= 0) {
            m_file = File(fd, full);
            // The duplicate shares the open file description, so the flock taken on it lasts after
            // publish closes m_file.
            m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (m_lockFd < 0)
                throwFileError("cannot create " + quoted(full), errno);
            lockExclusive(m_lockFd);
            return;
        }
        // Any failure here means "not on this file system"; a real one shows again below.
    }

    // Starting at a random value and counting upward visits each of the 2^25 digit values once
    // before giving up with EEXIST; a start of 2^25 - 1 wraps to 0 at the second step.
    const std::uint32_t start = randomDigits();
    for (std::uint32_t step = 0; step < kDigitValues; ++step) {
        std::string name = temporaryName((start + step) % kDigitValues, finalName);
        int fd;
        do
            fd = ::openat(folder.m_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
        while (fd < 0 && errno == EINTR);
        // A taken name only moves on to the next digits; any other error is final.
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throwFileError("cannot create " + quoted(folder.m_path / name), errno);
        // The file just made is closed and unlinked before the error is thrown, so a failure here
        // leaves nothing named behind.
        const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lockFd < 0) {
            const int code = errno;
            ::close(fd);
            ::unlinkat(folder.m_fd, name.c_str(), 0);
            throwFileError("cannot create " + quoted(folder.m_path / name), code);
        }
        // Until it is locked, a cleaner in another process may take it for one a killed writer left
        // (empty, unlocked): then it is gone or going, and another name is tried.
        struct stat st {};
        // When lockExclusive gives nothing (no locks on this file system), the file is kept and
        // used unlocked.
        if (lockExclusive(lockFd) == false || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(lockFd);
            ::close(fd);
            continue;
        }
        // Renamed after itself, so that it is known as ours should this process be killed; if that
        // name is taken, it stays as it is.
        {
            // RENAME_NOREPLACE keeps the random name when the identity name is already taken, so
            // nothing is overwritten.
            const std::string own = temporaryName(identityDigits(st), finalName);
            if (own != name &&
                ::renameat2(folder.m_fd, name.c_str(), folder.m_fd, own.c_str(), RENAME_NOREPLACE) == 0)
                name = own;
        }
        // m_tempName is the name the file holds in the end; publish renames it and discard removes
        // it.
        m_tempName = name;
        // The File carries the final path, so error texts name the file meant rather than the
        // temporary.
        m_file = File(fd, full);
        m_lockFd = lockFd;
        return;
    }
    throwFileError("cannot create " + quoted(full), EEXIST);
}

PendingFile::~PendingFile()
{
    if (!m_published)
        discard();
}

void PendingFile::discard() noexcept
{
    // m_file is closed by assigning an empty File. The name is unlinked before the lock descriptor
    // closes, so a cleaner never finds the name unlocked.
    m_file = File();
    if (!m_tempName.empty())
        ::unlinkat(m_folder.m_fd, m_tempName.c_str(), 0);
    m_tempName.clear();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void PendingFile::publish(std::optional<std::uint32_t> permissions)
{
    const fs::path full = m_folder.m_path / m_finalName;
    // Permissions, then fsync, then close: a failure at any of them throws before the final name
    // is touched.
    if (permissions)
        m_file.setPermissions(*permissions);
    m_file.sync();
    // Closing reports what the file system held back; the second descriptor keeps the file (and
    // its lock) for the naming.
    m_file.close();
    const std::string what = "cannot replace " + quoted(full);
    if (m_tempName.empty()) {
        if (const int code = injected(FileStep::Rename))
            throwFileError(what, code);
        // A new name is taken in one step; an existing one is replaced through a temporary name,
        // the file's own, so that even a kill between the two steps leaves nothing unknown.
        const std::string source = procPath(m_lockFd);
        // linkat through /proc with AT_SYMLINK_FOLLOW names the nameless file. It fails with
        // EEXIST when the final name exists, so it never overwrites.
        if (::linkat(AT_FDCWD, source.c_str(), m_folder.m_fd, m_finalName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_published = true;
            // m_tempName is empty here, so discard only closes the lock descriptor.
            discard();
            return;
        }
        if (errno != EEXIST)
            throwFileError(what, errno);
        struct stat st {};
        // The first try uses the identity digits, so a kill before the rename leaves a name that
        // removeStaleTemporaries recognises. If that name is taken, step 0 switches to random
        // digits, later steps count upward, and the loop gives up after 2^25 tries.
        std::uint32_t digits = ::fstat(m_lockFd, &st) == 0 ? identityDigits(st) : randomDigits();
        for (std::uint32_t step = 0;; ++step) {
            if (step == kDigitValues)
                throwFileError(what, EEXIST);
            const std::string name = temporaryName(digits, m_finalName);
            if (::linkat(AT_FDCWD, source.c_str(), m_folder.m_fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_tempName = name;
                break;
            }
            if (errno != EEXIST)
                throwFileError(what, errno);
            digits = step == 0 ? randomDigits() : (digits + 1) % kDigitValues;
        }
    }
    if (const int code = injected(FileStep::Rename))
        throwFileError(what, code);
    // renameat replaces the final name in one step; a link at that name is itself replaced, not
    // followed.
    if (::renameat(m_folder.m_fd, m_tempName.c_str(), m_folder.m_fd, m_finalName.c_str()) != 0)
        throwFileError(what, errno);
    // The temporary name disappeared with the rename, so it is cleared first; otherwise discard
    // would unlink that name again.
    m_tempName.clear();
    m_published = true;
    discard();
}

// ---- Time and text ---------------------------------------------------------------------------

std::optional<LocalTime> localTime(std::int64_t secondsSince1970)
{
    const auto t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    // localtime_r fails when the year does not fit in tm, for example for extreme second counts;
    // that gives nothing.
    if (!::localtime_r(&t, &tm))
        return std::nullopt;
    LocalTime local;
    // tm counts years from 1900 and months from 0.
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.weekDay = tm.tm_wday;
    local.yearDay = tm.tm_yday;
    local.daylightSaving = tm.tm_isdst > 0;
    local.utcOffsetSeconds = tm.tm_gmtoff;
    return local;
}

std::string pathText(const fs::path& path)
{
    // On POSIX, string() gives a path's bytes as they are, with no conversion.
    return path.string();
}

fs::path pathFromText(std::string_view utf8)
{
    return fs::path(std::string(utf8));
}

void setFileFaultForTests(std::function<int(FileStep)> fault)
{
    std::lock_guard lock(g_faultMutex);
    // The hook is replaced under the same mutex that injected() holds, so no call sees it half
    // replaced.
    g_fault = std::move(fault);
}

} // namespace platform
