// Template folders, listing and names; see templates.h.
#include "project/templates.h"

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"
#include "project/embedded_files.h"

#include <algorithm>
#include <set>

namespace project {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProjectSuffix = ".lmb";
// The longest name whose picture's file name (name + ".lmb.bmp") still fits a file system's 255 bytes.
constexpr std::size_t kMaxTemplateName = 255 - 8;

// symlink_status counts a dangling link as existing; a failed query counts as absent.
bool anyExists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

} // namespace

// The suffixes are appended to the whole path rather than replacing the extension: "Demo.lmb"
// gives "Demo.lmb.bmp" and "Demo.lmb.txt".
TemplateFiles templateFiles(const fs::path& projectFile)
{
    TemplateFiles f;
    f.project = projectFile;
    f.picture = projectFile;
    f.picture += ".bmp";
    f.description = projectFile;
    f.description += ".txt";
    return f;
}

TemplateFiles templateFiles(const fs::path& folder, std::string_view name)
{
    // The name gets ".lmb" and is joined under the folder, so "Demo" in "T" gives "T/Demo.lmb".
    return templateFiles(folder / platform::pathFromText(std::string(name) + std::string(kProjectSuffix)));
}

fs::path userTemplatesFolder()
{
    return platform::userInstallFolder() / "Templates";
}

std::vector<fs::path> templateFolders(const fs::path& installDir)
{
    std::vector<fs::path> folders{userTemplatesFolder()};
    const fs::path install = installDir / "Templates";
    // When the install and per-user folders are the same path, it is listed once so its templates
    // are not read twice.
    if (install != folders.front())
        folders.push_back(install);
    return folders;
}

fs::path templateWriteFolder(const fs::path& installDir)
{
    const fs::path install = installDir / "Templates";
    std::error_code ec;
    // If Templates does not exist yet, the install folder itself must be writable for it to be
    // created there; the install path is returned even though it may not exist.
    const bool writable = fs::is_directory(install, ec) ? platform::isWritableFolder(install)
                                                        : platform::isWritableFolder(installDir);
    return writable ? install : userTemplatesFolder();
}

std::vector<TemplateEntry> listTemplates(const std::vector<fs::path>& folders)
{
    std::vector<TemplateEntry> out;
    std::set<std::string> seen;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        // A missing or unreadable folder ends its own loop through the error code, and the
        // remaining folders are still read.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            // is_regular_file follows symbolic links, so a link to a file counts; folders and
            // other entries are skipped.
            if (!it->is_regular_file(kind))
                continue;
            const std::string file = platform::pathText(it->path().filename());
            // The suffix matches in any case, and a file named just ".lmb" is skipped because it
            // would leave an empty name.
            if (file.size() <= kProjectSuffix.size() ||
                !platform::equalsNoCase(std::string_view(file).substr(file.size() - kProjectSuffix.size()),
                                        kProjectSuffix))
                continue;
            std::string name = file.substr(0, file.size() - kProjectSuffix.size());
            // The first folder in the list wins: a name already seen in any case hides later ones.
            if (!seen.insert(lowerCaseFileName(name)).second)
                continue;
            out.push_back({std::move(name), it->path()});
        }
    }
    // Ordered by the lower-cased name, so "alpha", "Beta", "gamma" sort together regardless of
    // case.
    std::sort(out.begin(), out.end(), [](const TemplateEntry& a, const TemplateEntry& b) {
        const std::string la = lowerCaseFileName(a.name), lb = lowerCaseFileName(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    return out;
}

bool isValidTemplateName(std::string_view name)
{
    // Length counts bytes, so a name of multi-byte characters reaches the limit sooner than its
    // character count suggests.
    if (name.empty() || name.size() > kMaxTemplateName || name == "." || name == "..")
        return false;
    // Rejects names made only of spaces, such as "   "; "a b" passes.
    if (name.find_first_not_of(' ') == std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\';
    });
}

std::string uniqueTemplateName(const std::vector<fs::path>& folders, const std::string& wanted)
{
    // A name counts as taken when any of its three files exists in any folder, so a leftover
    // picture alone blocks it.
    const auto taken = [&](const std::string& name) {
        for (const fs::path& folder : folders) {
            const TemplateFiles f = templateFiles(folder, name);
            if (anyExists(f.project) || anyExists(f.picture) || anyExists(f.description))
                return true;
        }
        return false;
    };
    if (!taken(wanted))
        return wanted;
    // A folder cannot hold more templates of one name than this; the bound only keeps a broken
    // file system from turning this into an endless loop.
    for (int n = 2; n < 1000000; ++n) {
        // The number follows the name directly: "Demo" tries "Demo2", "Demo3" and so on.
        const std::string name = wanted + std::to_string(n);
        if (!taken(name))
            return name;
    }
    throw platform::Error("No free template name for \"" + wanted + "\"");
}

} // namespace project
