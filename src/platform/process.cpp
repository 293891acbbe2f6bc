// posix_spawn based process start; see process.h.
#include "platform/process.h"

#include "platform/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> findProgram(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? std::optional<fs::path>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const fs::path candidate = fs::path(start == end ? "." : dirs.substr(start, end - start)) / name;
        std::error_code ec;
        if (isExecutableFile(candidate) && fs::is_regular_file(candidate, ec))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

// Starts argv[0] with standard input and error on /dev/null and standard output on `outFd` (or
// /dev/null when it is -1).
std::optional<pid_t> spawn(const std::vector<std::string>& argv, int outFd)
{
    if (argv.empty())
        return std::nullopt;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        if (fd == 1 && outFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    return pid;
}

std::optional<int> waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

std::optional<ProgramOutput> runProgramForOutput(const std::vector<std::string>& argv, std::size_t maxBytes)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const auto pid = spawn(argv, fds[1]);
    ::close(fds[1]);
    if (!pid) {
        ::close(fds[0]);
        return std::nullopt;
    }
    ProgramOutput result;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::size_t room = maxBytes - std::min(maxBytes, result.out.size());
        result.out.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(fds[0]);
    const auto status = waitFor(*pid);
    if (!status)
        return std::nullopt;
    result.status = *status;
    return result;
}

std::optional<int> runProgram(const std::vector<std::string>& argv)
{
    const auto pid = spawn(argv, -1);
    if (!pid)
        return std::nullopt;
    return waitFor(*pid);
}

} // namespace platform
