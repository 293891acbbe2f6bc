// The Edit menu's search commands on the script editor: Find (Ctrl+F), Find Next (F3), Find previous
// (Shift+F3), Replace (Ctrl+R) and Go to (Ctrl+G).
//
// The dialogs start from the remembered settings; OK stores the options, the texts and their
// histories and runs the search once. The first search after a dialog covers the whole text (or
// starts at the caret when "Search from caret" is ticked); the searches after it go on from the
// caret. Nothing found shows "Text not found" in the status bar and says so in a box, and the
// selection collapses to its end in the search's direction. A replacement asks before each match
// (never when it would change nothing).
#pragma once

#include "editor/search_settings.h"
#include "editor/text_search.h"

#include <QObject>
#include <QPointer>

namespace editor {

class CodeEditor;
class EditorUi;
class TConfirmReplaceDialog;

class EditorSearch : public QObject {
    Q_OBJECT
public:
    EditorSearch(CodeEditor* editor, EditorUi& ui);

    SearchSettings& settings() { return m_settings; }
    const SearchSettings& settings() const { return m_settings; }
    // Whether the next search starts at the caret (on) or covers the whole scope (off).
    bool fromCaretNextTime() const { return m_fromCaretNextTime; }

    void find();
    void replace();
    void findNext();
    void findPrevious();
    // The go-to-line dialog, with this caption (the menu item's).
    void goToLine(const QString& caption);
    // Moves the caret to column 1 of a 1-based line, kept inside the text, and centres it.
    void moveToLine(int line);

private:
    void openDialog(bool replacing);
    void search(bool backward, bool replacing);
    ReplaceAnswer confirm(const PendingReplace& pending);

    CodeEditor* m_editor;
    EditorUi& m_ui;
    SearchSettings m_settings;
    bool m_fromCaretNextTime = false;
    TConfirmReplaceDialog* m_confirm = nullptr; // lives during one replacing run
};

} // namespace editor
