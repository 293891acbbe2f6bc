// The script file a command is given.
#include "lmbtool/script_files.h"

#include "lmbtool/command.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

namespace lmbtool {

bool readScriptFile(const std::string& path, std::string& text)
{
    const auto bytes = platform::readWholeFile(platform::pathFromText(path), kMaxInputFile);
    if (!bytes)
        return false;
    // a long script is not copied on the way: only text that is no UTF-8 already is converted
    if (platform::isPlainAscii(*bytes) || platform::isValidUtf8(*bytes))
        text = std::move(*bytes);
    else
        text = platform::ansiToUtf8(*bytes);
    return true;
}

} // namespace lmbtool
