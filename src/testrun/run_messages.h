// What the studio shows of a test run: the rows the runtime's messages add to the Messages list, and
// the exit code panel with its explanation. Texts are looked up in the current language when they
// are made.
#pragma once

#include "platform/debug_link.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace testrun {

// A row of the Messages list: text, source row and column ("-1" for none), icon 1 hint or success,
// 2 warning, 3 error.
struct RunRow {
    QString text;
    int row = -1;
    int column = -1;
    int icon = 1;
};

// A hint, error or warning the script sent (SendCommandToDebugger); nothing for an empty text.
std::optional<RunRow> scriptMessageRow(const platform::DebugPacket& packet);

// The editor line a reported position names: the editor's lines are taken one by one, without line
// breaks, until their summed length reaches the position; -1 when the text ends first.
int lineOfPosition(const QStringList& editorLines, std::int64_t position);

// The outcome report: success, a project that could not run, or a run-time error at its line.
RunRow outcomeRow(const platform::DebugPacket& packet, const QStringList& editorLines);

// The answer to an evaluation: the row, and the value for the information box.
RunRow evaluationRow(const platform::DebugPacket& packet);
QString evaluatedValue(const platform::DebugPacket& packet);

// "Exit Code: 30", "Exit Code: 0x8000000b" (top bit set).
QString exitCodeCaption(std::uint32_t code);
// "Explanation:" CR LF and the text of the code (or "No Explanation.").
QString exitCodeHint(std::uint32_t code);

} // namespace testrun
