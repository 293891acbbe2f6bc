// The runtime's own version information: a version block (export/version_block.h) that the runtime
// carries as data in the section ".lmb.version" of its file. The export rewrites it in place in the
// copy it makes (company, description, file version), and the About box (/ABOUT) shows what the
// copy carries.
#pragma once

#include "export/version_block.h"

#include <optional>
#include <span>
#include <string>

namespace player {

// The block as this process has it in memory (as its file held it when it was started).
std::span<const unsigned char> runtimeVersionBlock();
std::optional<exporting::VersionInfo> runtimeVersionInfo();

// The text of the About box: description, version, company and copyright.
std::string runtimeAboutText();

} // namespace player
