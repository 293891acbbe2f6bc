// Whether the studio has a display to open its windows on, and how it ends when it has none: one line
// on standard error, its temporary folder removed, and the status kExitNoDisplay, never an abort
// inside Qt's start-up.
#pragma once

#include <functional>
#include <string>

namespace shell {

// Empty when Qt can be expected to find a display; otherwise why not, for the error line. A platform
// that draws without a display (QT_QPA_PLATFORM=offscreen, minimal, vnc …) always counts as one; the
// desktop platforms need DISPLAY (X11) or WAYLAND_DISPLAY (or a Wayland session).
std::string missingDisplayReason();

// Writes the one line that tells why the studio ends ("LMB: no display …").
void reportNoDisplay(const std::string& reason);

// While it lives, a Qt start-up that fails for want of a display (a DISPLAY that names no running
// server, a platform plugin that cannot start) runs `cleanUp`, reports in one line and ends the
// process with `status`, instead of Qt's abort. The platform's warnings of a failed start are
// dropped with it; those of a start that succeeds are passed on when the guard ends.
class DisplayFailureGuard {
public:
    DisplayFailureGuard(std::function<void()> cleanUp, int status);
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

} // namespace shell
