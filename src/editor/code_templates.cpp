// Reading, writing and inserting code templates.
#include "editor/code_templates.h"

#include "editor/code_editor.h"
#include "editor/completion_popup.h"
#include "editor/completion_source.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <QKeyEvent>

namespace editor {
namespace {

// 8 << 20 is 8,388,608 bytes (8 MiB), the size limit handed to readWholeFile for the template
// file.
constexpr std::size_t kMaxFileBytes = 8u << 20;

// The "[" must be the very first character, while spaces after the "]" are allowed: "[for | loop]
// " is a header, " [for]" is code.
bool isHeader(const QString& line)
{
    return line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'));
}

} // namespace

// Lines before the first header belong to no template and are dropped. Each header starts a
// template whose code is every line up to the next header or the end.
CodeTemplateList CodeTemplateList::parse(const QString& text)
{
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = all.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b", "" and becomes two lines. A trailing blank line written by
    // toText for code ending in "\n" survives, because only one empty entry is removed.
    if (!lines.isEmpty() && lines.last().isEmpty() && all.endsWith(QLatin1Char('\n')))
        lines.removeLast(); // the end of the last line, not a line of its own

    CodeTemplateList list;
    QStringList code;
    bool open = false;
    // Stores the gathered lines in the template opened last. The buffer is cleared even when no
    // template is open, so lines before the first header never leak into one.
    auto close = [&] {
        if (open)
            list.items.last().code = code.join(QLatin1Char('\n'));
        code.clear();
    };
    for (const QString& line : lines) {
        if (isHeader(line)) {
            close();
            // The header is trimmed and its outer brackets are cut off, so "[for | loop ]" gives
            // the inner text "for | loop ".
            const QString inner = line.trimmed().mid(1).chopped(1);
            // Only the first "|" splits name from description. "[a|b|c]" gives the name "a" and
            // the description "b|c".
            const int bar = static_cast<int>(inner.indexOf(QLatin1Char('|')));
            CodeTemplate t;
            t.name = (bar < 0 ? inner : inner.left(bar)).trimmed();
            t.description = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
            list.items.append(t);
            open = true;
        } else if (open) {
            // Every non-header line joins the current template's code, empty lines included.
            code.append(line);
        }
    }
    // The last template has no following header, so its code is stored here.
    close();
    return list;
}

QString CodeTemplateList::toText() const
{
    QString out;
    for (const CodeTemplate& t : items) {
        // The " | " separator is always written, even with an empty description. parse trims both
        // sides, so "[x | ]" reads back as name "x" with an empty description.
        out += QLatin1Char('[') + t.name + QStringLiteral(" | ") + t.description + QStringLiteral("]\r\n");
        QString code = t.code;
        // Line ends are made uniform first, so that a CR LF already in the code does not become CR
        // CR LF in the next step.
        code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        code.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out += code + QStringLiteral("\r\n");
    }
    return out;
}

CodeTemplateList CodeTemplateList::load(const std::filesystem::path& file)
{
    try {
        // An empty result, for example a missing file, gives an empty list. Any exception from
        // reading or converting is turned into an empty list too.
        const auto bytes = platform::readWholeFile(file, kMaxFileBytes);
        if (!bytes)
            return {};
        // The file's bytes are converted by ansiToUtf8, and the result is read as UTF-8.
        return parse(QString::fromStdString(platform::ansiToUtf8(*bytes)));
    } catch (...) {
        return {};
    }
}

bool CodeTemplateList::save(const std::filesystem::path& file) const
{
    try {
        std::error_code ec;
        // The error_code overload does not throw. A folder that cannot be created is left to the
        // write to report.
        std::filesystem::create_directories(file.parent_path(), ec);
        // toStdString encodes the text as UTF-8 before it is written.
        return platform::writeFileAtomically(file, toText().toStdString());
    } catch (...) {
        return false;
    }
}

// A linear, case-insensitive search, so with duplicate names only the first one can ever be found.
int CodeTemplateList::find(const QString& name) const
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::filesystem::path codeTemplatesReadPath(const std::filesystem::path& installDir)
{
    return platform::installFileReadPath(installDir, std::filesystem::path("data") / "CodeTemplates.dci");
}

std::filesystem::path codeTemplatesWritePath(const std::filesystem::path& installDir)
{
    return platform::installFileWritePath(installDir, std::filesystem::path("data") / "CodeTemplates.dci");
}

// The indent follows each line break, so the first line is never indented. The "|" is searched
// only after indenting. For example, "begin\n  |\nend" with indent "  " becomes "begin\n    \n
// end" with the caret at 10. Only the first "|" is removed.
ExpandedTemplate expandTemplate(const QString& code, const QString& indent)
{
    QString text = code;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    ExpandedTemplate out;
    const int bar = static_cast<int>(text.indexOf(QLatin1Char('|')));
    if (bar >= 0) {
        text.remove(bar, 1);
        out.caret = bar;
    } else {
        out.caret = static_cast<int>(text.size());
    }
    out.text = text;
    return out;
}

// The popup is a child of the editor, and its empty title hides the title label. The event filter
// lets this object take the editor's keys while the list is open.
CodeTemplateCompletion::CodeTemplateCompletion(CodeEditor* editor) : QObject(editor), m_editor(editor)
{
    setObjectName("CodeTemplateCompletion");
    m_popup = new CompletionPopup(editor);
    m_popup->setObjectName("scpTemplates");
    m_popup->setTitle(QString());
    m_popup->hide();
    connect(m_popup, &CompletionPopup::chosen, this, &CodeTemplateCompletion::insertChosen);
    connect(editor, &CodeEditor::studioCommand, this, [this](int command) {
        if (command == kTemplateCompletionCommand)
            execute();
    });
    editor->installEventFilter(this);
}

void CodeTemplateCompletion::execute()
{
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const QString text = m_editor->lineText(line);
    // The caret index is clamped to the line's length before scanning back over identifier
    // characters to find the start of the word.
    int start = std::min(index, static_cast<int>(text.size()));
    while (start > 0 && CompletionSource::isIdentifierChar(text.at(start - 1)))
        --start;
    const QString word = text.mid(start, index - start);
    // An exact, case-insensitive name match is inserted without showing the list.
    if (!word.isEmpty()) {
        const int exact = m_list.find(word);
        if (exact >= 0) {
            insert(m_list.items[exact]);
            return;
        }
    }
    QStringList display, insertNames;
    for (const CodeTemplate& t : m_list.items) {
        if (t.name.isEmpty())
            continue;
        // The row markup is a bold name, then a column break, then the description, as read by
        // parseFormattedRow.
        display << QStringLiteral("\\style{+B}") + t.name + QStringLiteral("\\style{-B}\\column{}") +
                       t.description;
        insertNames << t.name;
    }
    m_popup->setRows(display, insertNames);
    // Rows are kept when their name starts with the word, ignoring case. An empty word keeps them
    // all.
    m_popup->filter(word);
    if (m_popup->visibleCount() == 0) {
        m_popup->hide();
        return;
    }
    // The caret's pixel position in the viewport and the height of one text line give the
    // rectangle the popup is placed under, mapped to screen coordinates.
    const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
    const int y =
        static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int h = static_cast<int>(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    m_popup->showAt(QRect(m_editor->viewport()->mapToGlobal(QPoint(x, y)), QSize(1, h)));
}

void CodeTemplateCompletion::insertChosen()
{
    // The chosen name is looked up again by name, so the first template with that name (ignoring
    // case) is inserted.
    const int i = m_list.find(m_popup->currentInsert());
    m_popup->hide();
    if (i >= 0)
        insert(m_list.items[i]);
}

void CodeTemplateCompletion::insert(const CodeTemplate& t)
{
    if (m_editor->isReadOnly())
        return;
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const QString text = m_editor->lineText(line);
    int start = std::min(index, static_cast<int>(text.size()));
    while (start > 0 && CompletionSource::isIdentifierChar(text.at(start - 1)))
        --start;
    // The indent is the text before the word, with every character except tabs turned into a
    // space. In "  x := fo", "fo" starts at 7, so continuation lines get 7 spaces and line up
    // under the word.
    QString indent = text.left(start);
    for (QChar& c : indent) {
        if (c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    const ExpandedTemplate e = expandTemplate(t.code, indent);
    // Grouping the replacement makes a single undo remove the whole template.
    m_editor->beginUndoAction();
    m_editor->setSelection(line, start, line, index);
    m_editor->replaceSelectedText(e.text);
    m_editor->endUndoAction();
    // Scintilla positions count bytes of the UTF-8 text, so the caret offset is measured as the
    // UTF-8 size of the text before it. With "ä|", the caret lands 2 bytes after begin.
    const long begin = m_editor->positionFromLineIndex(line, start);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                            begin + static_cast<long>(e.text.left(e.caret).toUtf8().size()));
}

bool CodeTemplateCompletion::eventFilter(QObject* watched, QEvent* event)
{
    // The filter does nothing while the list is closed, so the editor then gets every key as
    // usual.
    if (watched != m_editor || !m_popup->isVisible())
        return false;
    if (event->type() == QEvent::FocusOut) {
        m_popup->hide();
        // Losing focus closes the list but still lets the editor handle the event.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Up, Down, PageUp and PageDown move the list's selection and are kept from the editor.
    if (m_popup->moveByKey(key->key()))
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        insertChosen();
        return true;
    case Qt::Key_Escape:
        m_popup->hide();
        return true;
    default:
        // Any other key closes the list and still reaches the editor, so typing ends the
        // completion rather than narrowing it.
        m_popup->hide();
        return false;
    }
}

} // namespace editor
