// The compression step; see compression.h.
#include "export/compression.h"

#include "export/file_copy.h"
#include "platform/file_handle.h"
#include "platform/lang.h"
#include "platform/path_macros.h"
#include "platform/process.h"

namespace exporting {

namespace fs = std::filesystem;

void PlainPackerRunner::run(const std::vector<std::string>& argv)
{
    // The packer's outcome is not passed back; compressExecutable judges the packing only by the
    // file's size.
    platform::runProgram(argv);
}

std::optional<fs::path> findPacker()
{
    // The packer in the UPX folder under the source folder wins; the PATH is searched only when
    // that file is not executable.
    const fs::path shipped = platform::sourceDir() / "UPX" / "upx";
    if (platform::isExecutableFile(shipped))
        return shipped;
    return platform::findProgram("upx");
}

std::int64_t compressExecutable(const fs::path& exe, ExportLog& log, PackerRunner& runner)
{
    log.add(LogKind::Information, platform::GetLangString("COMPWITHUPX"));
    const auto before = static_cast<std::int64_t>(fileSize(exe));
    if (const auto packer = findPacker())
        runner.run({platform::pathText(*packer), platform::pathText(exe)});
    const auto after = static_cast<std::int64_t>(fileSize(exe));
    // Both sizes are read even without a packer, so that case reports 0. Example: 900,000 bytes
    // before and 400,000 after give 500,000, shown as 488 KB by integer division.
    const std::int64_t reduced = before - after;
    log.add(LogKind::Information,
            platform::formatMessage(platform::GetLangString("FINUPX"),
                                    {std::to_string(reduced), std::to_string(reduced / 1024)}));
    return reduced;
}

} // namespace exporting
