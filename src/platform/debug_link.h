// The debugger link between the studio and a test-run runtime.
//
// The studio listens on a Unix-domain socket in the user's private channel folder; the number it hands
// to the runtime as "DEBUGER:<n>" names that socket (debug-<n>.sock). The runtime connects, announces
// itself with its window number, and both ends exchange packets: the message number of the protocol
// (hints, warnings and errors of the script, the outcome report, evaluation requests and answers), one
// number parameter and a few texts, each cut at 255 characters as the protocol's texts always were.
// Only processes of the same user can connect.
//
// Packets arrive on the link's own thread; a Qt receiver queues them to its event loop. Wire format
// (little-endian): u32 size of the rest, u32 message, i64 parameter, u32 text count, then per text
// u32 length and the bytes. A packet larger than the protocol allows ends the connection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::uint32_t kWmUser = 0x400;

// Message numbers. The parameter and texts of each:
enum DebugMessage : std::uint32_t {
    kDebugHint = kWmUser + 700,     // runtime: texts {message}
    kDebugError = kWmUser + 701,    // runtime: texts {message}
    kDebugWarning = kWmUser + 702,  // runtime: texts {message}
    kDebugOutcome = kWmUser + 777,  // runtime: parameter = source position, texts {outcome}
    kDebugEvaluate = kWmUser + 998, // studio: texts {constant}; runtime: texts {value, constant}
    kDebugAnnounce = kWmUser + 999, // runtime: parameter = its window number
    kDebugStop = kWmUser + 1010,    // studio: end the run with exit code 10
};

inline constexpr std::size_t kDebugTextLimit = 255;

struct DebugPacket {
    std::uint32_t message = 0;
    std::int64_t param = 0;
    std::vector<std::string> texts;

    std::string text(std::size_t i) const { return i < texts.size() ? texts[i] : std::string(); }
};

// The first 255 characters of a UTF-8 text (a sequence is never split).
std::string cutDebugText(std::string_view text);

// The socket a link number names, in the private channel folder; empty when the folder is unusable.
std::filesystem::path debugLinkSocket(std::uint64_t number);

using DebugHandler = std::function<void(const DebugPacket&)>;

// The studio's end: one listening socket, any number of runtimes connected to it.
class DebugLinkServer {
public:
    DebugLinkServer();
    ~DebugLinkServer();
    DebugLinkServer(const DebugLinkServer&) = delete;
    DebugLinkServer& operator=(const DebugLinkServer&) = delete;

    // Starts listening (the number is this process's id). False when the channel cannot be made; the
    // studio then runs without a link.
    bool listen();
    bool listening() const;
    std::uint64_t number() const;

    // Every packet from a runtime, on the link's thread. Install before runtimes connect.
    void setHandler(DebugHandler handler);

    // Sends to the runtime that announced `window`; false when no connected runtime announced it.
    bool send(std::int64_t window, const DebugPacket& packet);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The runtime's end.
class DebugLinkClient {
public:
    DebugLinkClient();
    ~DebugLinkClient();
    DebugLinkClient(const DebugLinkClient&) = delete;
    DebugLinkClient& operator=(const DebugLinkClient&) = delete;

    // Connects to the studio that listens under `number`; false when none does.
    bool connect(std::uint64_t number);
    bool connected() const;
    void disconnect();

    // Requests of the studio, on the link's thread. Install before connecting.
    void setHandler(DebugHandler handler);

    // Texts are cut at 255 characters. False when the link is gone.
    bool send(const DebugPacket& packet);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The packet encoding, exposed for tests.
std::string encodeDebugPacket(const DebugPacket& packet);
// Reads one packet body (after the size field); false when it is malformed.
bool decodeDebugPacket(std::string_view body, DebugPacket& out);

} // namespace platform
