// The helper process that removes %TMPAPPDIR%; see temp_folder_guard.h.
#include "platform/temp_folder_guard.h"

#include "platform/temp_files.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

int g_guardPipe = -1; // the write end, held until the runtime ends

} // namespace

bool guardTemporaryFolder(const std::filesystem::path& folder)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid > 0) {
        ::close(fds[0]);
        g_guardPipe = fds[1]; // stays open, unseen, until the runtime ends
        return true;
    }
    // The helper.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::signal(sig, SIG_IGN);
    ::setsid();
    const int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
    }
    const int keep = ::dup2(fds[0], 3) < 0 ? fds[0] : 3;
    ::syscall(SYS_close_range, keep + 1, ~0U, 0);
    if (::chdir("/") != 0) {
        // the folder is removed by path; the current folder only matters for unmounting
    }
    // Any byte is the release; the end of the pipe is the runtime's end.
    bool released = false;
    char c;
    for (;;) {
        const ssize_t n = ::read(keep, &c, 1);
        if (n == 1)
            released = true;
        else if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    if (!released)
        removeTree(folder);
    ::_exit(0);
}

void releaseTemporaryFolderGuard()
{
    if (g_guardPipe < 0)
        return;
    const char c = 'r';
    while (::write(g_guardPipe, &c, 1) < 0 && errno == EINTR) {
    }
}

} // namespace platform
