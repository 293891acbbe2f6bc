// Lock file plus Unix-domain socket; see single_instance.h.
#include "platform/single_instance.h"

#include "platform/file_handle.h"
#include "platform/local_socket.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace platform {
namespace {

using namespace localsocket;

// Upper bound on the text of one message. sendToPrimary cuts longer arguments to it, and serve
// drops any connection that announces more, so the buffer serve allocates never exceeds 64 KiB.
constexpr std::uint32_t kMaxMessage = 64 * 1024;

// Maps every character except ASCII letters, digits, '-' and '.' to '_', so the name can form the
// lock and socket file names; for example "My App/1" becomes "My_App_1".
std::string fileStem(std::string_view name)
{
    std::string out;
    for (char c : name)
        out.push_back((std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_');
    return out;
}

} // namespace

// State shared by the calling thread and the listener thread. The mutex guards only handler and
// pending. The folder and descriptors are set before the thread starts and torn down only after it
// is joined.
struct SingleInstance::Impl {
    std::string stem;
    fs::path folder;
    File lock; // held while this process is the first
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    bool primary = false;
    std::thread thread;
    std::mutex mutex;
    std::function<void(const std::string&)> handler;
    std::deque<std::string> pending;

    fs::path socketFile() const { return folder / (stem + ".sock"); }

    // The handler is copied under the lock and called outside it, so a handler that calls
    // setHandler does not deadlock. While no handler is set, texts queue in pending in arrival
    // order.
    void deliver(std::string text)
    {
        std::function<void(const std::string&)> h;
        {
            std::lock_guard lock(mutex);
            if (!handler) {
                pending.push_back(std::move(text));
                return;
            }
            h = handler;
        }
        h(text);
    }

    // One message per connection: a 4-byte length in host byte order, that many bytes of text,
    // then a single 'A' written back. All steps share one 2-second deadline. A rejected peer, a
    // failed read or an oversize length closes without the ack, and the sender then reports
    // failure.
    void serve(int fd)
    {
        if (!peerIsSameUser(fd))
            return;
        const auto until = steady_clock::now() + seconds(2);
        std::uint32_t size = 0;
        if (!readAll(fd, &size, sizeof size, until) || size > kMaxMessage)
            return;
        std::string text(size, '\0');
        if (!readAll(fd, text.data(), size, until))
            return;
        const char ack = 'A';
        // The ack goes out before delivery, so the sender returns without waiting for the handler.
        writeAll(fd, &ack, 1, until);
        deliver(std::move(text));
    }

    // Serves one client at a time on this thread. The loop ends when the wake pipe becomes
    // readable, which the destructor triggers, or when poll fails with anything but EINTR.
    void run()
    {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Any event on the wake pipe, hangup included, ends the loop before a pending
            // connection is accepted.
            if (fds[1].revents)
                return;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd >= 0) {
                    serve(fd);
                    ::close(fd);
                }
            }
        }
    }
};

SingleInstance::SingleInstance(std::string_view name) : m(std::make_unique<Impl>())
{
    m->stem = fileStem(name);
}

// Order matters: the thread is woken and joined before the listening socket and the pipe it polls
// are closed. The socket file is removed next, and the lock is released last.
SingleInstance::~SingleInstance()
{
    if (m->thread.joinable()) {
        const char c = 'q';
        [[maybe_unused]] ssize_t ignored = ::write(m->wakePipe[1], &c, 1);
        m->thread.join();
    }
    if (m->listenFd >= 0) {
        ::close(m->listenFd);
        ::unlink(m->socketFile().c_str());
    }
    for (int fd : m->wakePipe)
        if (fd >= 0)
            ::close(fd);
    m->lock = File(); // releases the lock
}

fs::path SingleInstance::channelFolder() const
{
    return m->folder;
}

// Returns false only when the lock is already taken. Setup failures (no private folder, a lock
// file that cannot be opened, socket errors) still return true, so the caller carries on as the
// first instance. A second call after success returns true at once.
bool SingleInstance::becomePrimary()
{
    if (m->primary)
        return true;
    m->folder = privateFolder();
    if (m->folder.empty())
        return true;
    const fs::path lockFile = m->folder / (m->stem + ".lock");
    try {
        m->lock = File::openOrCreatePrivate(lockFile);
        if (!m->lock.tryLock(LockMode::Exclusive)) {
            m->lock = File();
            return false;
        }
    } catch (const FileError&) {
        m->lock = File();
        return true;
    }
    m->primary = true;
    // The lock is ours, so a socket file left by a crashed studio can go.
    ::unlink(m->socketFile().c_str());
    sockaddr_un addr{};
    socklen_t len = 0;
    fillAddress(m->socketFile(), addr, len);
    m->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m->listenFd < 0 || ::bind(m->listenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(m->listenFd, 8) != 0 || ::pipe2(m->wakePipe, O_CLOEXEC) != 0) {
        if (m->listenFd >= 0)
            ::close(m->listenFd);
        m->listenFd = -1;
        return true; // the first process all the same, only deaf
    }
    // The thread holds the raw Impl pointer; the destructor joins it before m is freed.
    m->thread = std::thread([impl = m.get()] { impl->run(); });
    return true;
}

// True only when the first process acknowledged the whole message before `timeout` ran out.
bool SingleInstance::sendToPrimary(std::string_view argument, milliseconds timeout)
{
    if (argument.size() > kMaxMessage)
        argument = argument.substr(0, kMaxMessage);
    if (m->folder.empty())
        m->folder = privateFolder();
    if (m->folder.empty())
        return false;
    sockaddr_un addr{};
    socklen_t len = 0;
    fillAddress(m->socketFile(), addr, len);
    const auto until = steady_clock::now() + timeout;
    // The first process may hold the lock but not listen yet: try again until the time is up.
    while (steady_clock::now() < until) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            const auto size = static_cast<std::uint32_t>(argument.size());
            char ack = 0;
            const bool ok = writeAll(fd, &size, sizeof size, until) &&
                            writeAll(fd, argument.data(), argument.size(), until) &&
                            readAll(fd, &ack, 1, until) && ack == 'A';
            ::close(fd);
            return ok;
        }
        ::close(fd);
        // Retries every 20 ms; a 1000 ms timeout allows about 50 connect attempts.
        std::this_thread::sleep_for(milliseconds(20));
    }
    return false;
}

// Installs the handler and replays the queued texts in arrival order, outside the lock. Setting an
// empty function makes later messages queue again.
void SingleInstance::setHandler(std::function<void(const std::string&)> handler)
{
    std::deque<std::string> waiting;
    {
        std::lock_guard lock(m->mutex);
        m->handler = handler;
        if (handler)
            waiting.swap(m->pending);
    }
    for (const std::string& t : waiting)
        handler(t);
}

} // namespace platform
