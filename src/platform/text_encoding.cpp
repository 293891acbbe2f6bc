/*
 * Turns text in Windows code pages into UTF-8, converts between UTF-8 and UTF-16, and supplies
 * ASCII-only case helpers and a wildcard match. Code page 1252 and plain ASCII go through a
 * built-in table; other pages go through iconv under the name "CPn", with one converter cached per
 * thread and reopened only when the page changes. ansiToUtf8 uses a process-wide page, 1252 until
 * setAnsiCodePage accepts another, for bytes that are not already valid UTF-8. Conversions do not
 * fail: unreadable bytes become U+FFFD, and a page iconv cannot open falls back to the 1252 table.
 */
#include "platform/text_encoding.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>

namespace platform {
namespace {

// Atomic so one thread may read it while another sets it.
std::atomic<int> g_ansiCodePage{1252};

// One converter per thread for the code page last asked for: opening one costs more than most texts.
class Converter {
public:
    ~Converter() { close(); }
    // A failed open is kept together with its page, so repeated calls for a page iconv lacks
    // return the invalid handle without trying again.
    iconv_t get(int codePage)
    {
        if (codePage != m_codePage) {
            close();
            m_codePage = codePage;
            m_cd = open(codePage);
        }
        return m_cd;
    }
    static iconv_t open(int codePage)
    {
        const std::string name = "CP" + std::to_string(codePage);
        return iconv_open("UTF-8", name.c_str());
    }
    // iconv_open reports failure as (iconv_t)-1, so that value also marks "no converter" here.
    static bool valid(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

private:
    void close()
    {
        if (valid(m_cd))
            iconv_close(m_cd);
        m_cd = reinterpret_cast<iconv_t>(-1);
        m_codePage = 0;
    }
    int m_codePage = 0;
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

// Code points of Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their C1 value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Example: U+00E9 gives 0xC3 (0xC0 | 3) then 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns false (and advances by one byte) when it is invalid.
bool decodeUtf8(std::string_view s, size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int len = 0;
    char32_t min = 0;
    // The lead byte fixes the length, the payload bits it carries and the smallest code point that
    // length may encode.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // A sequence cut off by the end of the text.
    if (i + len > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 yields 0, below 0x80), values past 0x10FFFF and
    // surrogates; skipping only one byte lets the caller resume at the next byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += len;
    return true;
}

} // namespace

// Empty input counts as valid.
bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    char32_t cp = 0;
    while (i < bytes.size())
        if (!decodeUtf8(bytes, i, cp))
            return false;
    return true;
}

bool isPlainAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Below 0x80 stays as is, 0x80..0x9F goes through the table, and 0xA0..0xFF equals its own
        // code point: 0xE9 becomes U+00E9.
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            appendUtf8(out, kCp1252High[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string ansiToUtf8(std::string_view bytes)
{
    // The ASCII test runs first because it is cheaper. Bytes that happen to form valid UTF-8 come
    // back unchanged, even if they were meant as code page text.
    if (isPlainAscii(bytes) || isValidUtf8(bytes))
        return std::string(bytes);
    return codePageToUtf8(bytes, ansiCodePage());
}

std::string codePageToUtf8(std::string_view bytes, int codePage)
{
    // 1252 keeps its own table: it gives the five bytes the code page leaves out their C1 values, as
    // the readers always did.
    if (codePage == 1252 || isPlainAscii(bytes))
        return windows1252ToUtf8(bytes);
    // thread_local because an iconv descriptor carries shift state and must not be shared between
    // threads.
    thread_local Converter converter;
    iconv_t cd = converter.get(codePage);
    if (!Converter::valid(cd))
        return windows1252ToUtf8(bytes);
    // Clears shift state left behind by an earlier call on this cached converter.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(bytes.size() * 2);
    // iconv takes char** but only advances the pointer; the input bytes are not written.
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    std::array<char, 1024> buffer;
    bool flushed = false;
    // Each pass converts into the 1024-byte buffer and appends what was produced; E2BIG only means
    // the buffer filled, so the loop goes on.
    while (!flushed) {
        char* o = buffer.data();
        size_t oLeft = buffer.size();
        size_t r;
        if (inLeft > 0) {
            r = iconv(cd, &in, &inLeft, &o, &oLeft);
        } else {
            // the input is used up: what a stateful code page still holds back comes out now
            r = iconv(cd, nullptr, nullptr, &o, &oLeft);
            flushed = r != static_cast<size_t>(-1);
        }
        // Saved before the append, which may allocate and change errno.
        const int error = errno;
        out.append(buffer.data(), static_cast<size_t>(o - buffer.data()));
        if (r != static_cast<size_t>(-1) || error == E2BIG)
            continue;
        // A failed final flush with the input used up ends the conversion with what has been
        // produced so far.
        if (inLeft == 0)
            break;
        // EILSEQ, EINVAL: a byte the code page does not define, or a sequence cut off at the end
        appendUtf8(out, 0xFFFD);
        // Skips the bad byte and resets state, so "a", an undefined byte, "b" gives "a", U+FFFD,
        // "b".
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

int ansiCodePage()
{
    // Relaxed order suffices: only the value itself is shared, no other data depends on it.
    return g_ansiCodePage.load(std::memory_order_relaxed);
}

bool isSupportedCodePage(int codePage)
{
    if (codePage == 1252)
        return true;
    if (codePage <= 0 || codePage > 65535)
        return false;
    // A throwaway converter tests whether iconv knows "CPn" without disturbing the thread's cached
    // one.
    iconv_t cd = Converter::open(codePage);
    if (!Converter::valid(cd))
        return false;
    iconv_close(cd);
    return true;
}

bool setAnsiCodePage(int codePage)
{
    if (!isSupportedCodePage(codePage))
        return false;
    g_ansiCodePage.store(codePage, std::memory_order_relaxed);
    return true;
}

int codePageOfLocale(std::string_view name)
{
    // "language[_territory][.codeset][@modifier]"
    const size_t langEnd = name.find_first_of("_.@");
    // Example "pt_BR.UTF-8": langEnd is 2, language "pt", end 5, territory length 5-2-1 = 2, "BR".
    // The codeset is ignored, so "ru_RU.UTF-8" gives 1251.
    const std::string language = toLowerAscii(name.substr(0, langEnd));
    std::string territory;
    if (langEnd != std::string_view::npos && name[langEnd] == '_') {
        const size_t end = name.find_first_of(".@", langEnd + 1);
        territory =
            toUpperAscii(name.substr(langEnd + 1, end == std::string_view::npos ? end : end - langEnd - 1));
    }
    const size_t at = name.find('@');
    const std::string modifier =
        at == std::string_view::npos ? std::string() : toLowerAscii(name.substr(at + 1));
    struct Row {
        const char* languages;
        int codePage;
    };
    static const Row rows[] = {
        {" ru uk be bg mk kk ky tt mn ", 1251},
        {" pl cs sk hu sl hr ro sq bs ", 1250},
        {" el ", 1253},
        {" tr az ", 1254},
        {" he iw yi ", 1255},
        {" ar fa ur ", 1256},
        {" lt lv et ", 1257},
        {" vi ", 1258},
        {" th ", 874},
        {" ja ", 932},
        {" ko ", 949},
    };
    // "sr_RS@latin" gives 1250; any other modifier, or none, gives 1251.
    if (language == "sr")
        return modifier == "latin" ? 1250 : 1251;
    // Territories TW, HK and MO give 950; any other territory, or none, gives 936.
    if (language == "zh")
        return territory == "TW" || territory == "HK" || territory == "MO" ? 950 : 936;
    // A name that starts with "_", "." or "@" has an empty language.
    if (language.empty())
        return 1252;
    // The spaces around each code match whole codes only, so "s" is not found inside " sk ". No
    // row, as for "C" or "en", gives 1252.
    for (const Row& row : rows)
        if (std::string_view(row.languages).find(" " + language + " ") != std::string_view::npos)
            return row.codePage;
    return 1252;
}

int localeCodePage()
{
    // LC_ALL, then LC_CTYPE, then LANG; a variable that is set but empty is skipped.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return codePageOfLocale(value);
    }
    return 1252;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // Each invalid byte becomes its own U+FFFD, since decodeUtf8 advances one byte on failure.
        if (!decodeUtf8(utf8, i, cp))
            cp = 0xFFFD;
        // Example: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D (0xD800 + 0x3D) and 0xDE00
        // (0xDC00 + 0x200).
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high surrogate directly followed by a low one combines; a lone surrogate of
        // either kind becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters are folded, each a single byte, so texts of different lengths can never
    // match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Only ASCII letters are folded, the same as equalsNoCase.
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // After a mismatch the last "*" takes one more character; the work is at most the product of
    // the two lengths.
    std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        // Trace "*.TXT" against "a.txt": "*" records star 0 and mark 0; "." fails against "a", so
        // the star takes "a" and n becomes 1; ".txt" then matches "TXT" letter by letter.
        if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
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
    // Trailing stars match nothing, so "abc*" matches "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace platform
