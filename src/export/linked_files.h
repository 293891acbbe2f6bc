// Linked files: a script line `{.$COPYTODEST media\intro.avi}` asks the export to copy that file from
// the project's folder to the same place under the export folder. A wildcard in the last name
// (`sounds\*.wav`) copies every match into that folder. Names may use either separator, and are
// found without regard to case, as on the system the projects were made on.
#pragma once

#include "export/export_log.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exporting {

// The name a directive line gives, or nothing when the line is not a directive.
std::optional<std::string> linkedFileName(std::string_view line);

// What one directive copies.
struct LinkedFilePlan {
    std::string name;                           // as the script gives it
    std::vector<std::filesystem::path> sources; // the matching files (or one folder)
    std::filesystem::path destination;          // the target file, or for a wildcard the target folder
    bool wildcard = false;
    bool outsideExport = false; // the name climbs out of the export folder: never copied
};

LinkedFilePlan planLinkedFile(const std::filesystem::path& projectFolder,
                              const std::filesystem::path& exportFolder, const std::string& name);

// Copies the linked files of every directive among `lines`, in order, logging each copy and each
// failure (a warning). Returns the number of directives whose copy succeeded.
int copyLinkedFiles(const std::vector<std::string>& lines, const std::filesystem::path& projectFolder,
                    const std::filesystem::path& exportFolder, ExportLog& log);

} // namespace exporting
