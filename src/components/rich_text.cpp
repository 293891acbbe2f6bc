// Rich text: a first reader that keeps the plain text of an RTF document, and a plain writer.
#include "components/rich_text.h"

#include <QString>
#include <QTextDocument>
#include <cctype>
#include <cstdint>

namespace components {

bool looksLikeRtf(std::string_view text)
{
    return text.substr(0, 5) == "{\\rtf";
}

void readRtf(std::string_view rtf, QTextDocument& document)
{
    if (!looksLikeRtf(rtf)) {
        document.setPlainText(QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())));
        return;
    }
    QString out;
    // Text is kept only at depth 0 or 1, so anything inside a nested group (for example the font
    // table at depth 2) is dropped.
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            // A control word is its letters, then an optional signed number, then one space that
            // ends it: for "\fs16 Hi" the word is "fs" and j stops at 'H'.
            std::size_t j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-'))
                ++j;
            if (j < rtf.size() && rtf[j] == ' ')
                ++j;
            if (word == "par")
                out += QLatin1Char('\n');
            else if (word.empty() && i + 1 < rtf.size())
                out += QLatin1Char(rtf[i + 1]), j = i + 2;
            // The loop's ++i then lands on j, the first character after the control.
            i = j - 1;
        } else if (c != '\r' && c != '\n' && depth <= 1) {
            out += QLatin1Char(c);
        }
    }
    document.setPlainText(out);
}

std::string writeRtf(const QTextDocument& document)
{
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}\\f0\\fs16 ";
    const QString text = document.toPlainText();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\n')
            out += "\\par\r\n";
        else if (u == '\\' || u == '{' || u == '}')
            out += '\\', out += static_cast<char>(u);
        else if (u < 128)
            out += static_cast<char>(u);
        else
            out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + '?';
    }
    return out + "\\par\r\n}";
}

} // namespace components
