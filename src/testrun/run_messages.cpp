// Rows and texts of a test run; see run_messages.h.
#include "testrun/run_messages.h"

#include "platform/lang.h"

#include <cstdio>

namespace testrun {
namespace {

QString lang(const char* key)
{
    // Looks up a message key in the current language.
    return QString::fromStdString(platform::GetLangString(key));
}

QString lang(const char* key, std::initializer_list<std::string_view> args)
{
    // Fills the key's message with the args in the order given, as formatMessage places them.
    return QString::fromStdString(platform::formatMessage(platform::GetLangString(key), args));
}

// A text of the link as the studio reads a message's text: at most 255 characters, trailing blanks
// removed.
QString linkText(const platform::DebugPacket& p, std::size_t i)
{
    QString t = QString::fromStdString(platform::cutDebugText(p.text(i)));
    while (!t.isEmpty() && t.back() == ' ')
        t.chop(1);
    return t;
}

} // namespace

std::optional<RunRow> scriptMessageRow(const platform::DebugPacket& p)
{
    // Read through linkText, so trailing blanks and anything past 255 characters are gone.
    const QString text = linkText(p, 0);
    // Blank or whitespace-only text gives no row at all, whatever the message kind.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The icon follows the kind: hint 1, warning 2, error 3; row and column stay -1 so the row
    // points at no source.
    switch (p.message) {
    case platform::kDebugHint:
        return RunRow{lang("SDCHINT") + ": " + text, -1, -1, 1};
    case platform::kDebugError:
        return RunRow{lang("SDCERROR") + ": " + text, -1, -1, 3};
    case platform::kDebugWarning:
        return RunRow{lang("SDCWARNING") + ": " + text, -1, -1, 2};
    default:
        return std::nullopt;
    }
}

int lineOfPosition(const QStringList& editorLines, std::int64_t position)
{
    std::int64_t length = 0;
    for (int i = 0; i < editorLines.size(); ++i) {
        length += editorLines[i].toUtf8().size();
        if (length >= position)
            return i + 1;
    }
    // Also the result for an empty editor.
    return -1;
}

RunRow outcomeRow(const platform::DebugPacket& p, const QStringList& editorLines)
{
    // Compared raw, before linkText's trimming, so these texts must match exactly.
    const std::string text = p.text(0);
    if (text == "Successfully executed")
        return {lang("SSuccessfullyExecuted"), -1, -1, 1};
    // A project that could not run carries column 0 and no line.
    if (text == "[Error] Unable to succesfully run this project.")
        return {lang("SERUNA"), -1, 0, 3};
    // The packet's param is the error position; a line of -1 still gets a row, with row -1.
    const int line = lineOfPosition(editorLines, p.param);
    return {lang("SLINES", {std::to_string(line), text}), line, 0, 3};
}

RunRow evaluationRow(const platform::DebugPacket& p)
{
    // Text 0 holds the value and text 1 the constant, while the message takes the constant first.
    const std::string value = linkText(p, 0).toStdString();
    const std::string constant = linkText(p, 1).toStdString();
    return {lang("RESULTCONSTEV", {constant, value}), -1, -1, 1};
}

QString evaluatedValue(const platform::DebugPacket& p)
{
    return linkText(p, 0);
}

QString exitCodeCaption(std::uint32_t code)
{
    char buf[32];
    // Top bit set prints eight hex digits, as 0x8000000b; otherwise decimal, as 30.
    if (code & 0x80000000u)
        std::snprintf(buf, sizeof buf, "0x%.8x", code);
    else
        std::snprintf(buf, sizeof buf, "%u", code);
    return lang("SEXITCODE") + " " + buf;
}

QString exitCodeHint(std::uint32_t code)
{
    // Codes without their own key get Sunknow's text.
    const char* key = "Sunknow";
    switch (code) {
    case 0:
        key = "Code0";
        break;
    case 10:
        key = "Code10";
        break;
    case 30:
        key = "Code30";
        break;
    case 50:
        key = "Code50";
        break;
    case 102:
        key = "Code102";
        break;
    case 123:
        key = "Code123";
        break;
    case 124:
        key = "Code124";
        break;
    default:
        break;
    }
    return lang("SExpl") + "\r\n" + lang(key);
}

} // namespace testrun
