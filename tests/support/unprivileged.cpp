/*
 * Runs a check in a forked child that, when started as root, gives up its supplementary groups,
 * group and user for those of "nobody". The child reports the check's result through its exit
 * status. A companion call hands a whole tree to the same user, so the child can work in it.
 */
#include "support/unprivileged.h"

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lmbtest {
namespace {

// Used when getpwnam knows no "nobody".
struct Nobody {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Nobody nobody()
{
    Nobody n;
    if (const passwd* pw = ::getpwnam("nobody")) {
        n.uid = pw->pw_uid;
        n.gid = pw->pw_gid;
    }
    return n;
}

} // namespace

int runUnprivileged(const std::function<int()>& check)
{
    // Flushes stdio so text buffered before the fork is not written a second time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            const Nobody n = nobody();
            // Groups, then group, then user: once the user is no longer root the other two can no
            // longer be changed.
            if (::setgroups(0, nullptr) != 0 || ::setgid(n.gid) != 0 || ::setuid(n.uid) != 0 ||
                ::geteuid() == 0)
                ::_exit(255);
        }
        int result = 254;
        try {
            result = check();
        } catch (...) {
        }
        // _exit does not flush stdio, so flush here; only the low 8 bits survive, and a check
        // returning 255 reads as -1 like a failed drop.
        std::fflush(nullptr);
        ::_exit(result & 0xFF);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

void handToUnprivileged(const std::filesystem::path& path)
{
    if (::geteuid() != 0)
        return;
    const Nobody n = nobody();
    std::error_code ec;
    ::lchown(path.c_str(), n.uid, n.gid);
    // lchown changes links themselves, not their targets; an error ends the walk quietly.
    for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        ::lchown(it->path().c_str(), n.uid, n.gid);
}

} // namespace lmbtest
