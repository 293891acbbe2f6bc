// Finding the project to run; see project_location.h.
#include "player/project_location.h"

#include "export/single_executable.h"
#include "platform/file_handle.h"
#include "platform/text_encoding.h"

#include <cstring>

namespace fs = std::filesystem;

namespace player {
namespace {

bool isProjectArgument(const std::string& arg)
{
    std::error_code ec;
    const fs::path p = platform::pathFromText(arg);
    if (fs::is_regular_file(p, ec))
        return true;
    const std::string ext = p.extension().string();
    return platform::equalsNoCase(ext, ".lmb");
}

// An executable made by the export carries the marker beside the offset. Our runtime is an ELF file
// whose bytes 46 to 53 hold section-header fields until the export writes there, so the offset alone
// would read those as a position: only a marked file carries a project.
bool carriesProject(const fs::path& program)
{
    try {
        platform::File f = platform::File::openForReading(program);
        char marker[4] = {};
        if (f.readAt(marker, 4, exporting::kEmbeddedProjectMarkerAt) != 4)
            return false;
        return std::memcmp(marker, exporting::kEmbeddedProjectMarker, 4) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<ProjectLocation> locateProject(const std::vector<std::string>& arguments,
                                             const fs::path& program)
{
    std::optional<exporting::EmbeddedProject> embedded;
    try {
        if (carriesProject(program))
            embedded = exporting::findEmbeddedProject(program);
    } catch (const std::exception&) {
    }
    if (embedded && embedded->size > 0)
        return ProjectLocation{program, embedded->offset, true, arguments};

    if (!arguments.empty() && isProjectArgument(arguments.front())) {
        const fs::path file = platform::pathFromText(arguments.front());
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return std::nullopt;
        return ProjectLocation{file, 0, false, {arguments.begin() + 1, arguments.end()}};
    }

    fs::path beside = program;
    beside.replace_extension(".lmb");
    std::error_code ec;
    if (fs::is_regular_file(beside, ec))
        return ProjectLocation{beside, 0, false, arguments};
    return std::nullopt;
}

} // namespace player
