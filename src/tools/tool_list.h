// The external tools as the "Edit Tools" dialog edits them: rows read from the tools key of the
// settings and written back numbered from 1, and how a tool's command line is started.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace tools {

struct ToolRow {
    QString caption;  // the menu item's text; "Separator" rows leave it empty
    QString program;  // the command line, path macros allowed
    QString shortcut; // menu shortcut text, empty for none
    bool separator = false;

    bool operator==(const ToolRow&) const = default;
};

// Entries 1 to NR in order: "SEPARATOR" values as separator rows, entries with a name and a program
// as tool rows; entries lacking either are left out.
QList<ToolRow> readToolRows();
// Rewrites the tools key from the rows in order, numbered from 1: separators as "SEPARATOR", rows
// with both caption and program as entries; other rows are skipped and use no number.
void writeToolRows(const QList<ToolRow>& rows);

// The program and its arguments of a tool command line (already expanded). A line that names an
// existing file as a whole is that file, even with blanks in its path. Empty for an empty line.
QStringList splitToolCommand(const QString& command);

// The icon shown for a program: its file's icon, or a plain file icon when it has none.
QIcon programIcon(const QString& program);

} // namespace tools
