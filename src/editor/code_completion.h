// Completion, parameter hints and jumping to declarations in the script editor.
//
// The completion list opens with Ctrl+Space, and by itself one second after a "." is typed; the
// parameter hint with Ctrl+Shift+Space, and 50 ms after a "(" (any other key in between cancels the
// automatic opening). While the list is open, typing narrows it to the rows that start with the
// word before the caret; Enter, Tab or a character that ends a word ("()[]. :=") inserts the chosen
// row, Escape closes it. The hint follows the caret and closes once the caret leaves the call.
//
// The script's own declarations come from the compiler's reading of the text (ScriptSymbolIndex),
// refreshed a moment after typing stops and before any request that needs them. Ctrl+click on a
// name, or Alt+Up at the caret, moves to where the script declares it.
#pragma once

#include "editor/completion_source.h"
#include "editor/script_symbols.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace editor {

class CodeEditor;
class CompletionPopup;
class ParamHintPopup;

class CodeCompletion : public QObject {
    Q_OBJECT
public:
    explicit CodeCompletion(CodeEditor* editor);
    ~CodeCompletion() override;

    CompletionSource& source() { return m_source; }
    ScriptSymbolIndex& symbols() { return m_symbols; }
    CompletionPopup* completionPopup() const { return m_popup; }
    ParamHintPopup* paramPopup() const { return m_hint; }

    // The design form at the moment of a request (none: no form objects).
    void setFormProvider(std::function<std::optional<script::DesignFormInfo>()> provider)
    {
        m_formProvider = std::move(provider);
    }
    void setEventLists(const script::EventLists* lists) { m_lists = lists; }
    void setIncludeFolder(const std::filesystem::path& folder) { m_includeFolder = folder; }

    // The delays of the automatic opening, in ms.
    void setCompletionDelay(int ms) { m_compTimer.setInterval(ms); }
    void setParamDelay(int ms) { m_paramTimer.setInterval(ms); }

    // Requests as the shortcuts make them.
    void executeCompletion();
    void executeParamHint();
    void closePopups();
    // Inserts the chosen row of the open list.
    void completeCurrent();

    // Moves the caret to the declaration of the script name at a position (0-based line and
    // character index); false when the script declares no such name in its own text.
    bool jumpToDeclaration(int line, int index);
    bool jumpToDeclarationAtCaret();

    // Reads the script's declarations now when the text changed since the last reading.
    void refreshSymbols();

signals:
    void jumped(int line); // 1-based line of the declaration reached

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareSource();
    void followCaret();
    QRect caretRect() const;
    int tokenStart(const QString& line, int index) const;

    CodeEditor* m_editor;
    // The editor's viewport as the filter knows it: compared, never called, so events that reach the
    // filter while the editor is being destroyed are told apart safely.
    QObject* m_viewport = nullptr;
    CompletionSource m_source;
    ScriptSymbolIndex m_symbols;
    CompletionPopup* m_popup = nullptr;
    ParamHintPopup* m_hint = nullptr;
    QTimer m_compTimer, m_paramTimer, m_parseTimer;
    bool m_symbolsStale = true;
    std::function<std::optional<script::DesignFormInfo>()> m_formProvider;
    const script::EventLists* m_lists = nullptr;
    std::filesystem::path m_includeFolder;
    int m_listLine = -1;    // the line and word start the open list completes
    int m_listStart = -1;   // character index
    QString m_hintFunction; // the routine the hint showed last
    QStringList m_hintItems;
};

} // namespace editor
