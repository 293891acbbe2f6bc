// The HTML and RTF writers.
#include "editor/script_export.h"

#include "editor/code_editor.h"
#include "editor/editor_ui.h"
#include "platform/lang.h"
#include "platform/whole_file.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <map>

namespace editor {
namespace {

// A style's visible attributes. plain() holds for black or no colour with no bold, italic or
// underline, and both writers emit such text without markup.
struct Look {
    QColor color;
    bool bold = false, italic = false, underline = false;
    bool plain() const { return (!color.isValid() || color == Qt::black) && !bold && !italic && !underline; }
};

// With no lexer every style yields a plain look, so the export is unformatted text.
Look lookOf(QsciScintilla& editor, int style)
{
    Look l;
    QsciLexer* lexer = editor.lexer();
    if (!lexer)
        return l;
    l.color = lexer->color(style);
    const QFont f = lexer->font(style);
    l.bold = f.bold();
    l.italic = f.italic();
    l.underline = f.underline();
    return l;
}

// The byte length of a UTF-8 sequence from its lead byte: 0xC3 gives 2, 0xE2 gives 3 and 0xF0
// gives 4. A continuation or invalid byte counts as 1, so the walk still advances.
int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Escapes the four HTML special characters and writes every non-ASCII UTF-16 unit as a decimal
// reference. A surrogate pair is joined into one code point, so U+1F600 becomes &#128512;, while a
// lone surrogate is written as its own unit value.
QString htmlEscaped(const QString& text)
{
    QString out;
    for (const QChar* p = text.constData(); p != text.constData() + text.size(); ++p) {
        const char16_t u = p->unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u == '"')
            out += QLatin1String("&quot;");
        else if (u < 0x80)
            out += *p;
        else if (p->isHighSurrogate() && p + 1 != text.constData() + text.size() &&
                 (p + 1)->isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(*p, *(p + 1)));
            ++p;
        } else {
            out += QStringLiteral("&#%1;").arg(static_cast<int>(u));
        }
    }
    return out;
}

// Inline CSS for a span. Black is left out, so the page's default text colour shows.
QString cssOf(const Look& l)
{
    QStringList parts;
    if (l.color.isValid() && l.color != Qt::black)
        parts << QStringLiteral("color: %1").arg(l.color.name());
    if (l.bold)
        parts << QStringLiteral("font-weight: bold");
    if (l.italic)
        parts << QStringLiteral("font-style: italic");
    if (l.underline)
        parts << QStringLiteral("text-decoration: underline");
    return parts.join(QStringLiteral("; "));
}

QByteArray rtfEscaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

} // namespace

QList<StyledRun> styledRuns(QsciScintilla& editor)
{
    // Styles the whole document first, so SCI_GETSTYLEAT returns current styles even for text
    // never shown.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const QByteArray bytes = editor.text().toUtf8();
    QList<StyledRun> runs;
    QByteArray current;
    int currentStyle = -1;
    auto flush = [&] {
        if (!current.isEmpty())
            runs.append({QString::fromUtf8(current), currentStyle});
        current.clear();
    };
    const int n = static_cast<int>(bytes.size());
    for (int i = 0; i < n;) {
        const char c = bytes.at(i);
        // A CR is dropped but still counted in i, which keeps later indices aligned with the
        // editor's positions; a CRLF line end yields only the "\n" run.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            flush();
            // The pending run is flushed first, so no run spans a line break; break runs always
            // carry style 0.
            runs.append({QStringLiteral("\n"), 0});
            ++i;
            continue;
        }
        // The byte index is passed as the position, which matches Scintilla's byte positions when
        // the document is held as UTF-8. Only the lead byte's style is read, and the whole
        // character takes it.
        const int style = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i));
        if (style != currentStyle) {
            flush();
            currentStyle = style;
        }
        // Clamped to the bytes left, so a sequence cut off at the end never reads past the buffer.
        const int len = std::min(utf8Length(static_cast<unsigned char>(c)), n - i);
        current.append(bytes.constData() + i, len);
        i += len;
    }
    // Emits the text after the last line break.
    flush();
    return runs;
}

QByteArray exportScriptHtml(QsciScintilla& editor)
{
    QString out = QStringLiteral("<!--StartFragment--><pre><code><font face=\"Courier New\" size=\"3\">");
    for (const StyledRun& r : styledRuns(editor)) {
        if (r.text == QLatin1String("\n")) {
            out += QStringLiteral("\r\n");
            continue;
        }
        const Look look = lookOf(editor, r.style);
        // Blank runs and plain looks are written bare, so whitespace never gets a span.
        if (look.plain() || r.text.trimmed().isEmpty())
            out += htmlEscaped(r.text);
        else
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(cssOf(look), htmlEscaped(r.text));
    }
    out += QStringLiteral("</font></code></pre><!--EndFragment-->\r\n");
    return out.toUtf8();
}

QByteArray exportScriptRtf(QsciScintilla& editor)
{
    const QList<StyledRun> runs = styledRuns(editor);
    // The colour table: black first, then each colour in order of use.
    QList<QColor> colors{QColor(Qt::black)};
    // Caches each style's look once, filled only from non-blank runs. The writing loop skips blank
    // runs before looking a style up, so every lookup finds an entry.
    std::map<int, Look> looks;
    for (const StyledRun& r : runs) {
        if (looks.count(r.style) || r.text.trimmed().isEmpty())
            continue;
        const Look l = lookOf(editor, r.style);
        looks[r.style] = l;
        if (l.color.isValid() && !colors.contains(l.color))
            colors.append(l.color);
    }
    // \fs20 is 20 half-points, the 10-point size. The colour table opens with an empty entry
    // before the listed colours.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern\\fcharset0 "
                     "Courier New;}}\r\n{\\colortbl;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\r\n{\\info{\\title Untitled}}\r\n\\f0\\fs20 ";
    for (const StyledRun& r : runs) {
        if (r.text == QLatin1String("\n")) {
            out += "\\par\r\n";
            continue;
        }
        if (r.text.trimmed().isEmpty()) {
            out += rtfEscaped(r.text); // blanks look alike in every style
            continue;
        }
        const Look& l = looks[r.style];
        // Because of that empty first entry, list colour i is \cf(i+1). With colours [black,
        // blue], black is \cf1 and blue \cf2, and a style with an invalid colour uses \cf1.
        const int color = l.color.isValid() ? static_cast<int>(colors.indexOf(l.color)) + 1 : 1;
        QByteArray open = "\\cf" + QByteArray::number(color);
        QByteArray close;
        if (l.bold) {
            open += "\\b";
            close += "\\b0";
        }
        if (l.italic) {
            open += "\\i";
            close += "\\i0";
        }
        if (l.underline) {
            open += "\\ul";
            close += "\\ulnone";
        }
        // The space ends the last control word, so text starting with a letter or digit is not
        // read as part of it. The closing words switch off only what was switched on.
        out += open + ' ' + rtfEscaped(r.text);
        if (!close.isEmpty())
            out += close + ' ';
    }
    out += "\\par\r\n}\r\n";
    return out;
}

bool exportScript(EditorUi& ui, CodeEditor& editor, bool rtf)
{
    // Returns before asking for a file name when the editor has no lines.
    if (editor.lines().isEmpty())
        return false;
    EditorUi::FileRequest request;
    request.filter = rtf ? QStringLiteral("Rich Text Format Documents (*.rtf)")
                         : QStringLiteral("HTML Documents (*.htm,*.html) (*.htm *.html)");
    request.defaultSuffix = rtf ? QStringLiteral("rtf") : QStringLiteral("htm");
    const QString file = ui.saveFileName(request);
    if (file.isEmpty())
        return false;
    // The document is built only once a file name was chosen. A failed write shows the localized
    // saving error naming the file and returns false.
    const QByteArray bytes = rtf ? exportScriptRtf(editor) : exportScriptHtml(editor);
    if (!platform::writeFileAtomically(
            std::filesystem::path(file.toStdString()),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        ui.message(QString::fromStdString(
                       platform::formatMessage(platform::GetLangString("ErrorSaving"), {file.toStdString()})),
                   QString::fromStdString(platform::GetLangString("SERROR")), EditorUi::Icon::Error);
        return false;
    }
    return true;
}

} // namespace editor
