// What an export is asked to make: the options of the export dialog (and of `lmbtool export`), their
// defaults and the settings they are kept in between exports.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace exporting {

enum class RuntimeChoice { Full, NoBass, Custom };

// The Flash player's installer command line as the runtime reads it; macros stay unexpanded.
inline constexpr const char* kDefaultFlashCommandLine = "CAB:%PLDIR%\\bin\\swflash.cab";

struct ExportOptions {
    std::string prefix; // base name of the files made
    std::string folder; // the export folder, as the dialog shows it
    RuntimeChoice runtime = RuntimeChoice::Full;
    std::string runtimePath; // macros unexpanded ("%SRCDIR%/player")
    bool includeFlash = false;
    std::string flashCommandLine = kDefaultFlashCommandLine;
    bool appendFlashCommandLine = false;
    bool createAutorunInf = true;
    bool singleExe = true;
    bool compress = true;
    // Copies the shared libraries and Qt plugins the runtime needs into lib/ beside it.
    bool bundleLibraries = false;
    std::string companyName;
    std::string fileDescription;
    std::string fileVersion = "1.0.0.0";
    std::string iconFile; // only used by the Windows NT family; always empty here
    // Whether the run keeps the dialog's choices in the settings (the studio does, lmbtool does not).
    bool storeSettings = false;
};

// The runtime a choice names, macros unexpanded: "%SRCDIR%/player", "%SRCDIR%/PlayerNoBass.bin".
// Custom starts from the full runtime.
std::string runtimePathFor(RuntimeChoice choice);

// Expands path macros.
std::filesystem::path expandedPath(const std::string& text);

// The export folder the dialog opens with: the stored "ExportPath" with its macros expanded, or the
// folder "Export" in the studio's installation folder when that folder does not exist.
std::string defaultExportFolder();

// The Flash player cabinet that ships beside the studio (%PLDIR%/bin/swflash.cab).
std::filesystem::path flashCabinet();

// The options as the dialog opens them for a project file (prefix from its name) whose form does or
// does not use Flash: the stored settings, the defaults for the rest.
ExportOptions defaultExportOptions(const std::filesystem::path& projectFile, bool usesFlash);

// Keeps "ExportPath", "GenerateAutorunInf", "SingleExe", "UPX It !" and "IncludeFlash".
void storeExportSettings(const ExportOptions& options);

// Whether a prefix names a file in the export folder: not empty, no folder separator, not "." or "..".
bool isValidPrefix(const std::string& prefix);

} // namespace exporting
