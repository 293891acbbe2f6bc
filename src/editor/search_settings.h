// The remembered search: options, the last search and replace texts and their histories (at most
// ten entries, newest first). Read when the main window is created and written when it closes,
// under "Search Settings".
#pragma once

#include <QString>
#include <QStringList>

namespace editor {

struct SearchSettings {
    static constexpr int kHistorySize = 10;

    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = false;
    bool selectionOnly = false;
    bool wholeWords = false;
    bool regex = false;
    bool textAtCaret = false; // prefill from the selection (no check box)
    QString searchText;
    QStringList searchHistory;
    QString replaceText;
    QStringList replaceHistory;

    static SearchSettings read();
    void write() const;

    // Puts text at the top of a history (moving it when it is there already), keeping ten entries.
    static void remember(QStringList& history, const QString& text);
};

} // namespace editor
