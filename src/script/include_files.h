// Script files and their includes, read the same way by the studio's compile and by the tools: one
// decoding of a script file's bytes into the text the compiler sees, and one include resolver.
#pragma once

#include "pascal/preprocessor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace script {

// A script file's bytes as the compiler sees them: valid UTF-8 as it stands, anything else as text
// of the Windows code page of the files made on Windows; every line ended by CR LF.
std::string decodeScriptFile(std::string_view bytes);

// The decoded text of a script file, or nothing when it cannot be read.
std::optional<std::string> readScriptFile(const std::filesystem::path& file);

// Includes come from the folder of the including file; those of the script itself, which has no file
// name, from `scriptFolder`. An include that is missing or unreadable fails.
pascal::IncludeCallback includeResolver(std::filesystem::path scriptFolder);

} // namespace script
