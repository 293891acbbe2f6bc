/*
 * Starts a program with posix_spawn and waits for it. Its argument list and environment are built
 * as null-terminated char* arrays over strings that stay alive until the spawn. Its standard input
 * is opened on /dev/null, and its output and error go to two files in the scratch folder. After an
 * optional delayed SIGKILL and the wait, both files are read into a ProgramRun and deleted.
 */
#include "support/run_program.h"

#include "support/temp_home.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace lmbtest {

namespace {

// Keeps each inherited entry unless an extra one starts with the same "NAME=" prefix, then appends
// all extras: with HOME=/root inherited and extra HOME=/tmp/h, only HOME=/tmp/h remains, at the
// end.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& x : extra)
            replaced |= x.compare(0, name.size(), name) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers aim into the strings' own buffers, so `strings` must outlive the result and must
// not change; the final null ends the array as posix_spawn requires.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

ProgramRun runProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& scratch,
                      const RunOptions& options)
{
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv = pointers(argv);
    std::vector<std::string> env = environmentWith(options.env);
    std::vector<char*> cenv = pointers(env);

    const fs::path out = scratch / "program-stdout.txt", err = scratch / "program-stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const fs::path stdoutFile = options.outputTo.value_or(out);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun r;
    pid_t pid = 0;
    // When the spawn fails nothing is waited for, and status stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, cargv.data(), cenv.data()) == 0) {
        int st = 0;
        struct rusage usage {};
        bool reaped = false;
        if (options.killAfter) {
            std::this_thread::sleep_for(*options.killAfter);
            // Only a child that has not been waited for yet can be signalled: its pid is still ours.
            const pid_t done = wait4(pid, &st, WNOHANG, &usage);
            reaped = done == pid;
            if (done == 0)
                r.killed = ::kill(pid, SIGKILL) == 0;
        }
        // Retries the blocking wait when a signal interrupts it; skipped when the WNOHANG wait
        // above already reaped the child.
        while (!reaped && wait4(pid, &st, 0, &usage) < 0 && errno == EINTR) {
        }
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        // killed stays true only when the kill succeeded and the child really ended by SIGKILL,
        // not by exiting on its own just before it.
        r.killed = r.killed && WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
        r.peakMemoryKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Only the default files are read, even after a failed spawn; removing them leaves the scratch
    // folder as it was.
    r.out = readFile(out);
    r.err = readFile(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return r;
}

} // namespace lmbtest
