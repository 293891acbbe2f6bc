// Language files from outside (downloaded translations): every message the program looks up, the
// header it shows in the language list, and the formatting of a looked-up pattern. A looked-up text
// is never longer than the lookup limit, and nothing crashes or hangs whatever the file holds.
#include "platform/lang.h"
#include "platform/languages.h"
#include "scratch_file.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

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
    static fuzzing::ScratchFile scratch("language", ".lng");
    const std::filesystem::path& file = scratch.hold(data, size);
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
