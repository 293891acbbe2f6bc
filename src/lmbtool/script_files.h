// Reading the script file a command is given: its bytes taken as the editor would hold them (text
// made on Windows taken in the ANSI code page). Its includes go through the studio's include resolver
// (script/include_files.h).
#pragma once

#include <string>

namespace lmbtool {

bool readScriptFile(const std::string& path, std::string& text);

} // namespace lmbtool
