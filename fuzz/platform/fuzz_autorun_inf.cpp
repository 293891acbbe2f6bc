// Autorun.inf and other INI files the studio updates in place (an existing Autorun.inf on the
// medium, the export settings): the entries an autorun reader asks for, then the entries an export
// writes. Writing one entry changes that entry and keeps every other one as it was, and what is
// written reads back.
#include "platform/ini_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>; // "section\nkey" and its value

Entries everything(const platform::IniFile& ini)
{
    Entries out;
    for (const std::string& s : ini.sections())
        for (const std::string& k : ini.keys(s))
            out.emplace_back(s + "\n" + k, ini.readString(s, k, "\x01missing"));
    return out;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::IniFile ini = platform::IniFile::fromBytes(bytes);
    for (const char* key : {"open", "icon", "label", "action", "shellexecute", "UseAutoPlay"})
        (void)ini.readString("autorun", key, "");
    (void)ini.readInteger("Settings", "Compression", 1);

    const Entries before = everything(ini);
    const std::pair<const char*, const char*> written[] = {
        {"open", "menu.exe"}, {"icon", "menu.exe,0"}, {"label", "Menu \xC3\xA9t\xC3\xA9"}};
    for (const auto& [key, value] : written)
        ini.writeString("autorun", key, value);
    const platform::IniFile again = platform::IniFile::fromBytes(ini.bytes());
    for (const auto& [key, value] : written)
        if (again.readString("autorun", key, "") != value)
            __builtin_trap();
    // Every other entry reads as before the writes.
    for (const auto& [where, value] : before) {
        const size_t cut = where.find('\n');
        const std::string section = where.substr(0, cut), key = where.substr(cut + 1);
        if (sameNoCase(section, "autorun") &&
            (sameNoCase(key, "open") || sameNoCase(key, "icon") || sameNoCase(key, "label")))
            continue;
        if (again.readString(section, key, "\x01missing") != value)
            __builtin_trap();
    }
    return 0;
}
