// The script editor on QScintilla. The error line is a background marker plus a text-colour
// indicator over the whole line, so the lexer's colours give way to white on dark red.
#include "editor/code_editor.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerpascal.h>
#include <algorithm>

namespace editor {
namespace {

// Marker numbers: 1 is the error line, and bookmarks 0 to kBookmarkCount-1 use markers 2 upward.
// The bookmark margin's mask is built from these same bits.
constexpr int kErrorMarker = 1;
constexpr int kFirstBookmarkMarker = 2; // bookmark n is marker 2 + n
constexpr int kBookmarkMargin = 1;
constexpr int kErrorIndicator = 9;         // above the range the lexers use
const QColor kErrorBack(0x80, 0x00, 0x00); // $000080 in BGR
const QColor kErrorText(0xFF, 0xFF, 0xFF);

QFont fixedFont(const QString& family, int pointSize)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    const QFontInfo info(font);
    // Falls back to the system fixed font when no family is given, when the resolved font is not
    // fixed pitch, or when the system substituted another family. The requested point size is kept
    // either way.
    if (family.isEmpty() || !info.fixedPitch() || info.family().compare(family, Qt::CaseInsensitive) != 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(pointSize);
    }
    return font;
}

// The gutter symbol of bookmark n: its digit on a small green tab.
QImage bookmarkImage(int n)
{
    // The rounded rectangle is inset by half a pixel so its 1-pixel border lies on pixel centres
    // under antialiasing.
    QImage image(12, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x00, 0x60, 0x00));
    p.setBrush(QColor(0x9C, 0xE0, 0x9C));
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 13), 2, 2);
    QFont f;
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 12, 14), Qt::AlignCenter, QString::number(n));
    return image;
}

// The digit of Ctrl+digit and Ctrl+Shift+digit, whatever symbol Shift puts on the key; -1 for none.
int digitOfKey(const QKeyEvent* event)
{
    const int key = event->key();
    // Keys 0 to 9 give their digit directly. Otherwise the scan code is tried, then the shifted
    // symbol.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    const quint32 code = event->nativeScanCode();
    if (code >= 10 && code <= 19) // the digit row of a PC keyboard under X11 and Wayland
        return static_cast<int>((code - 9) % 10);
    static const char shifted[] = ")!@#$%^&*(";
    // Qt key codes for these symbols equal their character codes, so the key compares directly
    // with the character that stands at each digit's position in the table.
    for (int d = 0; d < 10; ++d) {
        if (key == shifted[d])
            return d;
    }
    return -1;
}

} // namespace

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent)
{
    setObjectName("Memo1");
    // The document is UTF-8 with "\n" line ends. lines() and lineText() still strip a "\r" left by
    // loaded text.
    setUtf8(true);
    setEolMode(EolUnix);

    m_lexer = new QsciLexerPascal(this);
    m_lexer->setColor(QColor(0xC0, 0x00, 0x00), QsciLexerPascal::UnclosedString);
    setLexer(m_lexer);
    // Elements not set here keep invalid colours, so applyStyles gives them the lexer's default
    // text and paper colours.
    m_styles[Comment] = {QColor(0x00, 0x80, 0x00), {}, false, true, false};
    m_styles[Directive] = {QColor(0x00, 0x80, 0x80), {}, false, false, false};
    m_styles[Keyword] = {QColor(0x00, 0x00, 0x80), {}, true, false, false};
    m_styles[Number] = {QColor(0x80, 0x00, 0x80), {}, false, false, false};
    m_styles[String] = {QColor(0x00, 0x00, 0xFF), {}, false, false, false};
    // An empty family always selects the system fixed font, here at 10 points.
    setEditorFont(QString(), 10);

    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(0, QStringLiteral("00000"));
    setFolding(NoFoldStyle);
    setIndentationsUseTabs(false);
    setTabWidth(2);
    setAutoIndent(true);
    setCaretLineVisible(false);
    setBraceMatching(NoBraceMatch);
    setWrapMode(WrapNone);
    // The horizontal scroll bar follows the longest line instead of a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // With tracking on, the scroll width grows as longer lines are drawn, starting from 1 pixel.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginWidth(kBookmarkMargin, 16);
    setMarginSensitivity(kBookmarkMargin, false);
    int bookmarkMask = 0;
    for (int n = 0; n < kBookmarkCount; ++n) {
        markerDefine(bookmarkImage(n), kFirstBookmarkMarker + n);
        bookmarkMask |= 1 << (kFirstBookmarkMarker + n);
    }
    // Margin 0 gets an empty mask so the line numbers show no markers.
    setMarginMarkerMask(kBookmarkMargin, bookmarkMask);
    setMarginMarkerMask(0, 0);

    // The built-in key map: QScintilla's, less the bindings a user would not expect.
    const QList<int> unexpected = unexpectedDefaultKeys();
    for (QsciCommand* c : standardCommands()->commands()) {
        // A blocked binding is cleared in both slots before the map is recorded, so m_defaultKeys
        // holds the reduced map that applyKeystrokes restores.
        if (unexpected.contains(c->key()))
            c->setKey(0);
        if (unexpected.contains(c->alternateKey()))
            c->setAlternateKey(0);
        m_defaultKeys.insert(static_cast<int>(c->command()), {c->key(), c->alternateKey()});
    }
    m_studioKeys.insert(kTemplateCompletionCommand, {combinedKey(Qt::ControlModifier, Qt::Key_J), 0});

    // A background marker colours the whole line width. The INDIC_TEXTFORE indicator then
    // overrides the lexer's text colour over the range it fills.
    markerDefine(Background, kErrorMarker);
    setMarkerBackgroundColor(kErrorBack, kErrorMarker);
    SendScintilla(SCI_INDICSETSTYLE, kErrorIndicator, INDIC_TEXTFORE);
    SendScintilla(SCI_INDICSETFORE, kErrorIndicator, kErrorText);

    connect(this, &QsciScintilla::cursorPositionChanged, this, &CodeEditor::statusChanged);
    connect(this, &QsciScintilla::selectionChanged, this, &CodeEditor::statusChanged);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        // Text loaded by setLines is not an edit: it raises neither the error reset nor
        // textEdited.
        if (m_settingText)
            return;
        // An edit ends the error highlight: the marked text is being corrected.
        if (m_errorLine != -1 || m_paintedLine != -1)
            setErrorLine(-1);
        emit textEdited();
        emit statusChanged(); // what can be undone changed; the caret's move follows later
    });
}

void CodeEditor::setEditorFont(const QString& family, int pointSize)
{
    const QFont font = fixedFont(family, pointSize);
    m_lexer->setDefaultFont(font);
    m_lexer->setFont(font);
    setMarginsFont(font);
    // The margin width is measured in the margin font, so it is recomputed for the new font.
    if (marginLineNumbers(0))
        setMarginWidth(0, QStringLiteral("00000"));
    // Each element's font is rebuilt from the new default, keeping its bold, italic and underline.
    applyStyles();
}

namespace {

// Maps each element to the Pascal lexer styles it colours. Elements without a case affect no
// style.
QList<int> lexerStylesOf(CodeEditor::TextElement element)
{
    switch (element) {
    case CodeEditor::Asm:
        return {QsciLexerPascal::Asm};
    case CodeEditor::Comment:
        return {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine};
    case CodeEditor::Directive:
        return {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis};
    case CodeEditor::Identifier:
        return {QsciLexerPascal::Identifier};
    case CodeEditor::Keyword:
        return {QsciLexerPascal::Keyword};
    case CodeEditor::Number:
        return {QsciLexerPascal::Number, QsciLexerPascal::HexNumber};
    case CodeEditor::String:
        return {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Character};
    case CodeEditor::Symbol:
        return {QsciLexerPascal::Operator};
    default:
        return {};
    }
}

} // namespace

void CodeEditor::setTextStyle(TextElement element, const TextStyle& style)
{
    // Elements out of range are ignored.
    if (element < 0 || element >= kTextElementCount)
        return;
    m_styles[element] = style;
    applyStyles();
}

void CodeEditor::applyStyles()
{
    // The calls are qualified because QsciLexerPascal declares defaultFont(int) and similar
    // overloads, which hide the base class's parameterless versions.
    const QFont base = m_lexer->QsciLexer::defaultFont();
    const QColor text = m_lexer->QsciLexer::defaultColor();
    const QColor paper = m_lexer->QsciLexer::defaultPaper();
    for (int e = 0; e < kTextElementCount; ++e) {
        const TextStyle& st = m_styles[e];
        QFont f = base;
        f.setBold(st.bold);
        f.setItalic(st.italic);
        f.setUnderline(st.underline);
        for (int style : lexerStylesOf(static_cast<TextElement>(e))) {
            m_lexer->setFont(f, style);
            // An invalid colour in a style means the lexer default, so a change of background
            // colour also reaches elements that set no paper.
            m_lexer->setColor(st.foreground.isValid() ? st.foreground : text, style);
            m_lexer->setPaper(st.background.isValid() ? st.background : paper, style);
        }
    }
}

QsciLexer* CodeEditor::scriptLexer() const
{
    return m_lexer;
}

QFont CodeEditor::editorFont() const
{
    // The Default style holds the base font that setEditorFont set.
    return m_lexer->font(QsciLexerPascal::Default);
}

void CodeEditor::setBackgroundColor(const QColor& color)
{
    m_lexer->setDefaultPaper(color);
    m_lexer->setPaper(color);
    // The per-element papers are rebuilt so elements without their own background take the new
    // colour.
    applyStyles();
}

QStringList CodeEditor::lines() const
{
    const QString all = text();
    // Empty text gives no lines rather than one empty line. A trailing "\n" still gives a final
    // empty line.
    if (all.isEmpty())
        return {};
    QStringList result = all.split(QLatin1Char('\n'));
    for (QString& line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return result;
}

void CodeEditor::setLines(const QStringList& lines)
{
    // The flag keeps the textChanged handler from treating the load as an edit.
    m_settingText = true;
    const bool ro = isReadOnly();
    // Scintilla refuses to change the text of a read-only document, so the lock is lifted for the
    // load. The base setReadOnly is used so the override emits no statusChanged.
    if (ro)
        QsciScintilla::setReadOnly(false);
    setErrorLine(-1);
    clearBookmarks(); // the positions belonged to the old text
    setText(lines.join(QLatin1Char('\n')));
    setModified(false);
    // The undo buffer is emptied so the load itself cannot be undone.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    if (ro)
        QsciScintilla::setReadOnly(true);
    m_settingText = false;
    setCursorPosition(0, 0);
    emit statusChanged();
}

bool CodeEditor::paintErrorLine(int line, bool on)
{
    // Takes a 1-based line and returns false outside the document. The indicator spans the line
    // without its line end.
    if (line < 1 || line > SendScintilla(SCI_GETLINECOUNT))
        return false;
    const int index = line - 1;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, index);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, index);
    SendScintilla(SCI_SETINDICATORCURRENT, kErrorIndicator);
    if (on) {
        markerAdd(index, kErrorMarker);
        SendScintilla(SCI_INDICATORFILLRANGE, start, end - start);
    } else {
        markerDelete(index, kErrorMarker);
        SendScintilla(SCI_INDICATORCLEARRANGE, start, end - start);
    }
    return true;
}

void CodeEditor::setErrorLine(int line, bool repaint)
{
    // Any value below 1 means no error line.
    if (line < 1)
        line = -1;
    m_errorLine = line;
    // With repaint false, the line is only recorded and the painting stays as it is.
    if (!repaint)
        return;
    if (m_paintedLine != -1) {
        // The whole document is cleared, not only the painted line, because edits may have moved
        // the painted range.
        markerDeleteAll(kErrorMarker);
        SendScintilla(SCI_SETINDICATORCURRENT, kErrorIndicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
        m_paintedLine = -1;
    }
    // m_paintedLine is set only when the line exists.
    if (line != -1 && paintErrorLine(line, true))
        m_paintedLine = line;
}

int CodeEditor::caretLine() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

int CodeEditor::caretColumn() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return index + 1;
}

void CodeEditor::setCaret(int line, int column)
{
    // The line is clamped to 1 through the line count, which is at least 1. The column is clamped
    // to 1 through length+1, where the length excludes the line end. On a line "abc", column 10
    // puts the caret after the "c".
    const int count = std::max(1, static_cast<int>(SendScintilla(SCI_GETLINECOUNT)));
    const int l = std::clamp(line, 1, count) - 1;
    const int length = static_cast<int>(text(l).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).size());
    const int c = std::clamp(column, 1, length + 1) - 1;
    setCursorPosition(l, c);
    ensureLineVisible(l);
}

bool CodeEditor::canPaste() const
{
    return SendScintilla(SCI_CANPASTE) != 0;
}

QString CodeEditor::wordAtCaret() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return wordAtLineIndex(line, index);
}

QString CodeEditor::lineText(int line) const
{
    QString t = text(line);
    // Strips every trailing "\r" and "\n", so the result never includes the line end.
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

void CodeEditor::setReadOnly(bool readOnly)
{
    // statusChanged is emitted only on a real change.
    if (readOnly == isReadOnly())
        return;
    QsciScintilla::setReadOnly(readOnly);
    emit statusChanged();
}

bool CodeEditor::setBookmark(int number, int line, int column)
{
    if (number < 0 || number >= kBookmarkCount)
        return false;
    if (line < 1 || line > SendScintilla(SCI_GETLINECOUNT))
        return false;
    // Setting a number that is already in use moves that bookmark.
    clearBookmark(number);
    // The handle follows its line through edits, and markerAdd gives -1 on failure, which makes
    // the result false.
    m_marks[number].handle = markerAdd(line - 1, kFirstBookmarkMarker + number);
    m_marks[number].column = std::max(1, column);
    return m_marks[number].handle >= 0;
}

void CodeEditor::clearBookmark(int number)
{
    if (number < 0 || number >= kBookmarkCount || m_marks[number].handle < 0)
        return;
    markerDeleteHandle(m_marks[number].handle);
    m_marks[number] = Mark{};
}

void CodeEditor::clearBookmarks()
{
    for (int n = 0; n < kBookmarkCount; ++n)
        markerDeleteAll(kFirstBookmarkMarker + n);
    m_marks.fill(Mark{});
}

bool CodeEditor::isBookmarkSet(int number) const
{
    return bookmarkLine(number) > 0;
}

int CodeEditor::bookmarkLine(int number) const
{
    if (number < 0 || number >= kBookmarkCount || m_marks[number].handle < 0)
        return -1;
    // A marker deleted along with its line has no line left, and the bookmark then counts as
    // unset.
    const int line = markerLine(m_marks[number].handle);
    return line < 0 ? -1 : line + 1;
}

int CodeEditor::bookmarkColumn(int number) const
{
    return isBookmarkSet(number) ? m_marks[number].column : -1;
}

bool CodeEditor::gotoBookmark(int number)
{
    const int line = bookmarkLine(number);
    if (line < 1)
        return false;
    setCaret(line, m_marks[number].column);
    return true;
}

void CodeEditor::toggleBookmarkAtCaret(int number)
{
    if (number < 0 || number >= kBookmarkCount)
        return;
    // Toggling on the bookmark's own line clears it. On any other line, it moves the bookmark to
    // the caret.
    if (bookmarkLine(number) == caretLine())
        clearBookmark(number);
    else
        setBookmark(number, caretLine(), caretColumn());
    emit bookmarkToggled(number);
}

project::Bookmarks CodeEditor::bookmarks() const
{
    project::Bookmarks out;
    for (int n = 0; n < kBookmarkCount; ++n) {
        if (isBookmarkSet(n))
            out[n] = {bookmarkColumn(n), bookmarkLine(n)};
    }
    return out;
}

void CodeEditor::setBookmarks(const project::Bookmarks& marks)
{
    clearBookmarks();
    for (int n = 0; n < kBookmarkCount; ++n) {
        // Entries with -1 in either field are skipped.
        if (marks[n].x != -1 && marks[n].y != -1)
            setBookmark(n, marks[n].y, marks[n].x);
    }
}

void CodeEditor::applyKeystrokes(const QList<KeyStroke>& strokes)
{
    // Starting from the recorded defaults keeps bindings of an earlier call from lingering.
    for (QsciCommand* c : standardCommands()->commands()) {
        const auto keys = m_defaultKeys.value(static_cast<int>(c->command()));
        c->setKey(keys.first);
        c->setAlternateKey(keys.second);
    }
    m_studioKeys.clear();
    m_studioKeys.insert(kTemplateCompletionCommand, {combinedKey(Qt::ControlModifier, Qt::Key_J), 0});
    for (const KeyStroke& k : strokes) {
        // Known studio commands, and any command from 0xF000 up, are handled by keyPressEvent and
        // not by QScintilla's key map.
        if (m_studioKeys.contains(k.command) || k.command >= 0xF000) {
            m_studioKeys.insert(k.command, {k.key, k.key2});
            continue;
        }
        for (QsciCommand* c : standardCommands()->commands()) {
            if (static_cast<int>(c->command()) == k.command) {
                // A key taken from another command leaves that one.
                for (QsciCommand* other : standardCommands()->commands()) {
                    if (other == c)
                        continue;
                    // A key may belong to only one command, so any other command holding it in
                    // either slot loses it.
                    if (k.key && other->key() == k.key)
                        other->setKey(0);
                    if (k.key && other->alternateKey() == k.key)
                        other->setAlternateKey(0);
                    if (k.key2 && other->key() == k.key2)
                        other->setKey(0);
                    if (k.key2 && other->alternateKey() == k.key2)
                        other->setAlternateKey(0);
                }
                c->setKey(k.key);
                c->setAlternateKey(k.key2);
            }
        }
    }
    // Reserved keys are cleared last so no stroke can bring them back.
    releaseReservedKeys();
}

void CodeEditor::setReservedKeys(const QList<int>& keys)
{
    m_reserved = keys;
    releaseReservedKeys();
}

void CodeEditor::releaseReservedKeys()
{
    for (QsciCommand* c : standardCommands()->commands()) {
        if (c->key() && m_reserved.contains(c->key()))
            c->setKey(0);
        if (c->alternateKey() && m_reserved.contains(c->alternateKey()))
            c->setAlternateKey(0);
    }
    for (auto it = m_studioKeys.begin(); it != m_studioKeys.end(); ++it) {
        // A reserved key is set to 0 but the command stays in the map, so keysOf still reports it.
        if (m_reserved.contains(it->first))
            it->first = 0;
        if (m_reserved.contains(it->second))
            it->second = 0;
    }
}

QList<int> CodeEditor::boundKeys() const
{
    QList<int> keys;
    for (QsciCommand* c : const_cast<CodeEditor*>(this)->standardCommands()->commands()) {
        // Zero marks an empty slot and is skipped.
        for (int k : {c->key(), c->alternateKey()}) {
            if (k)
                keys.append(k);
        }
    }
    for (const auto& pair : m_studioKeys) {
        for (int k : {pair.first, pair.second}) {
            if (k)
                keys.append(k);
        }
    }
    return keys;
}

KeyStroke CodeEditor::keysOf(int command) const
{
    // Studio commands are checked first. An unknown command gives a stroke with no keys.
    if (m_studioKeys.contains(command)) {
        const auto keys = m_studioKeys.value(command);
        return {command, keys.first, keys.second};
    }
    for (QsciCommand* c : const_cast<CodeEditor*>(this)->standardCommands()->commands()) {
        if (static_cast<int>(c->command()) == command)
            return {command, c->key(), c->alternateKey()};
    }
    return {command, 0, 0};
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    const int combined = static_cast<int>(event->modifiers() & ~Qt::KeypadModifier) | event->key();
    for (auto it = m_studioKeys.cbegin(); it != m_studioKeys.cend(); ++it) {
        // A studio key takes precedence over bookmarks and over QScintilla. The combined && guard
        // keeps an empty slot from matching.
        if (combined && (it->first == combined || it->second == combined)) {
            event->accept();
            emit studioCommand(it.key());
            return;
        }
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        const int digit = digitOfKey(event);
        if (digit >= 0) {
            // Ctrl+Shift+digit toggles a bookmark and Ctrl+digit goes to one. The key is consumed
            // even when that bookmark is not set.
            if (mods & Qt::ShiftModifier)
                toggleBookmarkAtCaret(digit);
            else
                gotoBookmark(digit);
            event->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

QStringList CodeEditor::localFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        // Only URLs that name an existing regular file are kept. Directories and remote URLs are
        // dropped.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    }
    return files;
}

void CodeEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag carrying at least one file is taken, so its drop can hand over the files instead of
    // inserting text.
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent* event)
{
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        // The files are emitted and nothing is inserted into the text.
        emit filesDropped(files);
        return;
    }
    // Drags without files, plain text among them, fall through to QScintilla's own handling.
    QsciScintilla::dropEvent(event);
}

} // namespace editor
