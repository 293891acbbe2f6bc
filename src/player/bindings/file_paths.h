// Paths as scripts write them: '\' (from scripts made on Windows) is taken as the path separator.
#pragma once

#include <filesystem>
#include <string_view>

namespace player {

std::filesystem::path nativePath(std::string_view text);

} // namespace player
