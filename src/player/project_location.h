// Where the runtime finds the project it runs, in this order:
//   1. the first argument, when the program carries no project of its own and the argument names an
//      existing file or a file ending in .lmb (a missing .lmb file is "no project");
//   2. the project appended to the program's own file (the offset at byte 46, the marker at 50);
//   3. <the program's own base name>.lmb beside the program (a folder export);
// else there is none and the runtime ends with 102. The arguments that are not the project are the
// run parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace player {

struct ProjectLocation {
    std::filesystem::path file;
    std::uint64_t offset = 0; // where the project starts in `file`
    bool appended = false;
    std::vector<std::string> parameters;
};

// `program` is the runtime's own file. Never throws: an unreadable program counts as one without a
// project.
std::optional<ProjectLocation> locateProject(const std::vector<std::string>& arguments,
                                             const std::filesystem::path& program);

} // namespace player
