// lmbtool version FILE: the version information an executable carries (our runtime's section or a
// Windows program's version resource): the fixed file and product versions, then every text of its
// string tables. Ends with 1 when the file carries none.
#include "export/file_version_text.h"
#include "export/version_resource.h"
#include "lmbtool/command.h"
#include "platform/file_handle.h"

#include <cstdio>

namespace lmbtool {
namespace {

std::string quad(std::uint32_t ms, std::uint32_t ls)
{
    return exporting::versionQuadText({static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms),
                                       static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls)});
}

int version(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lmbtool version FILE\n");
        return kUsageError;
    }
    const auto info = exporting::readVersionInfo(platform::pathFromText(args[0]));
    if (!info) {
        std::fprintf(stderr, "lmbtool: %s carries no version information\n", args[0].c_str());
        return 1;
    }
    std::printf("File version: %s\n", quad(info->fileVersionMS, info->fileVersionLS).c_str());
    std::printf("Product version: %s\n", quad(info->productVersionMS, info->productVersionLS).c_str());
    for (const auto& t : info->texts)
        std::printf("%s %s: %s\n", t.table.c_str(), t.key.c_str(), t.value.c_str());
    return 0;
}

} // namespace

LMBTOOL_COMMAND("version",
                "FILE         the version information of an executable (runtime or Windows program)",
                version);

} // namespace lmbtool
