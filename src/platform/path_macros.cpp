// The path macro expander. Each macro's value is computed only when the text holds the macro, so a
// text without "%" costs one scan and the folder lookups run only for the macros in use.
#include "platform/path_macros.h"

#include "platform/system_folders.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Folders decided at start-up. The mutex guards every field, which is reached only through get and
// set.
struct StartupDirs {
    std::mutex mutex;
    fs::path tmpApp;
    fs::path embedded;
    fs::path source;
    fs::path player;
};

StartupDirs& dirs()
{
    static StartupDirs d;
    return d;
}

// Takes a pointer to member, so one locked accessor serves all four folders.
fs::path get(fs::path StartupDirs::*member)
{
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    return d.*member;
}

void set(fs::path StartupDirs::*member, const fs::path& value)
{
    auto& d = dirs();
    std::lock_guard lock(d.mutex);
    // Stored without a trailing separator, so "/a/b/" and "/a/b" expand alike.
    d.*member = fs::path(withoutTrailingSeparator(value.string()));
}

std::string text(const fs::path& p)
{
    return withoutTrailingSeparator(p.string());
}

std::string playerDirText()
{
    const fs::path p = get(&StartupDirs::player);
    // An unset player folder falls back to the running executable's folder.
    return text(p.empty() ? executableDir() : p);
}

struct Macro {
    std::string_view name;
    std::string (*value)();
};

// The order matters: later macros apply to the values inserted by earlier ones.
const Macro kMacros[] = {
    {"%TMPAPPDIR%", [] { return text(tmpAppDir()); }},
    {"%Embedded%", [] { return text(embeddedDir()); }},
    {"%TMP%", [] { return text(systemTempDir()) + (systemTempDir() == "/" ? "" : "/"); }},
    {"%SYS%", [] { return std::string("/usr/lib"); }},
    {"%PF%", [] { return std::string("/opt"); }},
    {"%COMMON%", [] { return std::string("/usr/share"); }},
    {"%WIN%", [] { return std::string("/usr"); }},
    {"%SRCDIR%", [] { return text(sourceDir()); }},
    {"%PLDIR%", playerDirText},
    {"%SRCDRIVE%", [] { return mountPointOf(sourceDir()); }},
    {"%desktop%", [] { return text(userDir("DESKTOP", "Desktop")); }},
    {"%fonts%", [] { return text(dataHome() / "fonts"); }},
    {"%programs%", [] { return text(dataHome() / "applications"); }},
    {"%STARTMENU%", [] { return text(dataHome() / "applications"); }},
    {"%startup%", [] { return text(configHome() / "autostart"); }},
    {"%UserName%", loginName},
    {"%CompName%", hostName},
    {"%NETHOOD%", [] { return text(dataHome()); }},
    {"%MYDOCS%", [] { return text(userDir("DOCUMENTS", "Documents")); }},
    {"%RECENT%", [] { return text(dataHome()); }},
    {"%SENDTO%", [] { return text(dataHome()); }},
    {"%TEMPLATES%", [] { return text(userDir("TEMPLATES", "Templates")); }},
    {"%n", [] { return std::string("\r\n"); }},
};

// ASCII only; all other bytes compare as they are.
char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Every macro starts with "%", so the search jumps from one percent sign to the next.
size_t findNoCase(const std::string& hay, std::string_view needle, size_t from)
{
    // The first character of needle is the '%' just found, so the comparison starts at k = 1. Once
    // a '%' sits too close to the end for the needle to fit, every later one does too, hence the
    // early return.
    for (size_t i = hay.find('%', from); i != std::string::npos; i = hay.find('%', i + 1)) {
        if (i + needle.size() > hay.size())
            return std::string::npos;
        size_t k = 1;
        while (k < needle.size() && upper(hay[i + k]) == upper(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string ExpandPathMacros(std::string_view input)
{
    std::string s(input);
    // A text without a percent sign is returned without computing any macro value.
    if (s.find('%') == std::string::npos)
        return s;
    // %NETHOOD% precedes %n in the table, so its leading "%N" is replaced as part of the whole
    // name before %n could take it.
    for (const Macro& m : kMacros) {
        size_t pos = findNoCase(s, m.name, 0);
        if (pos == std::string::npos)
            continue;
        // Computed once per macro per call, and only for a macro that occurs. Example: with the
        // source folder /home/u/p, "%srcdir%/a.txt" becomes "/home/u/p/a.txt".
        const std::string value = m.value();
        // One left-to-right pass: scanning resumes after each inserted value, so a value is never
        // scanned again for the macro that produced it.
        std::string out;
        out.reserve(s.size() + value.size());
        size_t done = 0;
        while (pos != std::string::npos) {
            out.append(s, done, pos - done);
            out += value;
            done = pos + m.name.size();
            pos = findNoCase(s, m.name, done);
        }
        out.append(s, done, std::string::npos);
        s = std::move(out);
    }
    return s;
}

std::string CollapsePathMacros(std::string_view input)
{
    std::vector<std::pair<std::string, std::string_view>> folders; // value, macro
    for (const Macro& m : kMacros) {
        // Skipped: %n is a line break, the user and host names are not folders, and %TMP%'s value
        // ends in a slash.
        if (m.name == "%n" || m.name == "%UserName%" || m.name == "%CompName%" || m.name == "%TMP%")
            continue;
        std::string v = m.value();
        // Empty and one-character values (unset folders, "/") are left out, so they can never
        // replace every slash.
        if (v.size() > 1)
            folders.emplace_back(std::move(v), m.name);
    }
    // Longest first, so a folder becomes its most specific macro. stable_sort keeps table order
    // among values of equal length, so %programs% wins over %STARTMENU%, which has the same value.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string s(input);
    for (const auto& [value, name] : folders) {
        std::string out;
        size_t done = 0;
        for (size_t pos = s.find(value); pos != std::string::npos; pos = s.find(value, pos + 1)) {
            const size_t end = pos + value.size();
            // Skips matches that start inside text already replaced and matches that run on into a
            // longer name. With %SRCDIR% at /home/u/p, "/home/u/p/x" becomes "%SRCDIR%/x", but
            // "/home/u/px" stays.
            if (pos < done || (end < s.size() && s[end] != '/' && s[end] != '\\'))
                continue;
            out.append(s, done, pos - done);
            out += name;
            done = end;
        }
        out.append(s, done, std::string::npos);
        s = std::move(out);
    }
    return s;
}

void setTmpAppDir(const fs::path& dir)
{
    set(&StartupDirs::tmpApp, dir);
}
void setEmbeddedDir(const fs::path& dir)
{
    set(&StartupDirs::embedded, dir);
}
void setSourceDir(const fs::path& dir)
{
    set(&StartupDirs::source, dir);
}
void setPlayerDir(const fs::path& dir)
{
    set(&StartupDirs::player, dir);
}

fs::path tmpAppDir()
{
    return get(&StartupDirs::tmpApp);
}
fs::path embeddedDir()
{
    return get(&StartupDirs::embedded);
}

fs::path sourceDir()
{
    const fs::path p = get(&StartupDirs::source);
    // Until start-up sets it, %SRCDIR% means the executable's folder.
    return p.empty() ? executableDir() : p;
}

} // namespace platform
