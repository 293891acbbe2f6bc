// Reading and writing the tools key through the settings catalogue.
#include "tools/tool_list.h"

#include "platform/settings.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QProcess>
#include <QStyle>

namespace tools {

namespace st = platform::settings;

QList<ToolRow> readToolRows()
{
    QList<ToolRow> rows;
    // Separator entries become separator rows with empty texts; an entry missing its name or its
    // command is dropped, and the rows after it close up in the same order.
    for (const st::ToolEntry& e : st::readTools()) {
        if (e.isSeparator()) {
            ToolRow sep;
            sep.separator = true;
            rows.append(sep);
            continue;
        }
        if (e.name.empty() || e.command.empty())
            continue;
        rows.append({QString::fromStdString(e.name), QString::fromStdString(e.command),
                     QString::fromStdString(e.shortcut), false});
    }
    return rows;
}

void writeToolRows(const QList<ToolRow>& rows)
{
    std::vector<st::ToolEntry> entries;
    for (const ToolRow& row : rows) {
        if (row.separator)
            entries.push_back({"SEPARATOR", "", ""});
        else if (!row.caption.isEmpty() && !row.program.isEmpty())
            entries.push_back(
                {row.program.toStdString(), row.caption.toStdString(), row.shortcut.toStdString()});
    }
    st::writeTools(entries);
}

QStringList splitToolCommand(const QString& command)
{
    if (command.trimmed().isEmpty())
        return {};
    // A line that is an existing file as a whole comes back as one element, so a path with a blank
    // in it is not cut there; any other line is split by QProcess::splitCommand, which splits at
    // blanks and keeps quoted parts together.
    if (QFileInfo(command).isFile())
        return {command};
    return QProcess::splitCommand(command);
}

QIcon programIcon(const QString& program)
{
    const QStringList parts = splitToolCommand(program);
    QIcon icon;
    // Only an existing file in the first place gets its own icon; an empty or missing program, or
    // a file the provider gives a null icon for, falls back to the style's plain file icon.
    if (!parts.isEmpty() && QFileInfo(parts.first()).isFile())
        icon = QFileIconProvider().icon(QFileInfo(parts.first()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

} // namespace tools
