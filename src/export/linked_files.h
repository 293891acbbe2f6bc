// Linked files: a script line "{.$COPYTODEST name}" (a comment to the compiler) asks that the file
// `name`, relative to the project's folder, travels with the project: the export copies it into the
// export folder, and a project made from a template gets it from the template's folder when it is
// first saved. Names may use either separator, and are found without regard to letter case, as on
// the system the projects were made on; a file part with wildcards ("pics/*.jpg", or one that
// starts with "*") copies every matching file into the folder.
//
// A name is refused when it would reach outside the two folders (an absolute path, a drive, a ".."
// step): a script cannot make the export or the first save write anywhere else.
#pragma once

#include "export/export_log.h"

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

// What a name would copy, found without copying anything.
struct LinkedFilePlan {
    std::string name;                           // as the script gives it
    bool refused = false;                       // the name reaches outside the folders
    bool wildcard = false;                      // the file part holds "*" or "?"
    std::filesystem::path source;               // the source folder joined with the name
    std::filesystem::path destination;          // where it goes (a folder for wildcards)
    std::vector<std::filesystem::path> sources; // the regular files that match, sorted
    // Where one of `sources` is copied to.
    std::filesystem::path targetOf(const std::filesystem::path& matched) const
    {
        return wildcard ? destination / matched.filename() : destination;
    }
};
LinkedFilePlan planLinkedFile(const std::filesystem::path& sourceFolder,
                              const std::filesystem::path& destinationFolder, const std::string& name);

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

// The export's part: every directive among `lines`, in order, with each copy logged and a failed
// or refused one as a warning. Returns the number of directives whose copy was made.
int copyLinkedFiles(const std::vector<std::string>& lines, const std::filesystem::path& projectFolder,
                    const std::filesystem::path& exportFolder, ExportLog& log);

} // namespace exporting
