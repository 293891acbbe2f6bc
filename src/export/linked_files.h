// Linked files: a script line "{.$COPYTODEST name}" (a comment to the compiler) asks that the file
// `name`, relative to the project's folder, travels with the project: the export copies it into the
// export folder, and a project made from a template gets it from the template's folder when it is
// first saved. Names may use either separator; a name whose file part starts with "*" copies into
// the folder, and a file part with wildcards ("pics/*.jpg") copies every matching file.
//
// A name is refused when it would reach outside the two folders (an absolute path, a drive, a ".."
// step): a script cannot make the export or the first save write anywhere else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exporting {

// The name a line links, or nothing when the line is no directive: the line trimmed of blanks and
// control characters must start with "{.$COPYTODEST " (any letter case); the name is what follows,
// up to the last character (the closing brace), trimmed.
std::optional<std::string> linkedFileName(std::string_view line);

enum class LinkedFileOutcome {
    NotADirective,
    Skipped, // nothing matches the source, or source and destination are the same file
    Refused, // the name reaches outside the folders
    Copied,
    Failed, // a copy went wrong (the files copied before it stay)
};

struct LinkedFileResult {
    LinkedFileOutcome outcome = LinkedFileOutcome::NotADirective;
    std::string name;
    std::filesystem::path source;      // the source folder joined with the name
    std::filesystem::path destination; // where it goes (a folder for wildcards)
    std::vector<std::filesystem::path> copied;
    std::string error;
};

// Applies the rule to one script line: copies what it links from `sourceFolder` to the same place
// under `destinationFolder`, creating the folders on the way.
LinkedFileResult copyLinkedFile(std::string_view line, const std::filesystem::path& sourceFolder,
                                const std::filesystem::path& destinationFolder);

} // namespace exporting
