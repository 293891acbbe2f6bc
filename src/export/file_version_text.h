// The file version as the user types it in the export dialog or gives it to lmbtool, and the four
// numbers of the fixed file version made from it.
#pragma once

#include "export/version_block.h"

#include <optional>
#include <string>
#include <string_view>

namespace exporting {

// The typed version completed to four parts ("2" -> "2.0.0.0", "2.1." -> "2.1.0.0"), or nothing
// when it is refused: a character other than a digit or a dot, more than four parts, an empty part
// other than a trailing one, or a part above 65535 (the fixed version keeps 16 bits per part).
std::optional<std::string> completeFileVersion(std::string_view typed);

// The fixed file version of a version text: four decimal numbers between dots, each kept to its low
// 16 bits; all four 0 when the text is not four numbers.
VersionQuad versionQuadOf(std::string_view text);

// "1.2.3.4".
std::string versionQuadText(const VersionQuad& v);

} // namespace exporting
