// Reading script files and resolving their includes; see include_files.h.
#include "script/include_files.h"

#include "platform/whole_file.h"
#include "script/list_files.h"

namespace fs = std::filesystem;

namespace script {
namespace {

// Scripts are text a person writes: far below this.
constexpr std::size_t kLargestScriptFile = std::size_t(256) << 20;

} // namespace

std::string decodeScriptFile(std::string_view bytes)
{
    // Splitting the bytes into lines and joining them again gives the decoded text, with every
    // line ended by CR LF, whether the file used CR LF or LF.
    return joinListLines(splitListLines(bytes));
}

std::optional<std::string> readScriptFile(const fs::path& file)
{
    // A file that is unreadable or cannot be read in full within the size limit gives nothing, and
    // so does the include that named it.
    const auto bytes = platform::readWholeFile(file, kLargestScriptFile);
    if (!bytes)
        return std::nullopt;
    return decodeScriptFile(*bytes);
}

pascal::IncludeCallback includeResolver(fs::path scriptFolder)
{
    return [scriptFolder = std::move(scriptFolder)](const std::string& includingFile,
                                                    const std::string& fileName, pascal::IncludeFile& out) {
        // A nested include is looked up beside the file that includes it. The main script passes
        // an empty name, so its includes come from the folder captured here.
        const fs::path folder = includingFile.empty() ? scriptFolder : fs::path(includingFile).parent_path();
        const fs::path file = (folder / fileName).lexically_normal(); // names messages
        auto text = readScriptFile(file);
        if (!text)
            return false;
        out.text = std::move(*text);
        out.path = file.string();
        return true;
    };
}

} // namespace script
