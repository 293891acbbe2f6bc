// The file handle on POSIX systems (Linux); see file_handle.h.
#include "platform/file_handle.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_faultMutex;
std::function<int(FileStep)> g_fault;

// The error number a test asked for at this step, else 0.
int injected(FileStep step)
{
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
    info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    return info;
}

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
    const int fd = openPath(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    // Reads of a regular file never block anyway; a pipe is refused by the callers' checks.
    ::fcntl(fd, F_SETFL, 0);
    return File(fd, path);
}

File File::openForUpdate(const fs::path& path)
{
    const int fd = openPath(path, O_RDWR);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    return File(fd, path);
}

File File::createExclusive(const fs::path& path)
{
    if (const int code = injected(FileStep::Create))
        throwFileError("cannot create " + quoted(path), code);
    const int fd = openPath(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        throwFileError("cannot create " + quoted(path), errno);
    return File(fd, path);
}

File File::openOrCreatePrivate(const fs::path& path)
{
    const int fd = openPath(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        throwFileError("cannot open " + quoted(path), errno);
    return File(fd, path);
}

File::File(File&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept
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

std::size_t File::read(void* buffer, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, n);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throwFileError("cannot read " + quoted(m_path), errno);
    }
}

std::size_t File::readAt(void* buffer, std::size_t n, std::uint64_t offset)
{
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
    while (n > 0) {
        if (const int code = injected(FileStep::Write))
            throwFileError("cannot write " + quoted(m_path), code);
        const ssize_t put = ::write(m_fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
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

void copyFileRange(File& in, std::uint64_t from, File& out, std::uint64_t to, std::uint64_t count)
{
    bool kernel = true;
    std::unique_ptr<unsigned char[]> buffer;
    constexpr std::size_t kStep = 1 << 20;
    const std::string what = "cannot copy " + quoted(in.path()) + " to " + quoted(out.path());
    while (count > 0) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(count, std::uint64_t(1) << 30));
        if (kernel) {
            if (const int code = injected(FileStep::Write))
                throwFileError(what, code);
            loff_t inOff = static_cast<loff_t>(from), outOff = static_cast<loff_t>(to);
            const ssize_t n = ::copy_file_range(in.m_fd, &inOff, out.m_fd, &outOff, step, 0);
            if (n > 0) {
                from += static_cast<std::uint64_t>(n);
                to += static_cast<std::uint64_t>(n);
                count -= static_cast<std::uint64_t>(n);
                continue;
            }
            if (n == 0)
                throwFileError(what, ENODATA);
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
                throwFileError(what, errno);
            kernel = false; // file systems or kernels that cannot copy in place
            buffer.reset(new unsigned char[kStep]);
        }
        const std::size_t got = in.readAt(buffer.get(), std::min(step, kStep), from);
        if (got == 0)
            throwFileError(what, ENODATA);
        out.writeAt(buffer.get(), got, to);
        from += got;
        to += got;
        count -= got;
    }
}

// ---- Folder ----------------------------------------------------------------------------------

Folder Folder::open(const fs::path& path)
{
    Folder f;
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

File Folder::createFile(const std::string& name, bool exclusive)
{
    const fs::path full = m_path / name;
    if (const int code = injected(FileStep::Create))
        throwFileError("cannot create " + quoted(full), code);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : 0);
    int fd;
    do
        fd = ::openat(m_fd, name.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throwFileError("cannot create " + quoted(full), errno);
    return File(fd, full);
}

void Folder::removeFile(const std::string& name)
{
    if (::unlinkat(m_fd, name.c_str(), 0) != 0)
        throwFileError("cannot remove " + quoted(m_path / name), errno);
}

void Folder::sync()
{
    if (m_fd >= 0)
        ::fsync(m_fd);
}

// ---- Names -----------------------------------------------------------------------------------

void renameFile(const fs::path& from, const fs::path& to)
{
    if (const int code = injected(FileStep::Rename))
        throwFileError("cannot replace " + quoted(to), code);
    if (::rename(from.c_str(), to.c_str()) != 0)
        throwFileError("cannot replace " + quoted(to), errno);
}

bool isWritableFolder(const fs::path& folder)
{
    return ::access(folder.c_str(), W_OK) == 0;
}

bool isExecutableFile(const fs::path& file)
{
    return ::access(file.c_str(), X_OK) == 0;
}

void removeFileQuietly(const fs::path& path) noexcept
{
    ::unlink(path.c_str());
}

void syncFolderOf(const fs::path& file) noexcept
{
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = openPath(dir, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- Time and text ---------------------------------------------------------------------------

std::optional<LocalTime> localTime(std::int64_t secondsSince1970)
{
    const auto t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    if (!::localtime_r(&t, &tm))
        return std::nullopt;
    LocalTime local;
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
    return path.string();
}

fs::path pathFromText(std::string_view utf8)
{
    return fs::path(std::string(utf8));
}

void setFileFaultForTests(std::function<int(FileStep)> fault)
{
    std::lock_guard lock(g_faultMutex);
    g_fault = std::move(fault);
}

} // namespace platform
