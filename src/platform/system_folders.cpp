// Linux answers to the system folder questions; see system_folders.h.
#include "platform/system_folders.h"

#include "platform/file_handle.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Unset and empty variables both give an empty string, which callers treat as absent.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty path is not a folder, and file system errors count as false.
bool isDir(const std::string& p)
{
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// The variable is used only when it holds an absolute path. For example, XDG_DATA_HOME="data"
// gives the fallback.
fs::path envDirOr(const char* name, const fs::path& fallback)
{
    const std::string v = env(name);
    // The XDG rules ignore relative paths in these variables.
    if (!v.empty() && v.front() == '/')
        return fs::path(withoutTrailingSeparator(v));
    return fallback;
}

} // namespace

std::filesystem::path userInstallFolder()
{
    return dataHome() / "Lumeni Zarerud";
}

// The per-user copy wins whenever it exists, even when the install folder has one too. An
// existence error counts as absent.
std::filesystem::path installFileReadPath(const std::filesystem::path& installDir,
                                          const std::filesystem::path& relative)
{
    const std::filesystem::path user = userInstallFolder() / relative;
    std::error_code ec;
    return std::filesystem::exists(user, ec) ? user : installDir / relative;
}

// Chooses the install folder only when the nearest existing ancestor of the target's folder is
// writable and the target is either missing or writable. Otherwise it returns the same relative
// path under the per-user folder.
std::filesystem::path installFileWritePath(const std::filesystem::path& installDir,
                                           const std::filesystem::path& relative)
{
    const std::filesystem::path target = installDir / relative;
    std::error_code ec;
    // The folder the file goes into, or the nearest one that exists above it.
    std::filesystem::path folder = target.parent_path();
    // Climbs until a folder exists. The root is its own parent, which ends the walk; for example,
    // a missing /opt/app/data climbs to /opt/app.
    while (!folder.empty() && !std::filesystem::exists(folder, ec) && folder != folder.parent_path())
        folder = folder.parent_path();
    if (isWritableFolder(folder) && (!std::filesystem::exists(target, ec) || ::access(target.c_str(), W_OK) == 0))
        return target;
    return userInstallFolder() / relative;
}

// Strips every trailing '/' but keeps a lone one: "/a//" gives "/a", and "//" gives "/".
std::string withoutTrailingSeparator(std::string text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

fs::path systemTempDir()
{
    // A variable that names a missing folder is skipped in favour of the next.
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        const std::string v = env(name);
        if (isDir(v))
            return fs::path(withoutTrailingSeparator(v));
    }
    return fs::path("/tmp");
}

fs::path homeDir()
{
    const std::string h = env("HOME");
    if (!h.empty())
        return fs::path(withoutTrailingSeparator(h));
    // Used only when HOME is empty. The passwd record's text is copied into the path at once.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return fs::path(pw->pw_dir);
    return fs::path("/");
}

fs::path configHome() { return envDirOr("XDG_CONFIG_HOME", homeDir() / ".config"); }
fs::path dataHome() { return envDirOr("XDG_DATA_HOME", homeDir() / ".local" / "share"); }
fs::path runtimeDir() { return envDirOr("XDG_RUNTIME_DIR", systemTempDir()); }

// The first matching line decides. With HOME=/home/u, XDG_DOCUMENTS_DIR="$HOME/Docs" gives
// /home/u/Docs. A matching line with any other value stops the scan and falls back.
fs::path userDir(const std::string& name, const std::string& fallback)
{
    // Lines look like XDG_DESKTOP_DIR="$HOME/Desktop"; only "$HOME/…" and absolute paths are valid.
    std::ifstream in(configHome() / "user-dirs.dirs");
    const std::string wanted = "XDG_" + name + "_DIR=";
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.rfind(wanted, 0) != 0)
            continue;
        std::string v = line.substr(wanted.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        std::string out;
        if (v.rfind("$HOME", 0) == 0)
            out = homeDir().string() + v.substr(5);
        else if (!v.empty() && v.front() == '/')
            out = v;
        else
            break;
        std::string unescaped;
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '\\' && i + 1 < out.size())
                ++i;
            unescaped.push_back(out[i]);
        }
        return fs::path(withoutTrailingSeparator(unescaped));
    }
    return homeDir() / fallback;
}

// When /proc/self/exe cannot be read, the result is "LMB" in the current folder. If current_path
// fails as well, it is the relative path "LMB".
fs::path executableFile()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec) / "LMB";
    return p;
}

fs::path executableDir() { return executableFile().parent_path(); }

// Resolves the path as far as it can, climbs to the nearest ancestor that fileInfo describes, then
// climbs while the parent is on the same device. For example, /media/u/stick/a/b on a mounted
// stick gives "/media/u/stick".
std::string mountPointOf(const fs::path& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec || p.empty())
        p = path;
    std::optional<FileInfo> info = fileInfo(p);
    while (!info && p.has_parent_path() && p != p.parent_path()) {
        p = p.parent_path();
        info = fileInfo(p);
    }
    const std::uint64_t device = info ? info->id.device : 0;
    while (p.has_parent_path() && p != p.parent_path()) {
        const std::optional<FileInfo> up = fileInfo(p.parent_path());
        if (!up || up->id.device != device)
            break;
        p = p.parent_path();
    }
    const std::string text = withoutTrailingSeparator(p.string());
    return text == "/" ? std::string() : text;
}

// Order of preference: the account database, then USER, then LOGNAME, then the effective user ID
// as a number.
std::string loginName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    for (const char* name : {"USER", "LOGNAME"})
        if (std::string v = env(name); !v.empty())
            return v;
    return std::to_string(::geteuid());
}

std::string hostName()
{
    // The zeroed buffer and the reserved last byte keep the name terminated even if gethostname
    // truncates it.
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0)
        return "localhost";
    return buf;
}

} // namespace platform
