// The linked-file rule; see linked_files.h.
#include "export/linked_files.h"

#include "platform/file_handle.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <algorithm>

namespace exporting {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDirective = "{.$COPYTODEST ";

bool isBlank(char c)
{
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

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// "*" and "?" over a file name, without regard to ASCII letter case.
bool globMatches(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool hasWildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

// The name as a relative path below a folder, or nothing when it would leave it.
std::optional<fs::path> relativeName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || (name.size() >= 2 && name[1] == ':'))
        return std::nullopt;
    const fs::path rel = platform::pathFromText(name);
    for (const fs::path& step : rel) {
        if (step == "..")
            return std::nullopt;
    }
    return rel;
}

bool samePlace(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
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

LinkedFileResult copyLinkedFile(std::string_view line, const fs::path& sourceFolder,
                                const fs::path& destinationFolder)
{
    LinkedFileResult r;
    const std::optional<std::string> name = linkedFileName(line);
    if (!name)
        return r;
    r.name = *name;
    const std::optional<fs::path> rel = relativeName(*name);
    if (!rel) {
        r.outcome = LinkedFileOutcome::Refused;
        return r;
    }
    r.source = sourceFolder / *rel;
    r.destination = destinationFolder / *rel;
    // A file part with a wildcard (one that starts with "*" among them) copies into the folder.
    const std::string filePart = platform::pathText(rel->filename());
    const bool wildcard = hasWildcard(filePart);
    if (wildcard)
        r.destination = r.destination.parent_path();
    const fs::path targetFolder = wildcard ? r.destination : r.destination.parent_path();
    const auto targetOf = [&](const fs::path& source) {
        return wildcard ? targetFolder / source.filename() : r.destination;
    };

    // What the source names: the one file, or the files its pattern matches.
    std::vector<fs::path> sources;
    std::error_code ec;
    if (wildcard) {
        for (fs::directory_iterator it(r.source.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind;
            if (it->is_regular_file(kind) && globMatches(filePart, platform::pathText(it->path().filename())))
                sources.push_back(it->path());
        }
        std::sort(sources.begin(), sources.end());
    } else if (fs::is_regular_file(r.source, ec)) {
        sources.push_back(r.source);
    }
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const fs::path& s) { return samePlace(s, targetOf(s)); }),
                  sources.end());
    if (sources.empty()) {
        r.outcome = LinkedFileOutcome::Skipped;
        return r;
    }

    try {
        fs::create_directories(targetFolder);
        for (const fs::path& source : sources) {
            platform::copyWholeFile(source, targetOf(source));
            r.copied.push_back(targetOf(source));
        }
        r.outcome = LinkedFileOutcome::Copied;
    } catch (const std::exception& e) {
        r.outcome = LinkedFileOutcome::Failed;
        r.error = e.what();
    }
    return r;
}

} // namespace exporting
