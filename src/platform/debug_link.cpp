// The debugger link over a Unix-domain socket; see debug_link.h.
#include "platform/debug_link.h"

#include "platform/local_socket.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace platform {
namespace {

using namespace localsocket;

// Upper bound on texts per packet; encode drops any extra, and decode rejects a packet that claims
// more.
constexpr std::size_t kMaxTexts = 4;
// Four texts of 255 characters of at most four bytes each, plus the fixed fields.
constexpr std::uint32_t kMaxBody = 16 + kMaxTexts * (4 + kDebugTextLimit * 4);

void putU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putI64(std::string& out, std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reads n little-endian bytes starting at at; callers must have checked that they exist.
std::uint64_t getLE(std::string_view bytes, std::size_t at, int n)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= std::uint64_t(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

// Resets fd to -1, so calling it again, as repeated stop() calls do, does nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Bytes read from a connection, cut into packets as they complete. False when the peer broke the
// protocol (the connection is then dropped).
class PacketReader {
public:
    bool feed(const char* data, std::size_t n, std::vector<DebugPacket>& out)
    {
        m_buffer.append(data, n);
        std::size_t at = 0;
        // Each packet is a 4-byte little-endian body length followed by the body. Complete packets
        // are cut off in a loop, and a partial one stays buffered for the next feed.
        while (m_buffer.size() - at >= 4) {
            const auto size = static_cast<std::uint32_t>(getLE(m_buffer, at, 4));
            // An oversized length is refused at once instead of being buffered while its bytes
            // arrive.
            if (size > kMaxBody)
                return false;
            if (m_buffer.size() - at - 4 < size)
                break;
            DebugPacket p;
            if (!decodeDebugPacket(std::string_view(m_buffer).substr(at + 4, size), p))
                return false;
            out.push_back(std::move(p));
            at += 4 + size;
        }
        // Consumed bytes are erased once after the loop rather than per packet.
        m_buffer.erase(0, at);
        return true;
    }

private:
    std::string m_buffer;
};

// Reads what is available on fd into the reader; false at the end of the connection or on a fault.
bool drain(int fd, PacketReader& reader, std::vector<DebugPacket>& out)
{
    char buf[4096];
    for (;;) {
        // Reads until the socket has nothing more. This needs a non-blocking descriptor, which
        // both ends set up: accept4 with SOCK_NONBLOCK and fcntl in connect().
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) {
            if (!reader.feed(buf, static_cast<std::size_t>(r), out))
                return false;
            continue;
        }
        // End of connection; packets decoded before it are still in out for the caller to deliver.
        if (r == 0)
            return false;
        if (errno == EINTR)
            continue;
        // Would-block means everything available has been read and the connection is still up.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool sendPacket(int fd, const DebugPacket& packet)
{
    const std::string bytes = encodeDebugPacket(packet);
    // The write is given a two-second deadline.
    return writeAll(fd, bytes.data(), bytes.size(), steady_clock::now() + seconds(2));
}

} // namespace

std::string cutDebugText(std::string_view text)
{
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < kDebugTextLimit) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The UTF-8 lead byte gives the sequence length; for example, 0xC3 starts a two-byte
        // sequence. A stray continuation or invalid byte counts as one character, and a sequence
        // cut short by the end of the text is clipped.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > text.size())
            len = text.size() - i;
        i += len;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

std::string encodeDebugPacket(const DebugPacket& packet)
{
    std::string body;
    putU32(body, packet.message);
    putI64(body, packet.param);
    // Texts beyond kMaxTexts are dropped, and each text is cut to kDebugTextLimit characters
    // before its length is written.
    const std::size_t count = std::min(packet.texts.size(), kMaxTexts);
    putU32(body, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string t = cutDebugText(packet.texts[i]);
        putU32(body, static_cast<std::uint32_t>(t.size()));
        body += t;
    }
    std::string out;
    putU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

bool decodeDebugPacket(std::string_view body, DebugPacket& out)
{
    // Body layout: message at bytes 0-3, param at 4-11, text count at 12-15, then each text as a
    // 4-byte length and its bytes.
    if (body.size() < 16)
        return false;
    out.message = static_cast<std::uint32_t>(getLE(body, 0, 4));
    out.param = static_cast<std::int64_t>(getLE(body, 4, 8));
    const auto count = getLE(body, 12, 4);
    if (count > kMaxTexts)
        return false;
    std::size_t at = 16;
    out.texts.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (body.size() - at < 4)
            return false;
        const auto len = getLE(body, at, 4);
        at += 4;
        // Compared against the remaining size rather than adding to at, so a huge length cannot
        // wrap around.
        if (len > body.size() - at)
            return false;
        out.texts.push_back(cutDebugText(body.substr(at, static_cast<std::size_t>(len))));
        at += static_cast<std::size_t>(len);
    }
    // Bytes left over after the last text make the packet invalid.
    return at == body.size();
}

fs::path debugLinkSocket(std::uint64_t number)
{
    const fs::path folder = privateFolder();
    // Without a private folder there is no socket path, and both listen() and connect() then fail.
    if (folder.empty())
        return {};
    return folder / ("debug-" + std::to_string(number) + ".sock");
}

// ---- the studio's end ------------------------------------------------------------------------------

struct DebugLinkServer::Impl {
    struct Connection {
        int fd = -1;
        // The param of this connection's kDebugAnnounce packet; send() matches on it only once
        // announced is set.
        std::int64_t window = 0;
        bool announced = false;
        PacketReader reader;
    };

    std::uint64_t number = 0;
    fs::path socketFile;
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    std::thread thread;
    std::mutex mutex; // connections and handler
    std::vector<std::unique_ptr<Connection>> connections;
    DebugHandler handler;

    void deliver(const std::vector<DebugPacket>& packets)
    {
        // The handler is copied under the lock and called outside it, so it may call setHandler()
        // or send(), both of which take this mutex, without deadlock.
        DebugHandler h;
        {
            std::lock_guard lock(mutex);
            h = handler;
        }
        if (h)
            for (const DebugPacket& p : packets)
                h(p);
    }

    void accept()
    {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Peers of another user are closed at once. An accepted connection stays unannounced until
        // it sends kDebugAnnounce, so send() skips it until then.
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            return;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        std::lock_guard lock(mutex);
        connections.push_back(std::move(c));
    }

    void run()
    {
        for (;;) {
            // The poll set is rebuilt every round because connections come and go. Slot 0 is the
            // listener, slot 1 the wake pipe, and slots from 2 on follow conns in order.
            std::vector<pollfd> fds{{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            // The pointers stay valid outside the lock because only this thread erases
            // connections.
            std::vector<Connection*> conns;
            {
                std::lock_guard lock(mutex);
                for (auto& c : connections) {
                    fds.push_back({c->fd, POLLIN, 0});
                    conns.push_back(c.get());
                }
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Any activity on the wake pipe is the destructor asking the thread to end.
            if (fds[1].revents)
                return;
            // A connection accepted here joins the poll set on the next round.
            if (fds[0].revents & POLLIN)
                accept();
            for (std::size_t i = 0; i < conns.size(); ++i) {
                if (!fds[i + 2].revents)
                    continue;
                Connection* c = conns[i];
                std::vector<DebugPacket> packets;
                const bool alive = drain(c->fd, c->reader, packets);
                for (const DebugPacket& p : packets) {
                    if (p.message == kDebugAnnounce) {
                        // window and announced are read by send() on other threads, hence the
                        // lock.
                        std::lock_guard lock(mutex);
                        c->window = p.param;
                        c->announced = true;
                    }
                }
                // Packets are delivered even when the connection has just died, before it is
                // closed and removed.
                deliver(packets);
                if (!alive) {
                    std::lock_guard lock(mutex);
                    for (auto it = connections.begin(); it != connections.end(); ++it) {
                        if (it->get() == c) {
                            ::close(c->fd);
                            connections.erase(it);
                            break;
                        }
                    }
                }
            }
        }
    }
};

DebugLinkServer::DebugLinkServer() : m(std::make_unique<Impl>())
{}

DebugLinkServer::~DebugLinkServer()
{
    // The thread is woken through the pipe and joined before any descriptor is closed, so it never
    // polls a closed descriptor.
    if (m->thread.joinable()) {
        const char c = 'q';
        [[maybe_unused]] const ssize_t n = ::write(m->wakePipe[1], &c, 1);
        m->thread.join();
    }
    for (auto& c : m->connections)
        ::close(c->fd);
    // The socket file is unlinked only if listen() got as far as creating the listening socket.
    if (m->listenFd >= 0) {
        ::close(m->listenFd);
        ::unlink(m->socketFile.c_str());
    }
    for (int& fd : m->wakePipe)
        closeFd(fd);
}

bool DebugLinkServer::listen()
{
    // Calling it again while listening does nothing and reports success.
    if (m->listenFd >= 0)
        return true;
    // The process id is the link number, so the runtime finds this studio's socket by that number.
    m->number = static_cast<std::uint64_t>(::getpid());
    m->socketFile = debugLinkSocket(m->number);
    if (m->socketFile.empty())
        return false;
    // The process id is ours while we live: a file of that name is left by an earlier process.
    ::unlink(m->socketFile.c_str());
    sockaddr_un addr{};
    socklen_t len = 0;
    fillAddress(m->socketFile, addr, len);
    m->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m->listenFd < 0 || ::bind(m->listenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(m->listenFd, 8) != 0 || ::pipe2(m->wakePipe, O_CLOEXEC) != 0) {
        closeFd(m->listenFd);
        return false;
    }
    // The thread holds a raw Impl pointer; the destructor joins it before Impl is freed.
    m->thread = std::thread([impl = m.get()] { impl->run(); });
    return true;
}

bool DebugLinkServer::listening() const
{
    return m->listenFd >= 0;
}

std::uint64_t DebugLinkServer::number() const
{
    return m->number;
}

void DebugLinkServer::setHandler(DebugHandler handler)
{
    std::lock_guard lock(m->mutex);
    m->handler = std::move(handler);
}

bool DebugLinkServer::send(std::int64_t window, const DebugPacket& packet)
{
    std::lock_guard lock(m->mutex);
    // The search runs from the newest connection, so when two have announced the same window the
    // latest one gets the packet. The lock is held through the write, which can take up to its
    // two-second deadline.
    for (auto it = m->connections.rbegin(); it != m->connections.rend(); ++it)
        if ((*it)->announced && (*it)->window == window)
            return sendPacket((*it)->fd, packet);
    return false;
}

// ---- the runtime's end -----------------------------------------------------------------------------

struct DebugLinkClient::Impl {
    int fd = -1;
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> alive{false};
    std::thread thread;
    // sendMutex keeps concurrent senders from interleaving packet bytes. It is separate from
    // handlerMutex, so a handler may call send().
    std::mutex sendMutex;
    std::mutex handlerMutex;
    DebugHandler handler;

    void run()
    {
        PacketReader reader;
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            // A wake-pipe return leaves alive alone; stop() clears it after the join.
            if (fds[1].revents)
                return;
            std::vector<DebugPacket> packets;
            const bool ok = drain(fd, reader, packets);
            DebugHandler h;
            {
                std::lock_guard lock(handlerMutex);
                h = handler;
            }
            if (h)
                for (const DebugPacket& p : packets)
                    h(p);
            // The batch read before a closed, broken or faulty connection is still delivered
            // first; then alive becomes false and connected() reports it.
            if (!ok)
                break;
        }
        alive = false;
    }

    void stop()
    {
        if (thread.joinable()) {
            const char c = 'q';
            [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &c, 1);
            thread.join();
        }
        alive = false;
        closeFd(fd);
        for (int& p : wakePipe)
            closeFd(p);
    }
};

DebugLinkClient::DebugLinkClient() : m(std::make_unique<Impl>())
{}

DebugLinkClient::~DebugLinkClient()
{
    m->stop();
}

bool DebugLinkClient::connect(std::uint64_t number)
{
    // Any earlier link is torn down first, so one client holds at most one connection.
    m->stop();
    const fs::path file = debugLinkSocket(number);
    if (file.empty())
        return false;
    sockaddr_un addr{};
    socklen_t len = 0;
    fillAddress(file, addr, len);
    m->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m->fd < 0 || ::connect(m->fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        !peerIsSameUser(m->fd) || ::pipe2(m->wakePipe, O_CLOEXEC) != 0) {
        m->stop();
        return false;
    }
    ::fcntl(m->fd, F_SETFL, O_NONBLOCK);
    m->alive = true;
    m->thread = std::thread([impl = m.get()] { impl->run(); });
    return true;
}

bool DebugLinkClient::connected() const
{
    return m->alive;
}

void DebugLinkClient::disconnect()
{
    m->stop();
}

void DebugLinkClient::setHandler(DebugHandler handler)
{
    std::lock_guard lock(m->handlerMutex);
    m->handler = std::move(handler);
}

bool DebugLinkClient::send(const DebugPacket& packet)
{
    std::lock_guard lock(m->sendMutex);
    // Fails once the reading thread has seen the connection end, or when no connection was made.
    if (!m->alive || m->fd < 0)
        return false;
    return sendPacket(m->fd, packet);
}

} // namespace platform
