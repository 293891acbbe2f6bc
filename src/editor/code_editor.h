// The script editor: a QScintilla view with the Pascal highlighter, the error line painted white on
// dark red, the caret's line and column for the status bar, ten numbered bookmarks shown in the
// gutter, and files dropped from the desktop handed to the window that owns the editor instead of
// being pasted as text.
//
// Bookmarks 0 to 9 follow their lines as text is edited. Ctrl+Shift+digit toggles one on the
// caret's line, Ctrl+digit moves the caret to it.
//
// The editor's lines are the project's code lines: lines() and setLines() convert between the
// document and that list (an empty document is no line at all, as in a string list).
#pragma once

#include "editor/editor_keys.h"
#include "project/project_model.h"

#include <QHash>
#include <QStringList>
#include <Qsci/qsciscintilla.h>
#include <array>

class QsciLexerPascal;

namespace editor {

class CodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    QStringList lines() const;
    // Replaces the whole text; not counted as an edit (textEdited is not emitted) and not undoable.
    void setLines(const QStringList& lines);
    void clearText() { setLines({}); }

    // The error line (1-based; -1 for none). Setting it moves the highlight; `repaint` false only
    // records the number and leaves the painted line as it is.
    int errorLine() const { return m_errorLine; }
    void setErrorLine(int line, bool repaint = true);
    // The line painted as the error line (-1 for none): it stays painted after the mark is dropped
    // without repainting, until the next change of the mark or an edit.
    int paintedErrorLine() const { return m_paintedLine; }

    // Caret position, 1-based line and column. setCaret keeps the caret inside the text.
    int caretLine() const;
    int caretColumn() const;
    void setCaret(int line, int column);

    // The font of the script; a family this system lacks (or one that is not fixed-width, as the
    // Windows "Courier New" of stored options may be here) gives the system's fixed-width font.
    void setEditorFont(const QString& family, int pointSize);
    QFont editorFont() const;
    void setBackgroundColor(const QColor& color);

    // How each kind of script text looks; an invalid colour takes the editor's own.
    enum TextElement {
        Asm,
        Comment,
        Directive,
        Identifier,
        Keyword,
        Number,
        String,
        Symbol,
        kTextElementCount
    };
    struct TextStyle {
        QColor foreground, background;
        bool bold = false, italic = false, underline = false;
    };
    void setTextStyle(TextElement element, const TextStyle& style);
    TextStyle textStyle(TextElement element) const { return m_styles[element]; }
    QsciLexer* scriptLexer() const;

    bool canPaste() const;
    QString wordAtCaret() const;
    // The text of a 0-based line without its line end.
    QString lineText(int line) const;

    void setReadOnly(bool readOnly) override;

    // --- Bookmarks 0 to 9: 1-based line and column ------------------------------------------
    static constexpr int kBookmarkCount = 10;
    // Refused (false) for numbers outside 0..9 and lines outside the text.
    bool setBookmark(int number, int line, int column);
    void clearBookmark(int number);
    void clearBookmarks();
    bool isBookmarkSet(int number) const;
    int bookmarkLine(int number) const; // -1 when not set
    int bookmarkColumn(int number) const;
    // Moves the caret to a set bookmark; false when it is not set.
    bool gotoBookmark(int number);
    // Sets the bookmark at the caret, or clears it when it is on the caret's line already.
    void toggleBookmarkAtCaret(int number);
    // As the project stores them: column and line, -1, -1 for none.
    project::Bookmarks bookmarks() const;
    void setBookmarks(const project::Bookmarks& marks);

    // --- Key bindings (see editor_keys.h) ------------------------------------------------------
    // The built-in bindings, then these on top of them; a key of the reserved set stays unbound.
    void applyKeystrokes(const QList<KeyStroke>& strokes);
    // Keys the studio's menus use: never bound in the editor.
    void setReservedKeys(const QList<int>& keys);
    // Every key combination the editor answers by itself (its commands and the studio's).
    QList<int> boundKeys() const;
    // The key combinations of a command (0 when unbound).
    KeyStroke keysOf(int command) const;

signals:
    // A key bound to one of the studio's editor commands was pressed.
    void studioCommand(int command);
    // A bookmark was set or cleared from the keyboard or through toggleBookmarkAtCaret.
    void bookmarkToggled(int number);
    // The caret moved, the selection, the read-only state or the text changed.
    void statusChanged();
    // The user changed the text (typing, pasting, undo); setLines does not count.
    void textEdited();
    // Local files dropped on the editor, in drop order.
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool paintErrorLine(int line, bool on);
    static QStringList localFiles(const QMimeData* mime);

    struct Mark {
        int handle = -1;
        int column = 1;
    };
    std::array<Mark, kBookmarkCount> m_marks{};
    QHash<int, QPair<int, int>> m_defaultKeys; // Scintilla command -> built-in keys
    QHash<int, QPair<int, int>> m_studioKeys;  // studio command -> keys
    QList<int> m_reserved;
    void releaseReservedKeys();

    void applyStyles();
    std::array<TextStyle, kTextElementCount> m_styles{};
    QsciLexerPascal* m_lexer = nullptr;
    int m_errorLine = -1;
    int m_paintedLine = -1;
    bool m_settingText = false;
};

} // namespace editor
