// A project read for running: the form stream, the editor's lines (for naming source lines to the
// studio), the composed script text of its last successful compile (script.txt), and its embedded
// files unpacked into a fresh %Embedded% folder under %TMPAPPDIR%. No password is asked: the password
// protects editing, not running.
#pragma once

#include "player/project_location.h"

#include <filesystem>
#include <string>
#include <vector>

namespace player {

struct LoadedProject {
    std::string formStream;
    std::vector<std::string> lines;
    std::string scriptText; // as the compiler sees it; empty when the file stores none
    std::filesystem::path embeddedDir;
};

// Throws project::ProjectLoadError for a file that is no project (or cannot be read) and
// platform::Error when the embedded files cannot be unpacked.
LoadedProject loadProjectForRun(const ProjectLocation& where, const std::filesystem::path& tmpAppDir);

} // namespace player
