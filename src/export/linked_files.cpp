// The linked-file rule; see linked_files.h.
#include "export/linked_files.h"

#include "export/file_copy.h"
#include "platform/lang.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <algorithm>

namespace exporting {

namespace fs = std::filesystem;

namespace {

// The trailing space is part of the directive, so "{.$COPYTODEST}" with no name never matches.
constexpr std::string_view kDirective = "{.$COPYTODEST ";

bool isBlank(char c)
{
    // Every byte up to the space character counts as blank, control characters included. The
    // unsigned cast keeps UTF-8 bytes above 0x7F from being trimmed.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool hasWildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

// The name as a relative path below a folder, or nothing when it would leave it.
std::optional<fs::path> relativeName(std::string name)
{
    // Backslashes are turned into slashes first, so "..\\x" and "\\x" are caught by the same
    // checks as their slash forms.
    std::replace(name.begin(), name.end(), '\\', '/');
    // A leading slash, which also covers "//server", or a colon as the second character, as in
    // "C:", is refused.
    if (name.empty() || name.front() == '/' || (name.size() >= 2 && name[1] == ':'))
        return std::nullopt;
    const fs::path rel = platform::pathFromText(name);
    for (const fs::path& step : rel) {
        // Any ".." step is refused, even one that would stay inside, such as "a/../b".
        if (step == "..")
            return std::nullopt;
    }
    return rel;
}

std::string lang(const char* key, std::initializer_list<std::string_view> args)
{
    return platform::formatMessage(platform::GetLangString(key), args);
}

} // namespace

std::optional<std::string> linkedFileName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.size() < kDirective.size() || !platform::equalsNoCase(t.substr(0, kDirective.size()), kDirective))
        return std::nullopt;
    std::string_view name = t.substr(kDirective.size());
    if (!name.empty())
        name.remove_suffix(1);
    return std::string(trimmed(name));
}

LinkedFilePlan planLinkedFile(const fs::path& sourceFolder, const fs::path& destinationFolder,
                              const std::string& name)
{
    LinkedFilePlan plan;
    plan.name = name;
    const std::optional<fs::path> rel = relativeName(name);
    if (!rel) {
        plan.refused = true;
        return plan;
    }
    // source keeps the name's own spelling; the files actually found are looked up without regard
    // to case below.
    plan.source = sourceFolder / *rel;
    const std::string filePart = platform::pathText(rel->filename());
    plan.wildcard = hasWildcard(filePart);
    plan.destination = plan.wildcard ? (destinationFolder / *rel).parent_path() : destinationFolder / *rel;

    std::error_code ec;
    if (plan.wildcard) {
        const fs::path folder = resolveNoCase(sourceFolder, rel->parent_path());
        // Only regular files directly in the folder are matched, with no recursion. A read error
        // ends the scan, keeping the matches found so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (it->is_regular_file(kind) &&
                platform::wildcardMatch(filePart, platform::pathText(it->path().filename())))
                plan.sources.push_back(it->path());
        }
        // Sorting gives a fixed copy order, so after a failure the set of files already copied is
        // predictable.
        std::sort(plan.sources.begin(), plan.sources.end());
    } else if (const fs::path found = resolveNoCase(sourceFolder, *rel); fs::is_regular_file(found, ec)) {
        plan.sources.push_back(found);
    }
    return plan;
}

LinkedFileResult copyLinkedFile(std::string_view line, const fs::path& sourceFolder,
                                const fs::path& destinationFolder)
{
    LinkedFileResult r;
    // A line that is no directive returns with outcome NotADirective and every other field empty.
    const std::optional<std::string> name = linkedFileName(line);
    if (!name)
        return r;
    r.name = *name;
    const LinkedFilePlan plan = planLinkedFile(sourceFolder, destinationFolder, *name);
    if (plan.refused) {
        r.outcome = LinkedFileOutcome::Refused;
        return r;
    }
    r.source = plan.source;
    r.destination = plan.destination;
    // A file copied onto itself (the two folders are one) is left alone.
    std::vector<fs::path> sources;
    for (const fs::path& s : plan.sources) {
        if (!samePath(s, plan.targetOf(s)))
            sources.push_back(s);
    }
    if (sources.empty()) {
        r.outcome = LinkedFileOutcome::Skipped;
        return r;
    }
    try {
        // A wildcard creates the destination folder itself; a single file creates only its parent.
        // An exception here is caught below and reported as Failed.
        fs::create_directories(plan.wildcard ? plan.destination : plan.destination.parent_path());
        for (const fs::path& source : sources) {
            platform::copyWholeFile(source, plan.targetOf(source));
            // A target is recorded only after its copy succeeds, so `copied` lists exactly what
            // was written before any failure.
            r.copied.push_back(plan.targetOf(source));
        }
        r.outcome = LinkedFileOutcome::Copied;
    } catch (const std::exception& e) {
        r.outcome = LinkedFileOutcome::Failed;
        r.error = e.what();
    }
    return r;
}

int copyLinkedFiles(const std::vector<std::string>& lines, const fs::path& projectFolder,
                    const fs::path& exportFolder, ExportLog& log)
{
    int copied = 0;
    for (const std::string& line : lines) {
        const auto name = linkedFileName(line);
        if (!name)
            continue;
        // The plan is made here only to decide what to log. copyLinkedFile plans the same line
        // again to do the copy.
        const LinkedFilePlan plan = planLinkedFile(projectFolder, exportFolder, *name);
        if (plan.refused) {
            log.add(LogKind::Warning, lang("SEXPLINKEDOUTSIDE", {*name}));
            continue;
        }
        const bool anything = std::any_of(plan.sources.begin(), plan.sources.end(),
                                          [&](const fs::path& s) { return !samePath(s, plan.targetOf(s)); });
        // A directive with nothing to copy, whether no match or only self-copies, is passed over
        // without any log entry.
        if (!anything)
            continue;
        log.add(LogKind::Information, lang("COPYINGLINKEDFILES", {*name}));
        const LinkedFileResult r = copyLinkedFile(line, projectFolder, exportFolder);
        if (r.outcome == LinkedFileOutcome::Copied) {
            ++copied;
        } else if (r.outcome == LinkedFileOutcome::Failed) {
            log.add(LogKind::Warning, lang("SUNABLETOCOPYFROMTO", {platform::pathText(r.source),
                                                                   platform::pathText(r.destination)}));
        }
    }
    return copied;
}

} // namespace exporting
