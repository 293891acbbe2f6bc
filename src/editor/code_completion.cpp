// Driving the pop-ups from the editor's keys, characters and caret.
#include "editor/code_completion.h"

#include "editor/code_editor.h"
#include "editor/completion_popup.h"
#include "platform/lang.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

namespace editor {
namespace {

// True only for a one-character text found in the set, space included. Keys that produce no text
// or several characters never end a word, so they never insert the chosen row.
bool endsToken(const QString& text)
{
    return text.size() == 1 && QStringLiteral("()[]. :=").contains(text.at(0));
}

// The character index of a 1-based byte column of a line.
int charIndexOfByteColumn(const QString& line, int col)
{
    // Symbol columns count UTF-8 bytes, while the editor line counts UTF-16 units. Decoding the
    // first col-1 bytes and taking the length converts one to the other: in "ä:=1", col 3 keeps
    // the 2 bytes of "ä" and gives index 1. The clamp maps col 0 to index 0 and a column past the
    // end to the line length.
    const QByteArray bytes = line.toUtf8();
    const int n = std::clamp(col - 1, 0, static_cast<int>(bytes.size()));
    return static_cast<int>(QString::fromUtf8(bytes.left(n)).size());
}

std::vector<CompletionSource::FormObject> formObjects(const script::DesignFormInfo& form)
{
    // The form goes first under its own name with class TForm, then each component with its class
    // name.
    std::vector<CompletionSource::FormObject> out;
    out.push_back({QString::fromStdString(form.form.name), QStringLiteral("TForm")});
    for (const auto& c : form.components)
        out.push_back({QString::fromStdString(c.name), QString::fromStdString(c.className)});
    return out;
}

} // namespace

CodeCompletion::CodeCompletion(CodeEditor* editor) : QObject(editor), m_editor(editor)
{
    setObjectName("CodeCompletion");
    // Both popups start hidden and appear only when a request finds something to show.
    m_popup = new CompletionPopup(editor);
    m_hint = new ParamHintPopup(editor);
    m_popup->hide();
    m_hint->hide();

    // All three timers are single-shot, so calling start() again restarts the wait. The parse
    // therefore runs only once typing has paused for 400 ms, and each trigger character opens a
    // popup at most once.
    m_compTimer.setSingleShot(true);
    m_compTimer.setInterval(1000);
    m_paramTimer.setSingleShot(true);
    m_paramTimer.setInterval(50);
    m_parseTimer.setSingleShot(true);
    m_parseTimer.setInterval(400);
    connect(&m_compTimer, &QTimer::timeout, this, &CodeCompletion::executeCompletion);
    connect(&m_paramTimer, &QTimer::timeout, this, &CodeCompletion::executeParamHint);
    connect(&m_parseTimer, &QTimer::timeout, this, &CodeCompletion::refreshSymbols);

    connect(editor, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) {
        // The key press that typed the character has already passed eventFilter, which stops both
        // timers. Starting a timer here means only a trigger that was the last key pressed leads
        // to an automatic opening.
        if (ch == '.')
            m_compTimer.start();
        else if (ch == '(')
            m_paramTimer.start();
    });
    connect(editor, &QsciScintilla::textChanged, this, [this] {
        // Only marks the reading as old. refreshSymbols does the work when the timer fires or when
        // a request needs the symbols first.
        m_symbolsStale = true;
        m_parseTimer.start();
        // The caret settles after the change: follow it once it has.
        if (m_popup->isVisible() || m_hint->isVisible())
            QTimer::singleShot(0, this, &CodeCompletion::followCaret);
    });
    connect(editor, &QsciScintilla::cursorPositionChanged, this, &CodeCompletion::followCaret);
    connect(m_popup, &CompletionPopup::chosen, this, &CodeCompletion::completeCurrent);

    // Mouse presses go to the viewport, not the editor, so the viewport needs its own filter for
    // Ctrl+click. Keys and focus changes arrive at the editor.
    editor->installEventFilter(this);
    m_viewport = editor->viewport();
    m_viewport->installEventFilter(this);
}

CodeCompletion::~CodeCompletion() = default;

void CodeCompletion::prepareSource()
{
    // Runs before every request so the source sees the latest declarations and the form as it is
    // now. A missing provider or an empty optional gives an empty object list.
    refreshSymbols();
    std::optional<script::DesignFormInfo> form = m_formProvider ? m_formProvider() : std::nullopt;
    m_source.setForm(form ? formObjects(*form) : std::vector<CompletionSource::FormObject>{});
    m_source.setSymbols(&m_symbols);
}

void CodeCompletion::refreshSymbols()
{
    // Stopping the timer keeps a pending timeout from starting the same check again.
    m_parseTimer.stop();
    if (!m_symbolsStale)
        return;
    // The flag is cleared before update, so a reading that throws is not retried until the next
    // edit, and the previous symbols stay in use.
    m_symbolsStale = false;
    ScriptSymbolIndex::Input input;
    input.editorText = m_editor->lines().join(QStringLiteral("\r\n")).toStdString();
    std::optional<script::DesignFormInfo> form = m_formProvider ? m_formProvider() : std::nullopt;
    // Points into the local optional, so it is valid only during the update call below.
    input.form = form ? &*form : nullptr;
    input.lists = m_lists;
    input.includeFolder = m_includeFolder;
    try {
        m_symbols.update(input);
    } catch (...) {
        // The last reading stays.
    }
}

int CodeCompletion::tokenStart(const QString& line, int index) const
{
    // Walks back over identifier characters from the caret, with the caret clamped to the line
    // length. In "x := Butt" with index 9, it stops at 5, the start of "Butt".
    int start = std::min(index, static_cast<int>(line.size()));
    while (start > 0 && CompletionSource::isIdentifierChar(line.at(start - 1)))
        --start;
    return start;
}

QRect CodeCompletion::caretRect() const
{
    const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
    const int y =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int h = static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // Scintilla reports the point in viewport coordinates. Mapped to the screen, it gives a
    // 1-pixel-wide rectangle one text line high for the popups to place themselves against.
    const QPoint global = m_editor->viewport()->mapToGlobal(QPoint(x, y));
    return QRect(global, QSize(1, h));
}

void CodeCompletion::executeCompletion()
{
    m_compTimer.stop();
    prepareSource();
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const QString text = m_editor->lineText(line);
    const CompletionList list = m_source.complete(text, index + 1, line + 1);
    if (list.cancelled) {
        m_popup->hide();
        return;
    }
    // The line and word start are kept so later typing can narrow the list and completeCurrent
    // knows which text to replace.
    m_listLine = line;
    m_listStart = tokenStart(text, index);
    m_popup->setTitle(QString::fromStdString(platform::GetLangString("SCodeCompletion")));
    m_popup->setRows(list.display, list.insert);
    m_popup->filter(text.mid(m_listStart, index - m_listStart));
    m_popup->showAt(caretRect());
}

void CodeCompletion::completeCurrent()
{
    // The list closes even when nothing is inserted. Insertion needs a row, a list that has opened
    // at least once, and a caret still on that line.
    const QString insert = m_popup->currentInsert();
    m_popup->hide();
    if (insert.isEmpty() || m_listLine < 0)
        return;
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    if (line != m_listLine)
        return;
    const QString text = m_editor->lineText(line);
    int end = index;
    // The replaced range extends past the caret to the end of the identifier. With the caret
    // inside "Butt|on1" and "Button2" chosen, the whole of "Button1" is replaced, not only "Butt".
    while (end < text.size() && CompletionSource::isIdentifierChar(text.at(end)))
        ++end;
    // The selection and replacement form one undo step.
    m_editor->beginUndoAction();
    m_editor->setSelection(line, m_listStart, line, end);
    m_editor->replaceSelectedText(insert);
    m_editor->endUndoAction();
    m_editor->setCursorPosition(line, m_listStart + static_cast<int>(insert.size()));
}

void CodeCompletion::executeParamHint()
{
    m_paramTimer.stop();
    prepareSource();
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const ParamHint hint = m_source.paramHint(m_editor->lineText(line), index + 1, line + 1);
    // Clearing the remembered routine makes the next hint load its items again, even for the same
    // routine.
    if (!hint.found) {
        m_hint->hide();
        m_hintItems.clear();
        m_hintFunction.clear();
        return;
    }
    // Items are reloaded only when the routine changes. Within the same call, only the highlighted
    // parameter index moves.
    if (hint.function != m_hintFunction) {
        m_hintFunction = hint.function;
        m_hintItems = hint.items;
    }
    m_hint->setHint(m_hintItems, hint.index);
    m_hint->showAt(caretRect());
}

void CodeCompletion::closePopups()
{
    m_popup->hide();
    m_hint->hide();
    m_compTimer.stop();
    m_paramTimer.stop();
}

void CodeCompletion::followCaret()
{
    if (m_popup->isVisible()) {
        int line = 0, index = 0;
        m_editor->getCursorPosition(&line, &index);
        // The list closes when the caret leaves its line, moves before the word start, or the text
        // from the start to the caret holds a non-identifier character. Otherwise it is
        // refiltered, but only when the prefix changed.
        if (line != m_listLine || index < m_listStart) {
            m_popup->hide();
        } else {
            const QString text = m_editor->lineText(line);
            const QString prefix = text.mid(m_listStart, index - m_listStart);
            bool word = true;
            for (QChar c : prefix)
                word = word && CompletionSource::isIdentifierChar(c);
            if (!word)
                m_popup->hide();
            else if (prefix != m_popup->prefix())
                m_popup->filter(prefix);
        }
    }
    // Asking again for the hint hides it once the caret is no longer inside a call.
    if (m_hint->isVisible())
        executeParamHint();
}

bool CodeCompletion::jumpToDeclarationAtCaret()
{
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    return jumpToDeclaration(line, index);
}

bool CodeCompletion::jumpToDeclaration(int line, int index)
{
    const QString word = m_editor->wordAtLineIndex(line, index);
    if (word.isEmpty())
        return false;
    // Refreshing first makes the lookup use the current text whenever an edit is waiting to be
    // read.
    refreshSymbols();
    const pascal::ScriptSymbol* s = m_symbols.resolve(word.toStdString(), line + 1);
    // Names from another module, or with no row, have no place in this text to move to.
    if (!s || !s->module.empty() || s->row < 1)
        return false;
    const QString name = QString::fromStdString(s->name);
    int row = s->row - 1;
    int col = charIndexOfByteColumn(m_editor->lineText(row), s->col);
    // A reading from before the last edits may point a little off: the nearest line that declares
    // the name then stands in.
    if (m_editor->lineText(row).mid(col, name.size()).compare(name, Qt::CaseInsensitive) != 0) {
        // The last capture group holds the name: group 2 for "procedure|function Name", group 1
        // for a name followed by ':', ',' or '='. captureCount() therefore gives the column of the
        // name in both patterns.
        const QRegularExpression re(
            s->kind == pascal::ScriptSymbol::Kind::Routine
                ? QStringLiteral("\\b(procedure|function)\\s+(%1)\\b").arg(QRegularExpression::escape(name))
                : QStringLiteral("\\b(%1)\\s*[:,=]").arg(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption);
        int best = -1, bestCol = 0;
        for (int l = 0; l < m_editor->lines().size(); ++l) {
            const QRegularExpressionMatch m = re.match(m_editor->lineText(l));
            if (m.hasMatch() && (best < 0 || std::abs(l - row) < std::abs(best - row))) {
                best = l;
                bestCol = static_cast<int>(m.capturedStart(re.captureCount()));
            }
        }
        if (best < 0)
            return false;
        row = best;
        col = bestCol;
    }
    closePopups();
    m_editor->setCursorPosition(row, col);
    m_editor->ensureLineVisible(row);
    // Emits the 1-based line number.
    emit jumped(row + 1);
    return true;
}

bool CodeCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // The modifiers must be Ctrl alone. The close variant of the lookup gives -1 when the
        // click is not near any character.
        if (me->button() == Qt::LeftButton && me->modifiers() == Qt::ControlModifier) {
            const QPoint p = me->position().toPoint();
            const long pos =
                m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                        static_cast<unsigned long>(p.x()), static_cast<long>(p.y()));
            if (pos >= 0) {
                int line = 0, index = 0;
                m_editor->lineIndexFromPosition(static_cast<int>(pos), &line, &index);
                // The click is consumed only when a jump happens. Otherwise it reaches the editor
                // as a normal click.
                if (jumpToDeclaration(line, index))
                    return true;
            }
        }
        return false;
    }
    if (watched != m_editor)
        return false;
    if (event->type() == QEvent::FocusOut) {
        // Closes the popups but lets the editor still handle the focus change.
        closePopups();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked so Space or Up on the keypad count the same as on the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
        executeCompletion();
        return true;
    }
    if (key->key() == Qt::Key_Space && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        executeParamHint();
        return true;
    }
    if (key->key() == Qt::Key_Up && mods == Qt::AltModifier) {
        jumpToDeclarationAtCaret();
        return true;
    }
    // Any key cancels an automatic opening still waiting; a trigger character starts it again.
    m_compTimer.stop();
    m_paramTimer.stop();
    if (m_popup->isVisible()) {
        // Navigation keys that moveByKey handles go to the list and never reach the editor.
        if (m_popup->moveByKey(key->key()))
            return true;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            completeCurrent();
            return true;
        case Qt::Key_Escape:
            m_popup->hide();
            return true;
        default:
            // The character is not consumed, so the editor types it after the inserted word.
            if (endsToken(key->text()))
                completeCurrent(); // the character is typed after the completed word
            return false;
        }
    }
    // Escape closes the hint only when no list is open, because an open list takes Escape in the
    // branch above.
    if (m_hint->isVisible() && key->key() == Qt::Key_Escape) {
        m_hint->hide();
        return true;
    }
    return false;
}

} // namespace editor
