// Language files from outside (downloaded translations): every message the program looks up, the
// header it shows in the language list, and the formatting of a looked-up pattern. A looked-up text
// is never longer than the lookup limit, and nothing crashes or hangs whatever the file holds.
#include "platform/lang.h"
#include "platform/languages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The file the reader is given: one per process, rewritten for every input.
const std::filesystem::path& scratchFile()
{
    static const std::filesystem::path file = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::filesystem::path(dir && *dir ? dir : "/tmp") /
               ("lmb-fuzz-language-" + std::to_string(::getpid()) + ".lng");
    }();
    return file;
}

size_t codePoints(const std::string& s)
{
    size_t n = 0;
    for (const unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& file = scratchFile();
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    platform::setCurrentLanguageFile(file);
    for (const platform::MessageText& m : platform::englishMessages()) {
        const std::string raw = platform::langStringRaw(m.key, m.english);
        if (codePoints(raw) > 1023)
            __builtin_trap();
        (void)platform::formatMessage(raw, {"first", "second", "third"});
        (void)platform::GetLangString(m.key);
    }
    const platform::LanguageInfo info = platform::readLanguageInfo(file);
    for (const std::string* s : {&info.name, &info.version, &info.helpFile, &info.author, &info.email})
        if (codePoints(*s) > 1023)
            __builtin_trap();
    (void)info.displayName();
    (void)platform::languageWarningText(file);
    platform::setCurrentLanguageFile({});
    return 0;
}
