// Bundling the runtime's libraries; see runtime_bundle.h.
#include "export/runtime_bundle.h"

#include "export/file_copy.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <algorithm>
#include <set>

namespace exporting {
namespace {

namespace fs = std::filesystem;

// The plugin folders of a Qt runtime: how it draws, the pictures it reads, icons, text input, sound
// and video.
const char* const kPluginFolders[] = {"platforms",
                                      "imageformats",
                                      "iconengines",
                                      "platforminputcontexts",
                                      "xcbglintegrations",
                                      "multimedia",
                                      "wayland-shell-integration",
                                      "wayland-decoration-client",
                                      "wayland-graphics-integration-client"};

// ldd output is capped at 1 MiB.
constexpr std::size_t kMaxLddOutput = 1 << 20;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Carriage returns are trimmed only at the end, which covers lines ending in CRLF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string quoted(const fs::path& p)
{
    std::string out(1, '"');
    out += platform::pathText(p);
    out += '"';
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The libraries `file` needs; false when ldd could not list them.
bool librariesOf(const fs::path& file, std::vector<std::pair<std::string, fs::path>>& out)
{
    const auto run = platform::runProgramForOutput({"ldd", platform::pathText(file)}, kMaxLddOutput);
    // A failed start of ldd and a non-zero exit status are both treated as "cannot be listed".
    if (!run || run->status != 0)
        return false;
    out = parseLddOutput(run->out);
    return true;
}

// Adds the libraries of `file` to the plan; the names of those not found go to `missing`.
bool addLibraries(const fs::path& file, BundlePlan& plan, std::set<std::string>& seen,
                  std::vector<std::string>& missing)
{
    std::vector<std::pair<std::string, fs::path>> libs;
    if (!librariesOf(file, libs))
        return false;
    std::vector<BundleFile> add;
    for (const auto& [name, path] : libs) {
        // Libraries left to the target system and ones already planned are skipped. `seen` is
        // keyed by the name ldd reports.
        if (isSystemLibrary(name) || seen.count(name))
            continue;
        if (path.empty()) {
            missing.push_back(name);
            continue;
        }
        add.push_back({path, "lib/" + name});
    }
    // This is all or nothing. If any library is missing, none of this file's libraries are added,
    // so a plugin that cannot be served leaves no partial set in the plan.
    if (!missing.empty())
        return false;
    for (auto& f : add) {
        // relative is "lib/" + name, so dropping its first four characters gives back the name for
        // `seen`.
        seen.insert(f.relative.substr(4));
        plan.files.push_back(std::move(f));
    }
    return true;
}

// Where the Qt of a runtime keeps its plugins, from the folder of its QtCore library.
fs::path pluginFolderBeside(const fs::path& qtCore)
{
    std::error_code ec;
    for (const fs::path& candidate :
         {qtCore.parent_path() / "qt6" / "plugins", qtCore.parent_path().parent_path() / "plugins"}) {
        if (fs::is_directory(candidate, ec))
            return candidate;
    }
    return {};
}

} // namespace

std::uint64_t BundlePlan::bytes() const
{
    std::uint64_t n = 0;
    // The sizes are read now, not when planned. A file that has gone missing adds 0.
    for (const auto& f : files)
        n += fileSize(f.source);
    return n;
}

std::vector<std::pair<std::string, fs::path>> parseLddOutput(std::string_view text)
{
    std::vector<std::pair<std::string, fs::path>> out;
    while (!text.empty()) {
        // A last line without a newline is handled: end is npos, so the whole rest is taken and
        // removed.
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t arrow = line.find(" => ");
        if (arrow == std::string_view::npos)
            continue; // the vdso, the dynamic linker itself, or a remark
        const std::string name(trimmed(line.substr(0, arrow)));
        std::string_view target = trimmed(line.substr(arrow + 4));
        // "libfoo.so.1 => not found" gives the name with an empty path, which addLibraries reports
        // as missing.
        if (startsWith(target, "not found")) {
            out.emplace_back(name, fs::path());
            continue;
        }
        // Example: "libQt6Core.so.6 => /usr/lib/libQt6Core.so.6 (0x…)" gives ("libQt6Core.so.6",
        // "/usr/lib/libQt6Core.so.6").
        if (const std::size_t address = target.rfind(" ("); address != std::string_view::npos)
            target = trimmed(target.substr(0, address));
        // A target that is not an absolute path is dropped, so only real files reach the plan.
        if (!target.empty() && target.front() == '/')
            out.emplace_back(name, platform::pathFromText(target));
    }
    return out;
}

bool isSystemLibrary(std::string_view soname)
{
    static const char* const kPrefixes[] = {// The C library.
                                            "ld-linux", "libc.so", "libm.so", "libmvec.so", "libpthread.so",
                                            "libdl.so", "librt.so", "libresolv.so", "libutil.so", "libanl.so",
                                            "libnsl.so", "libBrokenLocale.so", "libthread_db.so", "libnss_",
                                            // The graphics driver stack.
                                            "libGL.so", "libGLX", "libGLdispatch.so", "libEGL",
                                            "libOpenGL.so", "libGLES", "libglapi.so", "libgbm.so", "libdrm",
                                            "libvulkan.so", "libnvidia", "libva.so", "libva-", "libvdpau.so"};
    // These are prefix matches, so "libnss_" covers every NSS module and "libnvidia" every NVIDIA
    // library. None of them is ever bundled.
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [&](const char* p) { return startsWith(soname, p); });
}

BundlePlan planRuntimeBundle(const fs::path& runtime)
{
    BundlePlan plan;
    std::set<std::string> seen;
    std::vector<std::string> missing;
    if (!addLibraries(runtime, plan, seen, missing)) {
        if (missing.empty()) {
            plan.error = "the libraries of " + quoted(runtime) + " cannot be listed";
        } else {
            plan.error = quoted(runtime) + " needs libraries this system does not have:";
            for (const auto& m : missing)
                plan.error += " " + m;
        }
        // On failure the plan has no files and error set, so a caller can tell this apart from a
        // runtime that needs nothing.
        plan.files.clear();
        return plan;
    }
    fs::path qtCore;
    for (const auto& f : plan.files) {
        // Plugins are bundled only when QtCore itself is bundled. A runtime without its own Qt
        // gets the libraries alone.
        if (startsWith(f.relative, "lib/libQt6Core.so"))
            qtCore = f.source;
    }
    const fs::path plugins = qtCore.empty() ? fs::path() : pluginFolderBeside(qtCore);
    if (plugins.empty())
        return plan;
    std::error_code ec;
    for (const char* folder : kPluginFolders) {
        std::vector<fs::path> found;
        // A plugin folder that does not exist leaves ec set, and the loop simply finds nothing.
        for (const auto& entry : fs::directory_iterator(plugins / folder, ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".so")
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        for (const fs::path& plugin : found) {
            // Qt plays sound and video through GStreamer here; its FFmpeg backend is only taken on
            // request and would bring a hundred megabytes of codecs.
            if (plugin.filename() == "libffmpegmediaplugin.so")
                continue;
            std::vector<std::string> pluginMissing;
            // A plugin whose libraries cannot all be found, or cannot be listed, is left out
            // quietly and does not fail the bundle.
            if (!addLibraries(plugin, plan, seen, pluginMissing))
                continue;
            plan.files.push_back(
                {plugin, std::string("lib/plugins/") + folder + "/" + platform::pathText(plugin.filename())});
        }
    }
    return plan;
}

void writeRuntimeBundle(const BundlePlan& plan, const fs::path& folder)
{
    for (const auto& f : plan.files) {
        const fs::path target = folder / platform::pathFromText(f.relative);
        // copyFile does not create folders, so every target's parent folder is made first.
        fs::create_directories(target.parent_path());
        copyFile(f.source, target);
    }
    // Qt reads qt.conf from the application's folder and resolves its paths against the folder
    // holding the file. With `folder` being the runtime's folder, plugins are then found under
    // lib/plugins.
    platform::replaceFile(folder / "qt.conf", "[Paths]\nPrefix = .\nPlugins = lib/plugins\n");
}

} // namespace exporting
