// INI files of the system utilities, on the profile-file semantics of the platform layer (a write
// changes one entry and keeps every other line).
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/runtime.h"

namespace fs = std::filesystem;

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// The result of load is not checked: a missing or unreadable file leaves the IniFile as it was
// constructed.
platform::IniFile load(const std::string& file)
{
    platform::IniFile ini;
    ini.load(nativePath(file));
    return ini;
}

// Loads, edits and saves; false when an existing file cannot be read or the file cannot be written.
template <typename Edit> bool change(const std::string& file, Edit edit)
{
    const fs::path p = nativePath(file);
    platform::IniFile ini;
    std::error_code ec;
    // A file that does not exist starts empty and is created by save; one that exists but cannot
    // be read is left alone so its other lines are not lost. The error_code form makes a failing
    // existence check count as absent rather than throw.
    if (!ini.load(p) && fs::exists(p, ec))
        return false;
    edit(ini);
    return ini.save(p);
}

void getIniString(Runtime&, HostCall& c)
{
    // Arguments are Section, Key, Default, FileName.
    c.result = Value::string(load(str(c, 3)).readString(str(c, 0), str(c, 1), str(c, 2)));
}
void iniKeyExists(Runtime&, HostCall& c)
{
    c.result = Value::boolean(load(str(c, 2)).value(str(c, 0), str(c, 1)).has_value());
}
void isIniSectionEmpty(Runtime&, HostCall& c)
{
    c.result = Value::boolean(load(str(c, 1)).keys(str(c, 0)).empty());
}
void setIniString(Runtime&, HostCall& c)
{
    const std::string section = str(c, 0), key = str(c, 1), value = str(c, 2);
    c.result =
        Value::boolean(change(str(c, 3), [&](platform::IniFile& i) { i.writeString(section, key, value); }));
}
void deleteIniEntry(Runtime&, HostCall& c)
{
    const std::string section = str(c, 0), key = str(c, 1);
    // Whether the change succeeded is not reported to the script.
    change(str(c, 2), [&](platform::IniFile& i) { i.deleteKey(section, key); });
}
void deleteIniSection(Runtime&, HostCall& c)
{
    const std::string section = str(c, 0);
    change(str(c, 1), [&](platform::IniFile& i) { i.eraseSection(section); });
}
// WriteToIni(FileName, Section, Key, Value): any simple value, written as its text.
void writeToIni(Runtime&, HostCall& c)
{
    // Unlike the other writers, the file name is the first argument.
    const std::string section = str(c, 1), key = str(c, 2), value = c.arg(3).asString();
    change(str(c, 0), [&](platform::IniFile& i) { i.writeString(section, key, value); });
}

// GetIniInt(Section, Key, Default, Min, Max, Filename): a value outside Min..Max gives the default
// (unless both are 0).
void getIniInt(Runtime&, HostCall& c)
{
    // With Min 1, Max 10 and a stored 42 the result is Default; with Min and Max both 0 any stored
    // value passes.
    const std::int64_t def = c.arg(2).asInt(), min = c.arg(3).asInt(), max = c.arg(4).asInt();
    // Default is narrowed to int for the lookup.
    std::int64_t v = load(str(c, 5)).readInteger(str(c, 0), str(c, 1), static_cast<int>(def));
    if ((min != 0 || max != 0) && (v < min || v > max))
        v = def;
    c.result = Value::integer(v);
}
void getIniBool(Runtime&, HostCall& c)
{
    const auto v = load(str(c, 3)).value(str(c, 0), str(c, 1));
    // Compared case-insensitively; text that is none of the listed words, or a missing key, keeps
    // the default.
    bool result = c.arg(2).asBool();
    if (v) {
        const std::string t = platform::toLowerAscii(*v);
        if (t == "1" || t == "yes" || t == "true" || t == "on")
            result = true;
        else if (t == "0" || t == "no" || t == "false" || t == "off")
            result = false;
    }
    c.result = Value::boolean(result);
}
void setIniInt(Runtime&, HostCall& c)
{
    const std::string section = str(c, 0), key = str(c, 1), value = std::to_string(c.arg(2).asInt());
    c.result =
        Value::boolean(change(str(c, 3), [&](platform::IniFile& i) { i.writeString(section, key, value); }));
}
void setIniBool(Runtime&, HostCall& c)
{
    // Booleans are written as "1" and "0", both of which GetIniBool reads back.
    const std::string section = str(c, 0), key = str(c, 1), value = c.arg(2).asBool() ? "1" : "0";
    c.result =
        Value::boolean(change(str(c, 3), [&](platform::IniFile& i) { i.writeString(section, key, value); }));
}

constexpr BindingRow kRows[] = {
    routine("GetIniInt", getIniInt),
    routine("GetIniBool", getIniBool),
    routine("SetIniInt", setIniInt),
    routine("SetIniBool", setIniBool),
    routine("GetIniString", getIniString),
    routine("IniKeyExists", iniKeyExists),
    routine("IsIniSectionEmpty", isIniSectionEmpty),
    routine("SetIniString", setIniString),
    routine("DeleteIniEntry", deleteIniEntry),
    routine("DeleteIniSection", deleteIniSection),
    routine("WriteToIni", writeToIni),
};

} // namespace

std::span<const BindingRow> iniBindings()
{
    return kRows;
}

} // namespace player
