// Project templates: a template named N is the project file N.lmb in a templates folder, with a
// picture of its form beside it (N.lmb.bmp, 210 x 157 pixels) and a description (N.lmb.txt, plain
// text lines). The studio ships its templates in Templates/ of its install folder; when that folder
// cannot be written (an installed studio), new templates go to the per-user folder
// $XDG_DATA_HOME/Lumeni Zarerud/Templates, and the list shows both, the user's first.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace project {

constexpr int kTemplatePictureWidth = 210;
constexpr int kTemplatePictureHeight = 157;

// The three files of a template, from its project file N.lmb.
struct TemplateFiles {
    std::filesystem::path project;     // N.lmb
    std::filesystem::path picture;     // N.lmb.bmp
    std::filesystem::path description; // N.lmb.txt
};
TemplateFiles templateFiles(const std::filesystem::path& projectFile);
TemplateFiles templateFiles(const std::filesystem::path& folder, std::string_view name);

// The per-user templates folder (it may not exist yet).
std::filesystem::path userTemplatesFolder();
// The folders templates are read from: the per-user folder, then the install folder's Templates.
std::vector<std::filesystem::path> templateFolders(const std::filesystem::path& installDir);
// Where a new template goes: the install folder's Templates while the studio may write there, else
// the per-user folder.
std::filesystem::path templateWriteFolder(const std::filesystem::path& installDir);

struct TemplateEntry {
    std::string name; // the file name without ".lmb"
    std::filesystem::path file;
};
// Every *.lmb file of the folders, sorted by name without regard to case. A name met in an earlier
// folder hides the same name in a later one. Missing folders give nothing.
std::vector<TemplateEntry> listTemplates(const std::vector<std::filesystem::path>& folders);

// Whether `name` can name a template: a plain file name (no folder separator, not "." or "..", no
// control character, not empty or blank) short enough for its picture's file name.
bool isValidTemplateName(std::string_view name);

// `wanted` when no file of a template of that name exists in any of the folders, else wanted + "2",
// wanted + "3" … , the first that is free in all of them: an existing template is never overwritten
// or hidden.
std::string uniqueTemplateName(const std::vector<std::filesystem::path>& folders, const std::string& wanted);

} // namespace project
