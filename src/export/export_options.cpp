// Defaults and stored settings of the export; see export_options.h.
#include "export/export_options.h"

#include "platform/file_handle.h"
#include "platform/path_macros.h"
#include "platform/settings.h"

namespace exporting {

namespace general = platform::settings::general;
namespace fs = std::filesystem;

std::string runtimePathFor(RuntimeChoice choice)
{
    // Custom gets the full runtime's path as its starting point. The %SRCDIR% macro stays in the
    // text, and expandedPath turns it into a real path.
    return choice == RuntimeChoice::NoBass ? "%SRCDIR%/PlayerNoBass.bin" : "%SRCDIR%/player";
}

fs::path expandedPath(const std::string& text)
{
    return platform::pathFromText(platform::ExpandPathMacros(text));
}

std::string defaultExportFolder()
{
    // The stored folder is only kept if it is not empty after expansion and names an existing
    // directory. An error while checking counts as "not a directory", because ec swallows it. In
    // either failing case the result is Export under sourceDir().
    const std::string stored = platform::ExpandPathMacros(general::ExportPath.read(""));
    std::error_code ec;
    if (!stored.empty() && fs::is_directory(platform::pathFromText(stored), ec))
        return stored;
    return platform::pathText(platform::sourceDir() / "Export");
}

fs::path flashCabinet()
{
    return expandedPath("%PLDIR%/bin/swflash.cab");
}

ExportOptions defaultExportOptions(const fs::path& projectFile, bool usesFlash)
{
    ExportOptions o;
    o.prefix = platform::pathText(projectFile.stem());
    o.folder = defaultExportFolder();
    o.runtimePath = runtimePathFor(o.runtime);
    o.createAutorunInf = general::GenerateAutorunInf.read();
    o.singleExe = general::SingleExe.read();
    o.compress = general::UpxIt.read();
    // Separate libraries are bundled only when the runtime is not made into a single executable.
    o.bundleLibraries = !o.singleExe;
    o.flashCommandLine = general::FlashPlayerInstallerCmdLine.read();
    std::error_code ec;
    // Flash is included only if the form uses it and the cabinet exists as a regular file.
    // appendFlashCommandLine still follows usesFlash alone, so it can be true while includeFlash
    // is false.
    o.includeFlash = usesFlash && fs::is_regular_file(flashCabinet(), ec);
    o.appendFlashCommandLine = usesFlash;
    // Including Flash overrides the stored GenerateAutorunInf and the stored installer command
    // line.
    if (o.includeFlash) {
        // As ticking the box in the dialog does.
        o.createAutorunInf = true;
        o.flashCommandLine = kDefaultFlashCommandLine;
    }
    return o;
}

void storeExportSettings(const ExportOptions& o)
{
    general::ExportPath.write(o.folder);
    general::GenerateAutorunInf.write(o.createAutorunInf);
    general::SingleExe.write(o.singleExe);
    general::UpxIt.write(o.compress);
    general::IncludeFlash.write(o.includeFlash);
}

bool isValidPrefix(const std::string& prefix)
{
    // Examples: "game" passes; "", ".", "..", "a/b", "a\\b" and a name with an embedded NUL are
    // refused. Either separator is refused, whatever the platform.
    return !prefix.empty() && prefix != "." && prefix != ".." && prefix.find('/') == std::string::npos &&
           prefix.find('\\') == std::string::npos && prefix.find('\0') == std::string::npos;
}

} // namespace exporting
