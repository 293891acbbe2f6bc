// Autorun.inf, the backup .ini and autorun.sh; see autorun_files.h.
#include "export/autorun_files.h"

#include "platform/ini_file.h"
#include "platform/lang.h"
#include "platform/whole_file.h"

namespace exporting {
namespace {

constexpr const char* kSection = "Autorun";

// The file as it stands, or an empty one when there is none; nothing when it exists but cannot be
// read (it is then left alone rather than replaced by the new entries only).
std::optional<platform::IniFile> existing(const std::filesystem::path& file)
{
    platform::IniFile ini;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return ini;
    if (!ini.load(file))
        return std::nullopt;
    return ini;
}

// A word for the shell in single quotes.
std::string shellQuoted(const std::string& s)
{
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

bool writeAutorunInf(const std::filesystem::path& file, const std::string& prefix,
                     const std::optional<std::string>& flashCommandLine)
{
    auto ini = existing(file);
    if (!ini)
        return false;
    const std::string exe = "\"" + prefix + ".exe\"";
    // Written as they stand: Windows reads the quotes of these values itself.
    ini->writeRawString(kSection, "OPEN", exe);
    ini->writeRawString(kSection, "ICON", "\"" + prefix + ".exe,0\"");
    ini->writeRawString(kSection, "shell\\AboutThisCd", platform::GetLangString("AboutThisCd"));
    ini->writeRawString(kSection, "shell\\AboutThisCd\\command", exe + " \"/ABOUT\"");
    if (flashCommandLine)
        ini->writeRawString(kSection, "FlashInstaller", *flashCommandLine);
    return ini->save(file);
}

bool writeBackupIni(const std::filesystem::path& file, const std::string& flashCommandLine)
{
    auto ini = existing(file);
    if (!ini)
        return false;
    ini->writeRawString(kSection, "Description", "This file is used as backup. DON'T DELETE !!!");
    ini->writeRawString(kSection, "FlashInstaller", flashCommandLine);
    return ini->save(file);
}

std::string autorunScript(const std::string& exeName)
{
    return "#!/bin/sh\ncd \"$(dirname \"$0\")\" && exec ./" + shellQuoted(exeName) + " \"$@\"\n";
}

void writeAutorunScript(const std::filesystem::path& file, const std::string& exeName)
{
    platform::replaceFile(file, autorunScript(exeName));
    // A replaced file keeps the permissions of the old one: set the execute bits afterwards.
    platform::File::openForUpdate(file).setPermissions(0755);
}

} // namespace exporting
