// Feeds arbitrary bytes to the RTF reader (as RTF: the text always starts with "{\rtf"). Whatever it
// reads must write out to RTF that reads back and writes to the same bytes.
#include "components/rich_text.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string rtf(reinterpret_cast<const char*>(data), size);
    if (!components::looksLikeRtf(rtf))
        rtf.insert(0, "{\\rtf1 ");
    QTextDocument document;
    components::readRtf(rtf, document);
    const std::string once = components::writeRtf(document);
    QTextDocument again;
    components::readRtf(once, again);
    if (components::writeRtf(again) != once)
        __builtin_trap();
    return 0;
}
