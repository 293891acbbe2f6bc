// The runtime's About box (the /ABOUT switch, the About verb of an exported medium's Autorun.inf):
// the version information the runtime copy carries (runtime_version.h).
#pragma once

namespace player {

// The exit status of a runtime started with /ABOUT.
constexpr int kExitAbout = 123;

// Shows the box, or prints its text on standard output where nobody could see a window (no
// display, or the offscreen platform). Creates its own QApplication when it shows the box, so it is
// called before the runtime makes one. Returns kExitAbout.
int runAboutBox(int argc, char** argv);

} // namespace player
