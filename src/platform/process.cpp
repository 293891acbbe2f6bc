// posix_spawn based process start; see process.h.
#include "platform/process.h"

#include "platform/file_handle.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// The process environment, handed to the child unchanged.
extern char** environ;

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> findProgram(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    // A name containing a slash is taken as a path, and PATH is not searched.
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? std::optional<fs::path>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // "<=" also visits the empty entry after a trailing colon, and an empty entry means the
    // current folder: "/bin:" tries /bin, then ".".
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const fs::path candidate = fs::path(start == end ? "." : dirs.substr(start, end - start)) / name;
        std::error_code ec;
        // is_regular_file turns away folders, which can carry the execute bit too.
        if (isExecutableFile(candidate) && fs::is_regular_file(candidate, ec))
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<int> runProgram(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return std::nullopt;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return std::nullopt;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other failure gives up with no status.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace platform
