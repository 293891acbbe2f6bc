// The files that make an export folder start by itself from a medium: Autorun.inf (read by Windows),
// its backup <prefix>.ini beside the runtime (read by the runtime for the Flash installer), and
// autorun.sh, which Linux desktops following the freedesktop autostart rules offer to run when the
// medium is inserted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace exporting {

// Writes the entries of section "Autorun" into `file`, keeping every other entry of an existing
// file: OPEN, ICON, shell\AboutThisCd, its command and, when given, FlashInstaller. False when the
// file could not be written.
bool writeAutorunInf(const std::filesystem::path& file, const std::string& prefix,
                     const std::optional<std::string>& flashCommandLine);

// The backup .ini: Description and FlashInstaller in section "Autorun". False when not written.
bool writeBackupIni(const std::filesystem::path& file, const std::string& flashCommandLine);

// The two-line script that starts `exeName` from the folder the script lies in.
std::string autorunScript(const std::string& exeName);
// Writes it with its execute bits. Throws on failure.
void writeAutorunScript(const std::filesystem::path& file, const std::string& exeName);

} // namespace exporting
