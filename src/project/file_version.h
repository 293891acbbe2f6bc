// The file version that an embedded Windows program or library carries in its version resource
// (VS_FIXEDFILEINFO), stored with each archive entry. Other files carry none.
#pragma once

#include "platform/file_handle.h"

#include <cstdint>
#include <optional>

namespace project {

struct FileVersion {
    uint32_t high = 0; // dwFileVersionMS
    uint32_t low = 0;  // dwFileVersionLS
};

// Reads the version of the PE image open as `file` (positioned reads only, so the file's position
// stays). Nothing for a file that is not a PE image or has no version resource; damaged headers
// never read out of bounds. A read that fails throws platform::FileError.
std::optional<FileVersion> readFileVersion(platform::File& file);

} // namespace project
