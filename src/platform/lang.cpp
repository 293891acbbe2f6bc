// GetLangString and the current language file. The parsed file is kept and read again only when the
// file changes on disk, so a lookup costs a stat and a hash lookup.
#include "platform/lang.h"

#include "platform/file_handle.h"
#include "platform/ini_file.h"
#include "platform/path_macros.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Upper bound on the characters a looked-up translation keeps; clipLookup counts characters, not
// bytes.
constexpr size_t kMaxLookupChars = 1023;

// The current language file and its parsed content, shared by every thread; each field is read and
// written only while mutex is held.
struct LanguageState {
    std::mutex mutex;
    fs::path file;
    IniFile ini;
    // False makes the next lookup read the file again even when its FileInfo still matches seen.
    bool loaded = false;
    FileInfo seen; // the file as it was when it was read
};

LanguageState& state()
{
    static LanguageState s;
    return s;
}

} // namespace

// Counts characters by skipping UTF-8 continuation bytes (10xxxxxx) and cuts at the lead byte of
// character 1024, so a multi-byte character is never split. A 1030-character ASCII text comes back
// as its first 1023 bytes; shorter texts come back unchanged.
std::string clipLookup(std::string s)
{
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            continue;
        if (chars == kMaxLookupChars) {
            s.resize(i);
            break;
        }
        ++chars;
    }
    return s;
}

namespace {

std::optional<std::string> lookup(std::string_view key)
{
    LanguageState& st = state();
    std::lock_guard lock(st.mutex);
    if (st.file.empty())
        return std::nullopt;
    const std::optional<FileInfo> info = fileInfo(st.file);
    // A file that is gone clears loaded, so it is read afresh once it is back, even if its stat
    // data then matches seen.
    if (!info) {
        st.loaded = false;
        return std::nullopt;
    }
    if (!st.loaded || !unchanged(*info, st.seen)) {
        // load's result is not checked: a file that fails to read leaves the IniFile empty, and
        // every key then falls back to its English text.
        st.ini.load(st.file);
        st.loaded = true;
        st.seen = *info;
    }
    auto v = st.ini.value("Custom_Messages", key);
    if (!v)
        return std::nullopt;
    return clipLookup(std::move(*v));
}

} // namespace

// The translation, or the given English text, with path macros left unexpanded.
std::string langStringRaw(std::string_view key, std::string_view english)
{
    auto v = lookup(key);
    return v ? std::move(*v) : std::string(english);
}

std::string GetLangString(std::string_view key, std::string_view english)
{
    return ExpandPathMacros(langStringRaw(key, english));
}

// The English fallback comes from the built-in table; a key missing there falls back to empty
// text.
std::string GetLangString(std::string_view key) { return GetLangString(key, englishText(key)); }

std::string_view englishText(std::string_view key)
{
    const auto table = englishMessages();
    const std::string upperKey = toUpperAscii(key);
    // lower_bound needs englishMessages() sorted by upper-case key; equalsNoCase below rejects the
    // neighbouring entry it lands on when the key is absent.
    const auto it = std::lower_bound(table.begin(), table.end(), upperKey,
                                     [](const MessageText& m, const std::string& k) {
                                         return toUpperAscii(m.key) < k;
                                     });
    if (it != table.end() && equalsNoCase(it->key, key))
        return it->english;
    return {};
}

void setCurrentLanguageFile(const fs::path& file)
{
    LanguageState& st = state();
    std::lock_guard lock(st.mutex);
    st.file = file;
    // Cleared even when the path is the same, so setting the same file again forces a re-read.
    st.loaded = false;
}

fs::path currentLanguageFile()
{
    LanguageState& st = state();
    std::lock_guard lock(st.mutex);
    return st.file;
}

// Only %%, %s, %d and %u are conversions, and the last three all insert the next argument as text.
// Example: "%d%% of %s" with {"50", "disk"} gives "50% of disk". Once the arguments run out, or
// for another letter such as %x, the percent sign and letter are copied as they stand, as is a
// final lone %.
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out.push_back(c);
            continue;
        }
        const char conversion = pattern[i + 1];
        if (conversion == '%') {
            out.push_back('%');
            ++i;
        } else if ((conversion == 's' || conversion == 'd' || conversion == 'u') && next != args.end()) {
            out.append(*next++);
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace platform
