// The pre-flight check of the export; see preflight.h.
#include "export/preflight.h"

#include "platform/file_handle.h"
#include "platform/lang.h"
#include "platform/text_encoding.h"

#include <filesystem>
#include <map>
#include <set>

namespace exporting {
namespace {

// The limit is in UTF-16 units, not bytes, so a name of 40 two-byte UTF-8 letters still passes.
constexpr std::size_t kMaxNameUnits = 64;
constexpr std::size_t kMaxFolderLevels = 7; // below the root, which is the first of eight

std::string text(const char* key, std::initializer_list<std::string_view> args)
{
    return platform::formatMessage(platform::GetLangString(key), args);
}

std::vector<std::string> components(const std::string& relative)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The "<=" lets the final piece after the last slash be taken. Empty pieces are dropped:
    // "a//b/" gives {"a","b"}.
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::size_t end = slash == std::string::npos ? relative.size() : slash;
        if (end > start)
            out.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool isDriveLetterPath(const std::string& s)
{
    // Either slash is accepted after the drive letter. A bare "C:" or "C:file" is not counted as a
    // path.
    return s.size() >= 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':' &&
           (s[2] == '\\' || s[2] == '/');
}

// An absolute path whose first folder exists here (so "/ABOUT", a switch, is no path).
bool isLocalAbsolutePath(const std::string& s, const std::string& home)
{
    // "//" is refused as a network path, and a text shorter than two characters cannot be one of
    // this machine's paths.
    if (s.size() < 2 || s[0] != '/' || s[1] == '/')
        return false;
    // Any text that starts with a known home folder counts, even if that file is missing.
    if (!home.empty() && s.compare(0, home.size(), home) == 0)
        return true;
    const std::size_t slash = s.find('/', 1);
    if (slash == std::string::npos)
        return false;
    std::error_code ec;
    // Otherwise only the first folder has to exist: "/usr/share/x" counts if /usr is a directory.
    // "/ABOUT" has no second slash and is refused before the disk is checked.
    return std::filesystem::is_directory(platform::pathFromText(s.substr(0, slash)), ec);
}

std::string megabytes(std::uint64_t bytes)
{
    // The result rounds up to whole mebibytes: 1 byte gives "1", and 1048577 bytes give "2".
    return std::to_string((bytes + (1u << 20) - 1) >> 20);
}

} // namespace

std::vector<std::pair<int, std::string>> absolutePathStrings(const std::vector<std::string>& lines,
                                                             const std::string& homeFolder)
{
    std::vector<std::pair<int, std::string>> out;
    // The state carries over from one line to the next, so a { } or (* *) comment can span lines.
    // A string cannot, because it closes at the end of its line.
    enum class State { Code, Brace, Paren } state = State::Code;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        std::size_t i = 0;
        while (i < line.size()) {
            if (state == State::Brace) {
                const std::size_t end = line.find('}', i);
                if (end == std::string::npos)
                    break;
                state = State::Code;
                i = end + 1;
                continue;
            }
            if (state == State::Paren) {
                const std::size_t end = line.find("*)", i);
                if (end == std::string::npos)
                    break;
                state = State::Code;
                i = end + 2;
                continue;
            }
            const char c = line[i];
            // "//" ends the rest of the line, but only outside comments and strings.
            if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
                break;
            if (c == '{') {
                state = State::Brace;
                ++i;
            } else if (c == '(' && i + 1 < line.size() && line[i + 1] == '*') {
                state = State::Paren;
                i += 2;
            } else if (c == '\'') {
                std::string literal;
                ++i;
                while (i < line.size()) {
                    // A doubled quote inside a string is one quote character: 'it''s' reads as
                    // it's.
                    if (line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'') {
                        literal += '\'';
                        i += 2;
                    } else if (line[i] == '\'') {
                        ++i;
                        break;
                    } else {
                        literal += line[i++];
                    }
                }
                // Only strings are tested; paths in comments or outside quotes are never reported.
                // Lines are reported counting from 1.
                if (isDriveLetterPath(literal) || isLocalAbsolutePath(literal, homeFolder))
                    out.emplace_back(static_cast<int>(row) + 1, literal);
            } else {
                ++i;
            }
        }
    }
    return out;
}

std::vector<Finding> preflightFindings(const PreflightInput& input)
{
    std::vector<Finding> out;
    for (const auto& name : input.missingLinkedFiles)
        out.emplace_back(LogKind::Warning, text("SPFLINKEDMISSING", {name}));
    for (const auto& [row, path] : absolutePathStrings(input.scriptLines, input.homeFolder))
        out.emplace_back(LogKind::Warning, text("SPFABSOLUTEPATH", {std::to_string(row), path}));

    std::map<std::string, std::string> byFoldedName;
    std::set<std::string> reported; // a folder's name is reported once, not once per file in it
    std::uint64_t total = 0;
    for (const PlannedFile& f : input.files) {
        total += f.size;
        // The first spelling seen under a lowercased name is kept. "Pics/A.jpg" followed by
        // "pics/a.jpg" reports both names, while an exact repeat reports nothing.
        const std::string folded = platform::toLowerAscii(f.relative);
        const auto [it, fresh] = byFoldedName.emplace(folded, f.relative);
        if (!fresh && it->second != f.relative)
            out.emplace_back(LogKind::Warning, text("SPFCASECLASH", {it->second, f.relative}));
        const auto parts = components(f.relative);
        // The file name counts as one of the components: a path of nine components, eight folders
        // and a file, is reported.
        if (parts.size() > kMaxFolderLevels + 1)
            out.emplace_back(LogKind::Warning, text("SPFTOODEEP", {f.relative}));
        for (const auto& part : parts) {
            // A name is checked only the first time it appears anywhere, so a long folder name is
            // reported once, however many files lie below it.
            if (!reported.insert(part).second)
                continue;
            if (platform::utf8ToUtf16(part).size() > kMaxNameUnits)
                out.emplace_back(LogKind::Warning, text("SPFNAMETOOLONG", {part}));
            // "/" is absent from this set because components already split on it.
            if (part.find_first_of("*:;?\\") != std::string::npos)
                out.emplace_back(LogKind::Warning, text("SPFBADNAME", {part}));
        }
    }
    out.emplace_back(LogKind::Information,
                     text("SPFTOTAL", {std::to_string(input.files.size()), megabytes(total)}));
    // At most one size warning is given: above the DVD size only the DVD warning appears.
    if (total > kDvdBytes)
        out.emplace_back(LogKind::Warning, text("SPFNODVD", {megabytes(total)}));
    else if (total > kCdBytes)
        out.emplace_back(LogKind::Warning, text("SPFNOCD", {megabytes(total)}));
    return out;
}

} // namespace exporting
