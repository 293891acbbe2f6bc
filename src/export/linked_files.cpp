// Linked-file directives; see linked_files.h.
#include "export/linked_files.h"

#include "export/file_copy.h"
#include "platform/file_handle.h"
#include "platform/lang.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace exporting {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDirective = "{.$COPYTODEST ";

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

bool hasWildcard(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}

} // namespace

std::optional<std::string> linkedFileName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.size() < kDirective.size() || !platform::equalsNoCase(t.substr(0, kDirective.size()), kDirective))
        return std::nullopt;
    const std::string_view inner = t.substr(kDirective.size(), t.size() - kDirective.size() - 1);
    return std::string(trimmed(inner));
}

LinkedFilePlan planLinkedFile(const fs::path& projectFolder, const fs::path& exportFolder,
                              const std::string& name)
{
    LinkedFilePlan plan;
    plan.name = name;
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const fs::path relative = platform::pathFromText(slashed).lexically_normal();
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() ||
        (!relative.empty() && *relative.begin() == ".."))
        plan.outsideExport = true;
    const std::string leaf = platform::pathText(relative.filename());
    plan.wildcard = hasWildcard(leaf);
    plan.destination = plan.wildcard ? exportFolder / relative.parent_path() : exportFolder / relative;
    if (plan.outsideExport || relative.empty())
        return plan;

    std::error_code ec;
    if (!plan.wildcard) {
        const fs::path source = resolveNoCase(projectFolder, relative);
        if (fs::exists(source, ec))
            plan.sources.push_back(source);
        return plan;
    }
    const fs::path folder = resolveNoCase(projectFolder, relative.parent_path());
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code kindError;
        if (entry.is_regular_file(kindError) &&
            wildcardMatch(leaf, platform::pathText(entry.path().filename())))
            plan.sources.push_back(entry.path());
    }
    std::sort(plan.sources.begin(), plan.sources.end());
    return plan;
}

int copyLinkedFiles(const std::vector<std::string>& lines, const fs::path& projectFolder,
                    const fs::path& exportFolder, ExportLog& log)
{
    int copied = 0;
    for (const std::string& line : lines) {
        const auto name = linkedFileName(line);
        if (!name)
            continue;
        const LinkedFilePlan plan = planLinkedFile(projectFolder, exportFolder, *name);
        if (plan.outsideExport) {
            log.add(LogKind::Warning,
                    platform::formatMessage(platform::GetLangString("SLINKEDOUTSIDE"), {*name}));
            continue;
        }
        // A file copied onto itself (the export folder is the project folder) is left alone.
        std::vector<std::pair<fs::path, fs::path>> copies;
        for (const fs::path& source : plan.sources) {
            const fs::path target = plan.wildcard ? plan.destination / source.filename() : plan.destination;
            if (!samePath(source, target))
                copies.emplace_back(source, target);
        }
        if (copies.empty())
            continue;
        log.add(LogKind::Information,
                platform::formatMessage(platform::GetLangString("COPYINGLINKEDFILES"), {*name}));
        bool ok = true;
        for (const auto& [source, target] : copies) {
            try {
                copyTree(source, target);
            } catch (const std::exception&) {
                ok = false;
                log.add(LogKind::Warning,
                        platform::formatMessage(platform::GetLangString("SUNABLETOCOPYFROMTO"),
                                                {platform::pathText(source), platform::pathText(target)}));
            }
        }
        if (ok)
            ++copied;
    }
    return copied;
}

} // namespace exporting
