// The RTF writer. Its output is a fixed function of what the reader keeps (fonts and colours in the
// order of first use, every property written from the effective format of each run, paragraphs reset
// with \pard), so writing, reading and writing again gives the same bytes.
#include "components/rich_text.h"
#include "components/rtf_common.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace components {
namespace {

// Turns a QTextDocument into RTF in two passes over its blocks. collectTables first fills the font
// and colour tables in order of first use, taking the same fragments the body will write, and
// gives the Symbol font its slot when any bullet list exists. writeBlock then writes each
// paragraph, and writeFormat emits only the control words that change the character state held in
// m_state, m_font, m_foreground and m_background. The body is built in its own string because the
// tables must come before it in the output. Fonts and colours are looked up by value, so equal
// names or RGB values share one entry.
struct RunFormat {
    QString family;
    // Half-points, as \fs counts them: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // 1 for superscript, -1 for subscript, 0 for neither.
    int vertical = 0;
    QColor foreground; // invalid: automatic
    // Invalid also means none, which is written as \highlight0.
    QColor background;
};

// Flattens a fragment's format into the properties the writer can express. Anything the fragment
// leaves unset is filled from the document's default font.
RunFormat effectiveFormat(const QTextCharFormat& format, const QFont& documentFont)
{
    const QFont font = format.font().resolve(documentFont);
    RunFormat r;
    // Font names are written up to their ';' and without control characters: names that would be
    // written alike are one font.
    r.family = font.families().value(0, font.family());
    r.family.removeIf([](QChar c) { return c.unicode() < 0x20 || c == QLatin1Char(';'); });
    r.family = r.family.trimmed();
    // Size falls back from points to pixels at 96 per inch, then to 12 points. A 16-pixel font
    // gives 12 points, so 24 half-points; 10.5 points gives 21; the result is kept between 2 and
    // 3276.
    qreal points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / 96.0;
    if (points <= 0)
        points = 12;
    r.halfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
    // Any weight from DemiBold up is written as bold; every lighter weight is plain.
    r.bold = font.weight() >= QFont::DemiBold;
    r.italic = font.italic();
    // An underline set on the character format itself wins over the font's underline flag.
    r.underline =
        format.hasProperty(QTextFormat::TextUnderlineStyle) ? format.fontUnderline() : font.underline();
    r.strike = font.strikeOut();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.vertical = -1;
    // A colour counts only when the format sets a brush that paints. Otherwise it stays invalid
    // and maps to the automatic entry.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        r.foreground = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        r.background = format.background().color();
    return r;
}

// Returns the position of value, appending it first when it is absent, so one call both looks up
// and registers a font.
int indexOf(std::vector<QString>& list, const QString& value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        return static_cast<int>(it - list.begin());
    list.push_back(value);
    return static_cast<int>(list.size() - 1);
}

// Returns the colour-table position of c. An invalid colour gives 0, the table's leading empty
// entry; any other colour gives one past its place in colors, so the first colour added is 1. Only
// RGB is compared, since rgb() drops alpha.
int colorIndex(std::vector<QRgb>& colors, const QColor& c)
{
    if (!c.isValid())
        return 0;
    const QRgb rgb = c.rgb();
    const auto it = std::find(colors.begin(), colors.end(), rgb);
    if (it != colors.end())
        return static_cast<int>(it - colors.begin()) + 1;
    colors.push_back(rgb);
    return static_cast<int>(colors.size());
}

// Disc, circle and square lists are written as bullets; every other style is numbered.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Text in ASCII: markup characters escaped, everything beyond ASCII as \u with a '?' fallback.
void appendEscaped(std::string& out, const QString& text, bool& needDelimiter)
{
    const auto word = [&](const char* w) {
        out += w;
        needDelimiter = true;
    };
    // needDelimiter is true after a control word, so the next plain character is preceded by a
    // space that ends the word. It carries across calls, so a run continues correctly after the
    // previous run's output.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\t') {
            word("\\tab");
            continue;
        }
        if (u == QChar::LineSeparator) {
            word("\\line");
            continue;
        }
        // Other control characters, object replacement characters and paragraph separators are
        // dropped, so text made only of these writes nothing.
        if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == QChar::ParagraphSeparator)
            continue;
        // A non-breaking space is a control symbol, which needs no delimiter after it.
        if (u == 0x00a0) {
            out += "\\~";
            needDelimiter = false;
            continue;
        }
        if (u < 0x80) {
            if (needDelimiter)
                out += ' ';
            needDelimiter = false;
            if (u == '\\' || u == '{' || u == '}')
                out += '\\';
            out += static_cast<char>(u);
            continue;
        }
        out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + '?';
        needDelimiter = false;
    }
}

// A font name: markup characters escaped, everything beyond ASCII as \u (no other control words).
void appendFontName(std::string& out, const QString& name)
{
    // Characters below 0x20 are dropped, since a font name holds no control words.
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x80) {
            if (u == '\\' || u == '{' || u == '}')
                out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + '?';
        }
    }
}

// Reports whether text writes anything at all. Both passes use it, so a run that writes nothing
// adds no font or colour to the tables and no format change to the body.
bool writesText(const QString& text)
{
    std::string out;
    bool delimiter = false;
    appendEscaped(out, text, delimiter);
    return !out.empty();
}

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc), m_defaultFont(doc.defaultFont()) {}

    // Tables and character state are never reset, so writeRtf builds a fresh Writer for each call.
    std::string run()
    {
        collectTables();
        std::string body;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
            writeBlock(block, body);

        // \deff0 makes entry 0 the default font; that entry is the first font used, or the
        // document's default font.
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t k = 0; k < m_fonts.size(); ++k) {
            // Only the Symbol entry, present when a bullet list exists, gets charset 2; every
            // other entry uses charset 0.
            const bool symbol = m_symbolUsed && static_cast<int>(k) == m_symbolIndex;
            out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset" + (symbol ? "2 " : "0 ");
            appendFontName(out, m_fonts[k]);
            out += ";}";
        }
        // The colour table starts with an empty entry, index 0, which is the automatic colour.
        out += "}\r\n{\\colortbl ;";
        for (const QRgb c : m_colors)
            out += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
                   std::to_string(qBlue(c)) + ';';
        out += "}\r\n\\uc1";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    static QString symbolFont() { return QStringLiteral("Symbol"); }

    // Registers fonts and colours in the order the body will use them, skipping the same fragments
    // that writeBlock skips.
    void collectTables()
    {
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            if (const QTextList* list = block.textList(); list && isBullet(list->format().style()))
                m_symbolUsed = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || !writesText(fragment.text()))
                    continue;
                const RunFormat r = effectiveFormat(fragment.charFormat(), m_defaultFont);
                indexOf(m_fonts, r.family);
                colorIndex(m_colors, r.foreground);
                colorIndex(m_colors, r.background);
            }
        }
        // A document with no written text still gets one font, so \deff0 and \f0 refer to an
        // entry.
        if (m_fonts.empty())
            m_fonts.push_back(m_defaultFont.families().value(0, m_defaultFont.family()));
        // Symbol goes after the text fonts, or reuses the entry of a text font with the same name.
        if (m_symbolUsed)
            m_symbolIndex = indexOf(m_fonts, symbolFont());
    }

    // Writes one paragraph. \pard comes first so no paragraph property of the previous block
    // carries over; then the list label, alignment and indents, then the runs.
    void writeBlock(const QTextBlock& block, std::string& out)
    {
        const QTextBlockFormat bf = block.blockFormat();
        out += "\\pard";
        const QTextList* list = block.textList();
        const qreal indentWidth = m_doc.indentWidth();
        qreal left = bf.leftMargin();
        if (list) {
            const QTextListFormat lf = list->format();
            // A list item sits at least one indent width in, and nested indents add more: indent 2
            // widens the left margin by two indent widths.
            left += indentWidth * std::max(1, lf.indent());
            if (isBullet(lf.style())) {
                const std::string f = std::to_string(m_symbolIndex);
                // A bullet paragraph writes its label twice: as \pntext for readers that ignore
                // \*\pn, and as \pntxtb in the symbol font.
                out += "{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f +
                       "\\pnindent0{\\pntxtb\\'B7}}";
            } else {
                const char* kind = "\\pndec";
                switch (lf.style()) {
                case QTextListFormat::ListLowerAlpha:
                    kind = "\\pnlcltr";
                    break;
                case QTextListFormat::ListUpperAlpha:
                    kind = "\\pnucltr";
                    break;
                case QTextListFormat::ListLowerRoman:
                    kind = "\\pnlcrm";
                    break;
                case QTextListFormat::ListUpperRoman:
                    kind = "\\pnucrm";
                    break;
                default:
                    break;
                }
                std::string label;
                bool delimiter = false;
                // A numbered item writes the label Qt computes for this block as \pntext, and
                // describes the numbering kind in \*\pn.
                appendEscaped(label, list->itemText(block), delimiter);
                out += "{\\pntext\\f0 " + label + "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1" +
                       kind + "{\\pntxta.}}";
            }
        }
        // Left alignment is the \pard default and writes nothing; centre is tested before right
        // and justify.
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        // Converts pixels to twips and bounds the result by kMaxIndentTwips in either direction.
        const auto twips = [](qreal px) {
            return std::clamp(static_cast<int>(std::lround(px * kTwipsPerPixel)), -kMaxIndentTwips,
                              kMaxIndentTwips);
        };
        // A list item gets a negative first-line indent of one indent width, so its label hangs
        // left of the text; other paragraphs keep their own text indent. Zero values are left out,
        // because \pard already sets them.
        const int first = list ? -twips(indentWidth) : twips(bf.textIndent());
        if (first != 0)
            out += "\\fi" + std::to_string(first);
        if (const int l = twips(left); l != 0)
            out += "\\li" + std::to_string(l);
        if (const int r = twips(bf.rightMargin()); r != 0)
            out += "\\ri" + std::to_string(r);
        // The last thing written is a control word, so the first plain character needs a space
        // before it.
        bool delimiter = true;

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // A run of characters that are not written leaves no format behind either.
            if (!writesText(fragment.text()))
                continue;
            // Character state persists across paragraphs, since \pard resets only paragraph
            // properties. A run formatted like the previous paragraph's last run therefore writes
            // no control words.
            writeFormat(effectiveFormat(fragment.charFormat(), m_defaultFont), out, delimiter);
            appendEscaped(out, fragment.text(), delimiter);
        }
        out += "\\par\r\n";
    }

    // The control words that take the writer's character state to `r`.
    void writeFormat(const RunFormat& r, std::string& out, bool& delimiter)
    {
        const auto word = [&](const std::string& w) {
            out += w;
            delimiter = true;
        };
        // Font and colours are compared by table index, everything else by value against m_state.
        // Each word sets delimiter, so the following text starts with a space.
        const int font = indexOf(m_fonts, r.family);
        if (font != m_font)
            word("\\f" + std::to_string(font)), m_font = font;
        if (r.halfPoints != m_state.halfPoints)
            word("\\fs" + std::to_string(r.halfPoints));
        if (r.bold != m_state.bold)
            word(r.bold ? "\\b" : "\\b0");
        if (r.italic != m_state.italic)
            word(r.italic ? "\\i" : "\\i0");
        if (r.underline != m_state.underline)
            word(r.underline ? "\\ul" : "\\ulnone");
        if (r.strike != m_state.strike)
            word(r.strike ? "\\strike" : "\\strike0");
        if (r.vertical != m_state.vertical)
            word(r.vertical > 0 ? "\\super" : r.vertical < 0 ? "\\sub" : "\\nosupersub");
        const int fg = colorIndex(m_colors, r.foreground);
        if (fg != m_foreground)
            word("\\cf" + std::to_string(fg)), m_foreground = fg;
        const int bg = colorIndex(m_colors, r.background);
        if (bg != m_background)
            word("\\highlight" + std::to_string(bg)), m_background = bg;
        // The new run becomes the state that the next run is compared with.
        m_state = r;
    }

    const QTextDocument& m_doc;
    QFont m_defaultFont;
    std::vector<QString> m_fonts;
    std::vector<QRgb> m_colors;
    bool m_symbolUsed = false;
    int m_symbolIndex = 0;

    RunFormat m_state; // the reader's initial state: first font, 12 points, plain, automatic colours
    // The font and colour table indexes currently in effect. They start at the reader's defaults:
    // font 0 and automatic colours.
    int m_font = 0;
    int m_foreground = 0;
    int m_background = 0;
};

} // namespace

// Each call uses a new Writer, so tables and character state start empty.
std::string writeRtf(const QTextDocument& document)
{
    return Writer(document).run();
}

} // namespace components
