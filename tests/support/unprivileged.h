// Checks that depend on the rights of the user who runs them: a file made unreadable or a folder made
// unwritable stops an ordinary user, but not root, which is who runs CI and many developers'
// containers. Such checks run in a child process that has given up root for the user "nobody", as
// setpriv or runuser would, so they test what they say on every machine.
#pragma once

#include <filesystem>
#include <functional>

namespace lmbtest {

// Runs `check` in a child process as "nobody" when this process is root (as the same user
// otherwise) and gives back what it returned: 0 for success, any other small number naming the
// check that failed. -1 when the child could not start, could not give up root, or crashed. The
// child ends without running exit handlers or destructors of the parent's objects.
int runUnprivileged(const std::function<int()>& check);

// Gives `path` and everything below it to the user runUnprivileged runs as (nothing when this
// process is not root).
void handToUnprivileged(const std::filesystem::path& path);

} // namespace lmbtest
