// Keeps %TMPAPPDIR% from outliving the runtime, however it ends.
//
// The runtime removes its temporary folder when it ends normally. To cover a crash signal, a kill by
// the studio's Stop Running or any other abrupt end, a small helper process is forked at start-up,
// before any thread exists: it holds the read end of a pipe whose write end only the runtime holds,
// and when the pipe reports its end (the runtime is gone, whichever way) the helper removes the folder
// and ends. It ignores terminal and termination signals so a Ctrl+C to the process group does not
// take it down first, and keeps no other descriptor of the runtime open.
#pragma once

#include <filesystem>

namespace platform {

// Forks the helper for `folder`. False when it could not be started (the runtime still removes the
// folder at a normal end). Start it before the folder is made (its name chosen beforehand): then no
// moment of the run, not even a kill between making the folder and starting the helper, leaves the
// folder behind.
bool guardTemporaryFolder(const std::filesystem::path& folder);

// Tells the helper the folder is not the runtime's after all (making it failed: the name may be
// someone else's by now); the helper then ends without removing anything.
void releaseTemporaryFolderGuard();

} // namespace platform
