// The search commands' steps.
#include "editor/editor_search.h"

#include "editor/code_editor.h"
#include "editor/editor_ui.h"
#include "editor/search_dialogs.h"
#include "platform/lang.h"

namespace editor {
namespace {

QString lang(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

} // namespace

EditorSearch::EditorSearch(CodeEditor* editor, EditorUi& ui) : QObject(editor), m_editor(editor), m_ui(ui)
{
    setObjectName("EditorSearch");
}

void EditorSearch::find()
{
    openDialog(false);
}

void EditorSearch::replace()
{
    openDialog(true);
}

// Shared by Find and Replace: the dialog is filled from the remembered settings, and on OK the
// choices are saved back and, when the search text is not empty, the first search runs at once.
void EditorSearch::openDialog(bool replacing)
{
    m_ui.setStatusText(QString());
    // The dialog is owned by the unique_ptr and destroyed on return; the replace dialog is a
    // TTextSearchDialog, so the common setters work for both.
    std::unique_ptr<TTextSearchDialog> dialog(replacing ? new TTextReplaceDialog(m_editor->window())
                                                        : new TTextSearchDialog(m_editor->window()));
    connect(dialog.get(), &TTextSearchDialog::helpRequested, this,
            [this](int topic) { m_ui.helpTopic(topic); });
    dialog->setBackwards(m_settings.backwards);
    dialog->setCaseSensitive(m_settings.caseSensitive);
    dialog->setFromCaret(m_settings.fromCaret);
    dialog->setSelectionOnly(m_settings.selectionOnly);
    dialog->setWholeWords(m_settings.wholeWords);
    dialog->setRegex(false); // never remembered into the dialog

    // Picks the starting text: the word at the caret, or the selected text when textAtCaret is on
    // and the selection is non-empty and on a single line. For example, selecting columns 4 to 9
    // of one line uses those five characters.
    QString text = m_editor->wordAtCaret();
    if (m_settings.textAtCaret) {
        int l1 = -1, i1 = -1, l2 = -1, i2 = -1;
        m_editor->getSelection(&l1, &i1, &l2, &i2);
        if (l1 >= 0 && l1 == l2 && i1 != i2)
            text = m_editor->selectedText();
    }
    if (text.isEmpty())
        text = m_settings.searchText; // the caret is on no word: the last search text
    dialog->setSearchHistory(m_settings.searchHistory);
    dialog->setSearchText(text);
    // The static_cast holds because a TTextReplaceDialog was created whenever replacing is true.
    auto* replaceDialog = replacing ? static_cast<TTextReplaceDialog*>(dialog.get()) : nullptr;
    if (replaceDialog) {
        replaceDialog->setReplaceHistory(m_settings.replaceHistory);
        replaceDialog->setReplaceText(m_settings.replaceText);
    }

    if (m_ui.execDialog(*dialog) != QDialog::Accepted)
        return;

    m_settings.backwards = dialog->backwards();
    m_settings.caseSensitive = dialog->caseSensitive();
    m_settings.fromCaret = dialog->fromCaret();
    m_settings.selectionOnly = dialog->selectionOnly();
    m_settings.wholeWords = dialog->wholeWords();
    m_settings.regex = dialog->regex();
    m_settings.searchText = dialog->searchText();
    // Each history is cut to its first kHistorySize entries before it is remembered.
    m_settings.searchHistory = dialog->searchHistory().mid(0, SearchSettings::kHistorySize);
    if (replaceDialog) {
        m_settings.replaceText = replaceDialog->replaceText();
        m_settings.replaceHistory = replaceDialog->replaceHistory().mid(0, SearchSettings::kHistorySize);
    }
    // After a search has run from the dialog, later Find Next and Find Previous continue from the
    // caret (entireScope false). When nothing was searched, the dialog's From Caret choice
    // decides.
    m_fromCaretNextTime = m_settings.fromCaret;
    if (!m_settings.searchText.isEmpty()) {
        search(m_settings.backwards, replacing);
        m_fromCaretNextTime = true;
    }
}

// With no search text yet, Find Next opens the Find dialog instead. Otherwise it always searches
// forward, whatever the dialog's direction was.
void EditorSearch::findNext()
{
    if (m_settings.searchText.isEmpty()) {
        find();
        return;
    }
    search(false, false);
}

void EditorSearch::findPrevious()
{
    if (m_settings.searchText.isEmpty()) {
        find();
        return;
    }
    search(true, false);
}

void EditorSearch::search(bool backward, bool replacing)
{
    m_ui.setStatusText(QString());
    SearchOptions o;
    o.replace = replacing;
    // Only replacing asks for confirmation; through the callback, each match is offered to
    // confirm.
    o.prompt = replacing;
    o.backward = backward;
    o.caseSensitive = m_settings.caseSensitive;
    o.entireScope = !m_fromCaretNextTime;
    o.selectedOnly = m_settings.selectionOnly;
    o.wholeWords = m_settings.wholeWords;
    o.regex = m_settings.regex;

    int found = 0;
    try {
        found = searchReplace(*m_editor, m_settings.searchText, m_settings.replaceText, o,
                              [this](const PendingReplace& p) { return confirm(p); });
    } catch (const SearchPatternError& e) {
        // A bad pattern ends the search with its message. The lazily created confirm dialog is
        // released here too, as the normal cleanup below is skipped.
        delete m_confirm;
        m_confirm = nullptr;
        m_ui.message(QString::fromUtf8(e.what()), lang("SERROR"), EditorUi::Icon::Error);
        return;
    }
    // When nothing is found, the selection collapses to its start when searching backward and to
    // its end when searching forward.
    if (found == 0) {
        m_ui.setStatusText(lang("STextNotFound"));
        m_ui.message(QString::fromStdString(platform::formatMessage(platform::GetLangString("Stextnotfound2"),
                                                                    {m_settings.searchText.toStdString()})),
                     lang("SINFO"), EditorUi::Icon::Information);
        int l1 = -1, i1 = -1, l2 = -1, i2 = -1;
        m_editor->getSelection(&l1, &i1, &l2, &i2);
        if (l1 >= 0) {
            if (backward)
                m_editor->setCursorPosition(l1, i1);
            else
                m_editor->setCursorPosition(l2, i2);
        }
    }
    // The confirm dialog lives for one search call only. It is created by the first confirm and
    // deleted here.
    delete m_confirm;
    m_confirm = nullptr;
}

ReplaceAnswer EditorSearch::confirm(const PendingReplace& pending)
{
    // A match that already equals its replacement is skipped without asking.
    if (pending.found == pending.replacement)
        return ReplaceAnswer::Skip;
    if (!m_confirm)
        m_confirm = new TConfirmReplaceDialog(m_editor->window());
    m_confirm->prepare(m_settings.searchText);

    // Places the dialog next to the match. The selection start's pixel position in the viewport is
    // mapped to screen coordinates, and the line height is passed so the placement can keep clear
    // of the matched line.
    const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const int x =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
    const int y =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int lineHeight = static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    const QPoint match = m_editor->viewport()->mapToGlobal(QPoint(x, y));
    QRect client = m_ui.clientRect();
    // With no client rectangle from the UI, the editor window's own screen rectangle is used
    // instead.
    if (client.isEmpty())
        client = QRect(m_editor->window()->mapToGlobal(QPoint(0, 0)), m_editor->window()->size());
    m_confirm->move(confirmDialogPosition(client, match, lineHeight, m_confirm->sizeHint()));

    switch (m_ui.execDialog(*m_confirm)) {
    case TConfirmReplaceDialog::Yes:
        return ReplaceAnswer::Replace;
    case TConfirmReplaceDialog::No:
        return ReplaceAnswer::Skip;
    case TConfirmReplaceDialog::YesToAll:
        return ReplaceAnswer::ReplaceAll;
    // Any other result, such as closing the dialog, cancels the rest of the replace.
    default:
        return ReplaceAnswer::Cancel;
    }
}

void EditorSearch::goToLine(const QString& caption)
{
    TGotoLineForm form(m_editor->window());
    QString title = caption;
    title.remove(QLatin1Char('&'));
    form.setWindowTitle(title);
    connect(&form, &TGotoLineForm::helpRequested, this, [this](int topic) { m_ui.helpTopic(topic); });
    form.setLine(m_editor->caretLine());
    if (m_ui.execDialog(form) != QDialog::Accepted)
        return;
    moveToLine(form.line());
}

void EditorSearch::moveToLine(int line)
{
    const int count =
        std::max(1, static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)));
    const int target = std::clamp(line, 1, count) - 1;
    m_editor->setCursorPosition(target, 0);
    const int onScreen = static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    m_editor->setFirstVisibleLine(std::max(0, target - onScreen / 2));
}

} // namespace editor
