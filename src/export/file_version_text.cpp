// Completing and splitting file version texts; see file_version_text.h.
#include "export/file_version_text.h"

#include <algorithm>
#include <vector>

namespace exporting {
namespace {

// Every dot splits, and empty pieces are kept: "1..2" gives {"1","","2"}, "2." gives {"2",""}, and
// "" gives {""}.
std::vector<std::string_view> parts(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        out.push_back(
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return out;
        start = dot + 1;
    }
}

// A part of at most five digits and at most 65535; -1 otherwise.
long partValue(std::string_view part)
{
    // Five digits cap v at 99999, so it cannot overflow. "65536" and "" both give -1.
    if (part.empty() || part.size() > 5)
        return -1;
    long v = 0;
    for (const char c : part) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v <= 0xFFFF ? v : -1;
}

} // namespace

std::optional<std::string> completeFileVersion(std::string_view typed)
{
    if (!std::all_of(typed.begin(), typed.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); }))
        return std::nullopt;
    std::string s(typed);
    // Only a single trailing dot is filled: "2.1." becomes "2.1.0". A dot anywhere else that
    // leaves an empty part is refused by the part check below.
    if (!s.empty() && s.back() == '.')
        s += '0';
    // More than three dots means more than four parts. This is refused before padding, so
    // "1.2.3.4.5" never reaches the part check.
    if (std::count(s.begin(), s.end(), '.') > 3)
        return std::nullopt;
    while (std::count(s.begin(), s.end(), '.') < 3)
        s += ".0";
    // This check also catches an empty typed text: it is padded to ".0.0.0", whose empty first
    // part is refused.
    for (const auto part : parts(s)) {
        if (partValue(part) < 0)
            return std::nullopt;
    }
    return s;
}

VersionQuad versionQuadOf(std::string_view text)
{
    const auto p = parts(text);
    if (p.size() != 4)
        return {};
    VersionQuad v{};
    for (std::size_t i = 0; i < 4; ++i) {
        // Eighteen digits stay below 10^18, so n cannot overflow unsigned long long.
        if (p[i].empty() || p[i].size() > 18 ||
            !std::all_of(p[i].begin(), p[i].end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        unsigned long long n = 0;
        for (const char c : p[i])
            n = n * 10 + static_cast<unsigned>(c - '0');
        // Only the low 16 bits are kept: 70000 becomes 4464, and 65536 becomes 0.
        v[i] = static_cast<std::uint16_t>(n);
    }
    return v;
}

std::string versionQuadText(const VersionQuad& v)
{
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

} // namespace exporting
