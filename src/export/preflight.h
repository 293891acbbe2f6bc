// The export's pre-flight check: before anything is written, what will break on the medium or on
// the machine it is played on. Every finding is a warning in the log; none stops the export.
//
//   - linked files that do not exist;
//   - script strings naming absolute paths of this machine (/home/…, C:\…), which the target lacks;
//   - files whose names clash on a file system that ignores case;
//   - names beyond the limits of a CD's file system (ISO 9660 with Joliet: 64 characters a name,
//     8 folder levels, no * / : ; ? \ in names);
//   - the total size against a 700 MB CD and a 4.7 GB DVD.
#pragma once

#include "export/export_log.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exporting {

struct PlannedFile {
    std::string relative; // below the export folder, with "/"
    std::uint64_t size = 0;
};

struct PreflightInput {
    std::vector<PlannedFile> files;
    std::vector<std::string> missingLinkedFiles; // names as the script gives them
    std::vector<std::string> scriptLines;
    std::string homeFolder; // this machine's home folder ("" when unknown)
};

using Finding = std::pair<LogKind, std::string>;

std::vector<Finding> preflightFindings(const PreflightInput& input);

// The strings of Pascal script lines that name an absolute path of this machine: (1-based line,
// the string).
std::vector<std::pair<int, std::string>> absolutePathStrings(const std::vector<std::string>& lines,
                                                             const std::string& homeFolder);

inline constexpr std::uint64_t kCdBytes = 700ull * 1024 * 1024;
inline constexpr std::uint64_t kDvdBytes = 4'700'000'000ull;

} // namespace exporting
