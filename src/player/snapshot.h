// The runtime's snapshot switch: the form of a project file (or of a form file) built with the views,
// laid out offscreen and written as a PNG of its client area. This is how tests, CI and users get a
// picture of a form without a display. For a project in run mode the script runs first: the picture
// is taken once the main block has shown the form (and MS milliseconds later), then the run ends
// with 0; a form file, or /DESIGN, shows the form as stored, without a script.
//
//   player /SNAPSHOT=OUT.png [/SNAPSHOTDELAY=MS] [/DESIGN] FILE
//
// /DESIGN draws the design-mode views (placeholders, hidden controls); without it the run-mode views.
// /SNAPSHOTDELAY lets a run-mode form animate for MS milliseconds (at most a minute) before the
// picture is taken. Exit status: 0 written, 102 no file to load, 30 anything else, with a message on
// standard error.
#pragma once

#include <string>
#include <vector>

namespace player {

struct SnapshotRequest {
    std::string output;  // the PNG to write
    std::string input;   // the project or form file
    bool design = false; // design-mode views
    int delayMs = 0;     // run-mode time before the picture
};

constexpr int kExitOk = 0;
constexpr int kExitFailure = 30;
constexpr int kExitNoFile = 102;

// Finds the snapshot switches among the arguments (without the program name). False when there is
// no /SNAPSHOT switch; `error` is set for a malformed one.
bool parseSnapshotArguments(const std::vector<std::string>& args, SnapshotRequest& request,
                            std::string& error);

// Writes the snapshot of the form as stored; needs a QApplication. Returns the exit status and prints
// failures to stderr.
int runSnapshot(const SnapshotRequest& request);

// Whether a file is a project (its form can run a script), not a form file.
bool isProjectFile(const std::string& file);

// Runs the project's script and writes the snapshot of its shown form (snapshot_run.cpp); needs a
// QApplication and %TMPAPPDIR%.
int runScriptSnapshot(const SnapshotRequest& request);

} // namespace player
