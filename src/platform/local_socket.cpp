// Local channel helpers; see local_socket.h.
#include "platform/local_socket.h"

#include "platform/system_folders.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace platform::localsocket {

fs::path privateFolder()
{
    // mkdir's result is not checked; the lstat below decides whether the folder, new or already
    // there, may be used.
    const fs::path dir = runtimeDir() / "lumeni-zarerud";
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // lstat does not follow links, so a symlink in place of the folder fails S_ISDIR; a folder
    // owned by another user is refused as well.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    // Any group or other permission bits are removed; if chmod fails, the folder is refused.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return {};
    return dir;
}

void fillAddress(const fs::path& socketFile, sockaddr_un& addr, socklen_t& len)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string p = socketFile.string();
    // A path that fits together with its NUL becomes a file name, and len counts that NUL.
    if (p.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
        len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + p.size() + 1);
        return;
    }
    // Too long for a file name: an abstract socket named after the path's hash.
    const std::string abstractName =
        "lumeni-zarerud-" + std::to_string(::geteuid()) + "-" + std::to_string(std::hash<std::string>{}(p));
    // A leading NUL selects the Linux abstract namespace; the name has no terminator, and len ends
    // right after it. The euid in the name keeps the names of different users apart.
    addr.sun_path[0] = '\0';
    std::memcpy(addr.sun_path + 1, abstractName.data(), abstractName.size());
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
}

bool waitFor(int fd, short events, Deadline until)
{
    for (;;) {
        // The time left is recomputed on each pass, so retries after EINTR never stretch the
        // deadline.
        const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        // poll also reports error and hang-up conditions as ready; the read or send that follows
        // then fails on them.
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

bool readAll(int fd, void* buffer, std::size_t n, Deadline until)
{
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
        if (!waitFor(fd, POLLIN, until))
            return false;
        const ssize_t r = ::read(fd, p, n);
        // A read of 0 means the peer closed before all n bytes came, which fails the whole read.
        if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (r > 0) {
            p += r;
            n -= static_cast<std::size_t>(r);
        }
    }
    return true;
}

bool writeAll(int fd, const void* buffer, std::size_t n, Deadline until)
{
    const auto* p = static_cast<const char*>(buffer);
    while (n > 0) {
        if (!waitFor(fd, POLLOUT, until))
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // that would end the process.
        const ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (r > 0) {
            p += r;
            n -= static_cast<std::size_t>(r);
        }
    }
    return true;
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the peer's credentials as of connect time; a failing getsockopt counts as
    // a different user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

} // namespace platform::localsocket
