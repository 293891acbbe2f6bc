// Small pieces shared by the programs' local channels (single instance, debugger link): the user's
// private channel folder, socket addresses, whole reads and writes with a deadline, and the check that
// a peer runs as the same user.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>

namespace platform::localsocket {

using Deadline = std::chrono::steady_clock::time_point;

// $XDG_RUNTIME_DIR/lumeni-zarerud (else in the temporary folder), made with mode 0700; empty when it
// cannot be made safe (not ours, not a folder).
std::filesystem::path privateFolder();

// The address of a socket file; a path too long for sun_path becomes an abstract name made from it.
void fillAddress(const std::filesystem::path& socketFile, sockaddr_un& addr, socklen_t& len);

// Waits until fd is ready for `events` (POLLIN, POLLOUT) or the deadline passes.
bool waitFor(int fd, short events, Deadline until);
bool readAll(int fd, void* buffer, std::size_t n, Deadline until);
bool writeAll(int fd, const void* buffer, std::size_t n, Deadline until);

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsSameUser(int fd);

} // namespace platform::localsocket
