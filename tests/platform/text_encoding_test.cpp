/*
 * Checks the text helpers: bytes from the ANSI and other Windows code pages turned into UTF-8,
 * UTF-8 and UTF-16 converted both ways with damaged input replaced, ASCII-only case folding,
 * wildcard masks, and how the process's ANSI code page is chosen, either set directly or derived
 * from a locale name. Most tests are tables sent through one call per row, with the row printed on
 * failure.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, AnsiBytesFromWindowsBecomeUtf8)
{
    // Valid UTF-8 input is kept as it is, and other bytes go through the ANSI code page, 1252 by
    // default.
    EXPECT_EQ(ansiToUtf8("caf\xE9"), "caf\xC3\xA9");     // Latin-1 range
    EXPECT_EQ(ansiToUtf8("\x80 5"), "\xE2\x82\xAC 5");   // euro sign
    EXPECT_EQ(ansiToUtf8("caf\xC3\xA9"), "caf\xC3\xA9"); // already UTF-8 stays
    EXPECT_EQ(ansiToUtf8("plain"), "plain");
}

TEST(TextEncoding, Utf16RoundTripAndDamagedInput)
{
    // One-, two-, three- and four-byte sequences take 1+1+1+2 = 5 UTF-16 units.
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    EXPECT_EQ(utf8ToUtf16(text).size(), 5u); // the emoji is a surrogate pair
    // A lone surrogate unit becomes the three-byte replacement character.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // A lead byte cut off at the end becomes one U+FFFD.
    EXPECT_EQ(utf8ToUtf16("\xC3"), std::u16string(1, char16_t(0xFFFD)));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // encoded surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));     // overlong
}

TEST(TextEncoding, CaseFoldingIsAsciiOnly)
{
    EXPECT_TRUE(equalsNoCase("SError", "serror"));
    EXPECT_FALSE(equalsNoCase("abc", "abd"));
    EXPECT_EQ(toUpperAscii("Button1OnClick"), "BUTTON1ONCLICK");
    EXPECT_EQ(toLowerAscii("ReadMe.TXT"), "readme.txt");
}

TEST(TextEncoding, WildcardMasks)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // ASCII letters match ignoring case, ? takes exactly one character, * takes any run including
    // none, an empty pattern matches only an empty name, and *.* needs a dot in the name.
    const Case cases[] = {
        {"*.JPG", "photo.jpg", true},
        {"*.jpg", "photo.jpeg", false},
        {"p?oto.*", "PHOTO.png", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.*", "noext", false},
        {"**?", "x", true},
        {"??", "x", false},
        {"*a", "aaaa", true},
        {"\xC4*", "\xC4pfel", true},
        {"\xE4*", "\xC4pfel", false}, // bytes beyond ASCII compare exactly
    };
    // A failure prints the pattern and the name.
    for (const Case& c : cases)
        EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    // Backtracking stays bounded: a long run of stars against a long name that cannot match.
    EXPECT_FALSE(platform::wildcardMatch(std::string(200, '*') + "b", std::string(5000, 'a')));
}

TEST(TextEncoding, WindowsCodePagesBecomeUtf8)
{
    struct Row {
        int codePage;
        const char* bytes;
        const char* utf8;
    };
    // Undefined bytes and a double-byte lead with no valid trail byte each become one replacement
    // character; in the last row the following space is kept, not taken as a trail byte.
    const Row rows[] = {
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {1250, "\xA3\xF3\x64\x9F", "Łódź"},
        {1253, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
        {1255, "\xF9\xEC\xE5\xED", "שלום"},
        {874, "\xE4\xB7\xC2", "ไทย"},
        {932, "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
        {936, "\xD6\xD0\xCE\xC4", "中文"},
        {949, "\xC7\xD1\xB1\xB9", "한국"},
        {950, "\xA4\xA4\xA4\xE5", "中文"},
        {1258, "\x56\x69\xEA\xF2\x74", "Việt"}, // a base letter and a combining mark: one character
        {1258, "\x56\x69\xEA", "Viê"},          // the last letter, held back for a mark, still comes out
        {1252, "\x80\x81", "€\xC2\x81"},
        // bytes a code page does not define, and a double-byte character cut off at the end
        {1251, "a\x98z", "a\xEF\xBF\xBDz"},
        {932, "x\x93", "x\xEF\xBF\xBD"},
        {932, "\x93\x20", "\xEF\xBF\xBD "},
    };
    for (const Row& row : rows)
        EXPECT_EQ(codePageToUtf8(row.bytes, row.codePage), row.utf8) << row.codePage << " " << row.utf8;
    // 5000 single bytes, each becoming two UTF-8 bytes, give 10000.
    const std::string longText(5000, '\xE9');
    EXPECT_EQ(codePageToUtf8(longText, 1251).size(), 10000u); // more than one buffer of output
}

TEST(TextEncoding, AnsiCodePageIsChosenOnceForTheProcess)
{
    ASSERT_EQ(ansiCodePage(), 1252);
    // Unknown values are refused and leave the current code page unchanged.
    EXPECT_FALSE(setAnsiCodePage(12345));
    EXPECT_FALSE(setAnsiCodePage(-1));
    EXPECT_EQ(ansiCodePage(), 1252);
    ASSERT_TRUE(setAnsiCodePage(1251));
    EXPECT_EQ(ansiToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
    EXPECT_EQ(ansiToUtf8("Привет"), "Привет"); // UTF-8 stays UTF-8
    // Setting 1252 again restores the default for later tests; the same lead byte then reads as a
    // different character.
    ASSERT_TRUE(setAnsiCodePage(1252));
    EXPECT_EQ(ansiToUtf8("\xCF"), "Ï");
}

TEST(TextEncoding, CodePageOfTheUsersLocale)
{
    // The language and territory decide the result, a @latin modifier switches Serbian to 1250,
    // zh_TW and zh_HK share 950, and C, POSIX, the empty name and unlisted languages give 1252.
    const std::pair<const char*, int> rows[] = {
        {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},
        {"sr_RS@latin", 1250}, {"sr_RS", 1251},
        {"pl_PL.UTF-8", 1250}, {"el_GR.UTF-8", 1253},
        {"tr_TR", 1254},       {"he_IL", 1255},
        {"ar_EG", 1256},       {"lt_LT", 1257},
        {"vi_VN", 1258},       {"th_TH.UTF-8", 874},
        {"ja_JP.UTF-8", 932},  {"zh_CN.UTF-8", 936},
        {"zh_TW.UTF-8", 950},  {"zh_HK", 950},
        {"ko_KR.EUC-KR", 949}, {"en_US.UTF-8", 1252},
        {"de_DE@euro", 1252},  {"C", 1252},
        {"POSIX", 1252},       {"", 1252},
    };
    for (const auto& [name, codePage] : rows)
        EXPECT_EQ(codePageOfLocale(name), codePage) << name;
}
