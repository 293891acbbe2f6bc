// Strings, numbers and conversions of the support library and the system utilities. The engine's own
// routines (IntToStr, Copy, Format, SameText ...) need no row here.
#include "pascal/runtime_error.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "vcl/class_registry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// Reads argument `i` as an integer through `asInt`, so every numeric parameter below goes through
// the same conversion.
std::int64_t num(const HostCall& c, int i)
{
    return c.arg(i).asInt();
}

// Escapes `&`, `<`, `>` and `"` as entities and turns each line break into `<br>`. Any other
// character, including the single quote, is copied unchanged.
void stringToHtml(Runtime&, HostCall& c)
{
    std::string out;
    const std::string s = str(c, 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            // For a CR LF pair the LF is skipped so the pair yields one `<br>`. A lone CR or a
            // lone LF also gives one `<br>`.
            if (i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += s[i];
        }
    }
    c.result = Value::string(out);
}

void addQuotes(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    // Quotes only text that is non-empty, has a space and does not already start with a double
    // quote, so `My Dir` becomes `"My Dir"` while `"My Dir` stays as it is.
    const bool quote = !s.empty() && s.front() != '"' && s.find(' ') != std::string::npos;
    c.result = Value::string(quote ? '"' + s + '"' : s);
}

void removeQuotes(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // Strips every leading and every trailing quote, not just one pair: `""a""` becomes `a`, and
    // text made only of quotes becomes empty in this first loop.
    while (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '"')
        s.pop_back();
    c.result = Value::string(s);
}

void stringChange(Runtime&, HostCall& c)
{
    // Works on the var parameter in place and replaces each non-overlapping match from left to
    // right, so `aaa` with `aa` → `b` gives `ba`.
    std::string s = c.var(0).asString();
    const std::string from = str(c, 1), to = str(c, 2);
    // An empty search text leaves the string untouched. `find` of an empty string matches at every
    // position and would never end the loop.
    if (!from.empty()) {
        std::string out;
        std::size_t at = 0, hit;
        while ((hit = s.find(from, at)) != std::string::npos) {
            out.append(s, at, hit - at);
            out += to;
            // The search resumes after the match, so a replacement that contains the search text
            // is never rescanned.
            at = hit + from.size();
        }
        out.append(s, at, std::string::npos);
        s = std::move(out);
    }
    c.var(0) = Value::string(s);
}

void adjustLength(Runtime&, HostCall& c)
{
    std::string s = c.var(0).asString();
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(0, num(c, 1)));
    // The result is taken from the old length before resizing. It is true only when the text gets
    // shorter: `abc` with 2 gives `ab` and true, with 5 gives `abc  ` and false.
    c.result = Value::boolean(n < s.size());
    // A negative length was already clamped to 0 above. Growth pads with spaces and stops at
    // `pascal::kMaxStringLength`.
    s.resize(std::min(n, pascal::kMaxStringLength), ' ');
    c.var(0) = Value::string(s);
}

// Constants are written in braces ({app}); "{{" is a brace of the text. The index after the
// constant starting at `start` (0-based), or npos when it is not closed.
std::size_t pastConst(const std::string& s, std::size_t start)
{
    // `depth` counts nested braces, so `{a{b}c}` ends after its last brace. Inside a constant,
    // `{{` is skipped as a literal brace. For `{app}\x` from 0, depth is 1 at index 0 and reaches
    // 0 at index 4, so 5 is returned.
    int depth = 0;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '{') {
            if (i + 1 < s.size() && s[i + 1] == '{' && depth > 0) {
                ++i;
                continue;
            }
            ++depth;
        } else if (s[i] == '}') {
            if (--depth == 0)
                return i + 1;
        }
    }
    return std::string::npos;
}

void constPos(Runtime&, HostCall& c)
{
    const std::string s = str(c, 1);
    // The character to find may come as a string, whose first character is used (NUL when empty),
    // or as an integer character code.
    const char ch = c.arg(0).tag() == pascal::Tag::Str ? (c.arg(0).str().empty() ? '\0' : c.arg(0).str()[0])
                                                       : static_cast<char>(c.arg(0).asInt());
    // `found` is a 1-based position, and 0 means not found. A non-zero value also ends the loop.
    std::int64_t found = 0;
    for (std::size_t i = 0; i < s.size() && !found; ++i) {
        // Constants are stepped over unless the search is for `{` itself, in which case the first
        // brace matches. An outer `{{` pair is skipped whole as literal text.
        if (s[i] == '{' && ch != '{') {
            if (i + 1 < s.size() && s[i + 1] == '{') {
                ++i;
                continue;
            }
            const std::size_t past = pastConst(s, i);
            // An unclosed constant stops the search, and the result is 0.
            if (past == std::string::npos)
                break;
            // The loop's `++i` then lands on the first character after the closing brace. For `\`
            // in `{app}\x`, `i` goes from 0 to 5 and 6 is returned.
            i = past - 1;
            continue;
        }
        if (s[i] == ch)
            found = static_cast<std::int64_t>(i) + 1;
    }
    c.result = Value::integer(found);
}

void skipPastConst(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    const std::int64_t start = num(c, 1);
    std::int64_t result = 0;
    // The start is 1-based and must lie inside the text. Otherwise, or when the constant is never
    // closed, the result is 0.
    if (start >= 1 && static_cast<std::size_t>(start) <= s.size()) {
        const std::size_t past = pastConst(s, static_cast<std::size_t>(start - 1));
        if (past != std::string::npos)
            result = static_cast<std::int64_t>(past) + 1;
    }
    c.result = Value::integer(result);
}

// Gives 0–15 for a hex digit of either case and -1 for any other character.
int hexDigit(char h)
{
    if (h >= '0' && h <= '9')
        return h - '0';
    if (h >= 'a' && h <= 'f')
        return h - 'a' + 10;
    if (h >= 'A' && h <= 'F')
        return h - 'A' + 10;
    return -1;
}

// %xx escapes to their bytes; with `skipConsts` the text inside {...} is left as it is.
bool decodePercents(std::string& s, bool skipConsts)
{
    // Decoding goes into a separate buffer and `s` is replaced only on success, so on failure the
    // caller's text is left as it was.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (skipConsts && s[i] == '{') {
            const std::size_t past = pastConst(s, i);
            if (past == std::string::npos)
                return false;
            out.append(s, i, past - i);
            i = past - 1;
            continue;
        }
        if (s[i] == '%') {
            // A `%` needs two hex digits after it. `%2` at the end of the text or `%zz` fails the
            // whole conversion, and `%20` becomes a space.
            if (i + 2 >= s.size() || hexDigit(s[i + 1]) < 0 || hexDigit(s[i + 2]) < 0)
                return false;
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
            continue;
        }
        out += s[i];
    }
    s = std::move(out);
    return true;
}

template <bool SkipConsts> void convertPercents(Runtime&, HostCall& c)
{
    std::string s = c.var(0).asString();
    // `SkipConsts` keeps percent escapes inside `{...}` as written and also makes an unclosed
    // brace a failure.
    const bool ok = decodePercents(s, SkipConsts);
    // The var parameter is written back only on success. The boolean result reports whether
    // decoding succeeded.
    if (ok)
        c.var(0) = Value::string(s);
    c.result = Value::boolean(ok);
}

void isMultiByte(Runtime&, HostCall& c)
{
    // True exactly when `platform::isPlainAscii` reports that the text is not plain.
    c.result = Value::boolean(!platform::isPlainAscii(c.arg(0).str()));
}

void removeAccelChar(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Each single `&` is dropped and `&&` becomes one literal `&`, so `&File && Edit` gives
        // `File & Edit`. A trailing lone `&` also disappears.
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    c.result = Value::string(out);
}

void addPeriod(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // Empty text stays empty, and text already ending in `.`, `!` or `?` gets no extra period.
    if (!s.empty() && s.back() != '.' && s.back() != '!' && s.back() != '?')
        s += '.';
    c.result = Value::string(s);
}

void isWildcard(Runtime&, HostCall& c)
{
    const std::string_view s = c.arg(0).str();
    c.result = Value::boolean(s.find_first_of("*?") != std::string_view::npos);
}

void wildcardMatchFn(Runtime&, HostCall& c)
{
    // The second script argument is passed to `platform::wildcardMatch` first and the first
    // argument second.
    c.result = Value::boolean(platform::wildcardMatch(c.arg(1).str(), c.arg(0).str()));
}

void intMax(Runtime&, HostCall& c)
{
    c.result = Value::integer(std::max(num(c, 0), num(c, 1)));
}

void decToRoman(Runtime&, HostCall& c)
{
    static const std::pair<int, const char*> table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    // Works greedily from the largest table entry down, and the subtractive pairs give forms such
    // as 1994 → `MCMXCIV`. Values above 3999 just repeat `M`.
    std::int64_t n = num(c, 0);
    if (n <= 0 || n > 100000)
        throw RuntimeError("Roman numerals are whole numbers from 1 to 100000");
    std::string out;
    for (const auto& [value, letters] : table)
        while (n >= value) {
            out += letters;
            n -= value;
        }
    c.result = Value::string(out);
}

void expon(Runtime&, HostCall& c)
{
    // An exponent of 0 gives 1 for any base, including 0.
    std::int64_t base = num(c, 0), e = num(c, 1), r = 1;
    if (e < 0)
        throw RuntimeError("Invalid argument to Expon");
    while (e-- > 0)
        r = static_cast<std::int64_t>(static_cast<std::int32_t>(r * base));
    c.result = Value::integer(r);
}

void simpleChecksum(Runtime&, HostCall& c)
{
    std::int64_t sum = 0;
    // Bytes are summed as unsigned 0–255 values, so `AB` gives 131 and bytes above 127 never
    // subtract.
    for (unsigned char ch : c.arg(0).str())
        sum += ch;
    c.result = Value::integer(sum);
}

void diff(Runtime&, HostCall& c)
{
    const std::int64_t d = num(c, 0) - num(c, 1);
    c.result = Value::integer(d < 0 ? -d : d);
}

void hexToInt(Runtime&, HostCall& c)
{
    std::string s = str(c, 0);
    // One prefix, either `$` or `0x`/`0X`, is removed before the digits are checked. A bare `$`
    // then leaves nothing and is rejected.
    if (!s.empty() && s[0] == '$')
        s.erase(0, 1);
    else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.erase(0, 2);
    // At most eight digits fit the 32-bit accumulator. Both error messages quote the text as it
    // was passed in.
    if (s.empty() || s.size() > 8)
        throw RuntimeError("'" + str(c, 0) + "' is not a valid hexadecimal number");
    std::uint32_t v = 0;
    for (char h : s) {
        const int d = hexDigit(h);
        if (d < 0)
            throw RuntimeError("'" + str(c, 0) + "' is not a valid hexadecimal number");
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // The unsigned value is reinterpreted as signed 32-bit, so `FFFFFFFF` gives -1.
    c.result = Value::integer(static_cast<std::int32_t>(v));
}

void extractBits(Runtime&, HostCall& c)
{
    const auto value = static_cast<std::uint32_t>(num(c, 0));
    const std::int64_t start = num(c, 1), count = num(c, 2);
    // A start outside 0–31 or a count of zero or less yields 0 instead of an error.
    if (start < 0 || start > 31 || count <= 0) {
        c.result = Value::integer(0);
        return;
    }
    // The mask is built in 64 bits, and a count of 32 or more keeps every bit above `start`. For
    // value 0xF0, start 4 and count 4, the result is 15.
    const std::uint64_t mask = count >= 32 ? 0xFFFFFFFFu : ((std::uint64_t(1) << count) - 1);
    c.result = Value::integer(static_cast<std::int64_t>((value >> start) & mask));
}

void countBits(Runtime&, HostCall& c)
{
    // Counts set bits in the low 32 bits only, so -1 gives 32.
    c.result = Value::integer(__builtin_popcount(static_cast<std::uint32_t>(num(c, 0))));
}

void bitIsSet(Runtime&, HostCall& c)
{
    const std::int64_t bit = num(c, 1);
    // Bit numbers outside 0–31 read as not set.
    c.result = Value::boolean(bit >= 0 && bit < 32 && ((static_cast<std::uint32_t>(num(c, 0)) >> bit) & 1));
}

template <bool On> void changeBit(Runtime&, HostCall& c)
{
    auto w = static_cast<std::uint32_t>(c.var(0).asInt());
    const std::int64_t bit = num(c, 1);
    // An out-of-range bit leaves the word unchanged, but it is still written back as signed
    // 32-bit. Setting bit 31 of 0 gives -2147483648.
    if (bit >= 0 && bit < 32)
        w = On ? (w | (1u << bit)) : (w & ~(1u << bit));
    c.var(0) = Value::integer(static_cast<std::int32_t>(w));
}

void secondsToString(Runtime&, HostCall& c)
{
    // Negative seconds count as 0. Hours do not wrap at 24 and can exceed two digits: 3725 gives
    // `01:02:05` and 90000 gives `25:00:00`.
    std::int64_t s = std::max<std::int64_t>(0, num(c, 0));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    c.result = Value::string(buf);
}

std::vector<std::int64_t> versionParts(std::string_view v)
{
    // Starts with one part, so empty text is `{0}`. Each dot opens a new part and non-digits are
    // ignored, so `1.10b` gives `{1,10}`.
    std::vector<std::int64_t> parts{0};
    for (char ch : v) {
        if (ch == '.')
            parts.push_back(0);
        else if (ch >= '0' && ch <= '9')
            parts.back() = std::min<std::int64_t>(parts.back() * 10 + (ch - '0'), 1LL << 40);
    }
    return parts;
}

void isVersionOlder(Runtime&, HostCall& c)
{
    std::vector<std::int64_t> a = versionParts(c.arg(0).str()), b = versionParts(c.arg(1).str());
    const std::size_t n = std::max(a.size(), b.size());
    // Padding with zeros makes `1.2` equal to `1.2.0`. The vector comparison is then numeric part
    // by part, so `1.9` is older than `1.10`.
    a.resize(n, 0);
    b.resize(n, 0);
    c.result = Value::boolean(a < b);
}

std::string thousands(std::int64_t n)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Inserts a comma before each group of three counted from the right, never before the
        // first digit: -1234567 gives `-1,234,567`.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

void intToKbStr(Runtime&, HostCall& c)
{
    // Rounds up to whole kilobytes: 1 and 1024 both give `1 KB`, 1025 gives `2 KB` and 0 gives `0
    // KB`.
    c.result = Value::string(thousands((num(c, 0) + 1023) / 1024) + " KB");
}

void intToMbStr(Runtime&, HostCall& c)
{
    char buf[64];
    // Shows two decimals of binary megabytes: 1572864 gives `1.50 MB`.
    std::snprintf(buf, sizeof buf, "%.2f MB", static_cast<double>(num(c, 0)) / (1024.0 * 1024.0));
    c.result = Value::string(buf);
}

// ---- colours and shortcuts

void colorToString(Runtime&, HostCall& c)
{
    // The value is cut to signed 32 bits before lookup. The first entry in `vcl::colorIdents` with
    // that value gives the name.
    const std::int64_t color = static_cast<std::int32_t>(num(c, 0));
    for (const vcl::IdentEntry& e : vcl::colorIdents())
        if (e.value == color) {
            c.result = Value::string(std::string(e.name));
            return;
        }
    char buf[16];
    // A value with no entry is shown as `$` and eight uppercase hex digits, so 0x123456 gives
    // `$00123456`.
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<unsigned>(color));
    c.result = Value::string(buf);
}

void stringToColor(Runtime&, HostCall& c)
{
    const std::string s = str(c, 0);
    // Names are matched without regard to case before any number is tried.
    for (const vcl::IdentEntry& e : vcl::colorIdents())
        if (platform::equalsNoCase(e.name, s)) {
            c.result = Value::integer(e.value);
            return;
        }
    try {
        std::size_t used = 0;
        long long v =
            s.size() > 1 && s[0] == '$' ? std::stoll(s.substr(1), &used, 16) : std::stoll(s, &used, 10);
        // `used` must cover the whole text, with the `$` counted, so `12abc` is rejected.
        if (used + (s[0] == '$' ? 1 : 0) != s.size())
            throw std::invalid_argument(s);
        c.result = Value::integer(static_cast<std::int32_t>(v));
    } catch (const std::exception&) {
        throw RuntimeError("'" + s + "' is not a valid integer value");
    }
}

// Modifier flags are ORed above the key code, which stays in the low 8 bits.
constexpr std::int64_t kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

void shortCut(Runtime&, HostCall& c)
{
    // Set elements 0, 1 and 2 map to Shift, Alt and Ctrl in that order, which is not the order of
    // the constants' values.
    const std::uint64_t shift = setBits(c.arg(1));
    std::int64_t v = num(c, 0) & 0xFF;
    if (shift & 1)
        v |= kShift;
    if (shift & 2)
        v |= kAlt;
    if (shift & 4)
        v |= kCtrl;
    c.result = Value::integer(v);
}

void shortCutToKey(Runtime&, HostCall& c)
{
    const std::int64_t s = num(c, 0);
    c.var(1) = Value::integer(s & 0xFF);
    // Splits a shortcut back into key and modifier set with the same mapping as `ShortCut`. Absent
    // flags pass -1 instead of an element.
    c.var(2) = makeSet({(s & kShift) ? 0 : -1, (s & kAlt) ? 1 : -1, (s & kCtrl) ? 2 : -1});
}

void shortCutToText(Runtime&, HostCall& c)
{
    c.result = Value::string(vcl::shortCutToText(num(c, 0)));
}

void textToShortCut(Runtime&, HostCall& c)
{
    std::int64_t v = 0;
    // When the text is not recognised, the result is 0.
    c.result = Value::integer(vcl::textToShortCut(str(c, 0), v) ? v : 0);
}

// ---- text encodings of EncodeStr and DecodeStr

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(std::string_view in)
{
    std::string out;
    std::size_t i = 0;
    // Each full 3-byte group packs into 24 bits and gives four characters. The `uint8_t` casts
    // stop bytes above 127 from sign-extending.
    for (; i + 2 < in.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(std::uint8_t(in[i])) << 16) |
                                (std::uint32_t(std::uint8_t(in[i + 1])) << 8) | std::uint8_t(in[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += kBase64[(v >> k) & 63];
    }
    // One leftover byte gives two characters plus `==`, and two leftover bytes give three plus
    // `=`: `Ma` gives `TWE=`.
    if (i < in.size()) {
        std::uint32_t v = std::uint32_t(std::uint8_t(in[i])) << 16;
        if (i + 1 < in.size())
            v |= std::uint32_t(std::uint8_t(in[i + 1])) << 8;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Decode(std::string_view in)
{
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char ch : in) {
        // Every character outside the alphabet is skipped, not only padding and line breaks.
        const char* p = std::find(kBase64, kBase64 + 64, ch);
        if (p == kBase64 + 64)
            continue; // padding, line breaks
        // Only the low bits still unread matter. Older bits shift out of `acc` harmlessly because
        // each byte is masked.
        acc = (acc << 6) | static_cast<std::uint32_t>(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    // Fewer than 8 leftover bits at the end are dropped.
    return out;
}

std::string hexEncode(std::string_view in)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : in) {
        // Each byte gives two uppercase digits, high nibble first: a line feed gives `0A`.
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

std::string hexDecode(std::string_view in)
{
    std::string out;
    // Reads digit pairs of either case. An odd trailing character is ignored, and any non-hex pair
    // raises an error.
    for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
        const int hi = hexDigit(in[i]), lo = hexDigit(in[i + 1]);
        if (hi < 0 || lo < 0)
            throw RuntimeError("Invalid hexadecimal text");
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// The values follow the ordinals of the script's coding argument. Only default, hex and Base64 are
// handled below, and default means Base64.
enum Coding { ctDefault = 0, ctHex = 1, ctPrintable = 2, ctLatin = 3, ctBase64 = 4, ctUUE = 5, ctXX = 6 };

void encodeStr(Runtime&, HostCall& c)
{
    const std::string s = str(c, 1);
    // Argument 0 picks the coding and argument 1 is the text. Any coding other than default, hex
    // or Base64 raises a script error.
    switch (num(c, 0)) {
    case ctDefault:
    case ctBase64:
        c.result = Value::string(base64Encode(s));
        return;
    case ctHex:
        c.result = Value::string(hexEncode(s));
        return;
    default:
        throw RuntimeError("EncodeStr is not implemented yet for this encoding");
    }
}

void decodeStr(Runtime&, HostCall& c)
{
    const std::string s = str(c, 1);
    // Uses the same argument order and coding mapping as `encodeStr`.
    switch (num(c, 0)) {
    case ctDefault:
    case ctBase64:
        c.result = Value::string(base64Decode(s));
        return;
    case ctHex:
        c.result = Value::string(hexDecode(s));
        return;
    default:
        throw RuntimeError("DecodeStr is not implemented yet for this encoding");
    }
}

// Maps each script routine name to its handler. Both percent routines share one template, and so
// do `SetBit` and `ResetBit`.
constexpr BindingRow kRows[] = {
    routine("StringToHTML", stringToHtml),
    routine("AddQuotes", addQuotes),
    routine("RemoveQuotes", removeQuotes),
    routine("StringChange", stringChange),
    routine("AdjustLength", adjustLength),
    routine("ConstPos", constPos),
    routine("SkipPastConst", skipPastConst),
    routine("ConvertConstPercentStr", convertPercents<true>),
    routine("ConvertPercentStr", convertPercents<false>),
    routine("IsMultiByteString", isMultiByte),
    routine("RemoveAccelChar", removeAccelChar),
    routine("AddPeriod", addPeriod),
    routine("IsWildcard", isWildcard),
    routine("WildcardMatch", wildcardMatchFn),
    routine("IntMax", intMax),
    routine("DecToRoman", decToRoman),
    routine("Expon", expon),
    routine("SimpleChecksum", simpleChecksum),
    routine("Diff", diff),
    routine("HexToInt", hexToInt),
    routine("ExtractBits", extractBits),
    routine("CountBits", countBits),
    routine("BitIsSet", bitIsSet),
    routine("SetBit", changeBit<true>),
    routine("ResetBit", changeBit<false>),
    routine("SecondsToString", secondsToString),
    routine("ISVersionOlder", isVersionOlder),
    routine("IntToKBStr", intToKbStr),
    routine("IntToMBStr", intToMbStr),
    routine("ColorToString", colorToString),
    routine("StringToColor", stringToColor),
    routine("ShortCut", shortCut),
    routine("ShortCutToKey", shortCutToKey),
    routine("ShortCutToText", shortCutToText),
    routine("TextToShortCut", textToShortCut),
    routine("EncodeStr", encodeStr),
    routine("DecodeStr", decodeStr),
};

} // namespace

std::span<const BindingRow> textBindings()
{
    // The span views the static table, so it stays valid for the whole program.
    return kRows;
}

} // namespace player
