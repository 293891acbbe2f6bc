// Text encoding rules shared by every reader and writer of stored files.
//
// Inside the standard-C++ layers text is UTF-8 in std::string. Files written here carry UTF-8 (the
// system code page on Linux). Files made on Windows carry text in the Windows code page of the
// machine they were made on, so a reader takes bytes that are valid UTF-8 as UTF-8 and anything else
// as text in the ANSI code page: 1252 unless the program chose another (the studio from its
// settings, lmbtool from --codepage), decoded with the C library's iconv.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool isValidUtf8(std::string_view bytes);
bool isPlainAscii(std::string_view bytes);

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to the C1 controls of the same value).
std::string windows1252ToUtf8(std::string_view bytes);

// Bytes of an "ANSI" text from a stored file: valid UTF-8 stays, anything else is taken in the ANSI
// code page.
std::string ansiToUtf8(std::string_view bytes);

// Bytes in a Windows code page (1252, 1251, 932 ...) to UTF-8. A byte sequence the code page does not
// define becomes U+FFFD, so no input can make this fail. An unknown code page reads as 1252.
std::string codePageToUtf8(std::string_view bytes, int codePage);

// The code page that ansiToUtf8 takes text in; one for the whole process.
int ansiCodePage();
// False, and nothing changes, when this system cannot decode the code page.
bool setAnsiCodePage(int codePage);
bool isSupportedCodePage(int codePage);

// The code page of files made on Windows by a user of a locale, from its name ("ru_RU.UTF-8"):
// Cyrillic 1251, Central European 1250, Greek 1253, Turkish 1254, Hebrew 1255, Arabic 1256,
// Baltic 1257, Vietnamese 1258, Thai 874, Japanese 932, Simplified Chinese 936, Korean 949,
// Traditional Chinese 950, anything else 1252.
int codePageOfLocale(std::string_view localeName);
// The same for the user's locale (LC_ALL, else LC_CTYPE, else LANG).
int localeCodePage();

// UTF-16 (the component stream's wide strings) to and from UTF-8. Unpaired surrogates and invalid
// UTF-8 sequences become U+FFFD, so no input can make these fail.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Case-insensitive comparison and folding for ASCII letters, as names of keys, classes and
// properties compare in the system.
bool equalsNoCase(std::string_view a, std::string_view b);
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);

// Whether `name` matches a pattern of "*" (any run of characters) and "?" (any one character),
// without regard to ASCII case, as file masks match on the systems projects are made on.
bool wildcardMatch(std::string_view pattern, std::string_view name);

} // namespace platform
