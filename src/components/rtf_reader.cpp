// The RTF reader: a single pass over the text with an explicit group stack, building the document
// through a QTextCursor run by run.
//
// Group states are kept on a stack of fixed maximum depth; groups nested deeper than that are skipped
// whole, so neither the stack nor the time grows beyond the length of the input. Paragraph properties
// follow the group like character properties do; the old-style list definition ({\*\pn ...}) sets
// them for the group that holds it.
#include "components/rich_text.h"
#include "components/rtf_common.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace components {
namespace {

// Counts the base state that run pushes, so at most 199 nested groups keep their own state;
// openGroup counts any group beyond that in m_overflow instead of pushing it.
constexpr int kMaxGroupDepth = 200;
// Caps both the font map and the colour list, so a table with endless entries cannot grow memory
// without bound; entries past the cap are dropped.
constexpr std::size_t kMaxTableEntries = 4096;

// Says where the innermost group's content goes; acceptByte, acceptChar and controlWord dispatch
// on it. A child group copies it with the rest of the state, so a destination holds for nested
// groups until its own group closes.
enum class Dest {
    Text,
    FontTable,
    ColorTable,
    ListText,   // the bullet or number written before a list paragraph: read for its kind, not shown
    ListDefine, // {\*\pn ...}: the list kind of the paragraph
    Skip,
};

struct CharState {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0; // 1 superscript, -1 subscript
    // Indices into m_colors; an index out of range, or one whose entry was given no components,
    // leaves the colour unset.
    int foreground = 0;
    int background = 0;
    int unicodeSkip = 1;
};

// Read only when a paragraph ends (finishParagraph), so the values in effect at the paragraph mark
// apply to the whole paragraph.
struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    // Indents come from \li, \ri and \fi, each clamped to plus or minus kMaxIndentTwips.
    int left = 0;  // twips
    int right = 0;
    int first = 0;
    int list = 0;        // a QTextListFormat::Style from an explicit definition, 0 when none
    bool inList = false; // a list paragraph whose kind comes from its list text
};

// openGroup pushes a full copy of the innermost GroupState, so everything a group changes reverts
// when closeGroup pops it.
struct GroupState {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int owner = -1; // ListDefine: the stack index of the group the definition applies to
};

// The code page is set by \fcharset only while it is still 0, while \cpg overrides it, so \cpg
// wins in either order.
struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's
};

// Maps an \fcharset value to the code page used to decode that font's bytes. Charsets not listed
// give 0, so the font falls back to the document's code page.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return kSymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// In these code pages a lead byte of 0x80 or above is followed by a trail byte that may be below
// 0x80. acceptByte uses this to keep the trail byte with its lead instead of taking it as ASCII.
bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// Bytes in one code page to text; Windows-1252 and the symbol set without the converter library.
class CodePages {
public:
    // Other code pages get a decoder that is built once and cached, even when no codec name is
    // valid, so a failed lookup is not repeated for every run of bytes.
    QString decode(const QByteArray& bytes, int codePage)
    {
        if (codePage == 1252 || codePage == kSymbolCodePage)
            return decodeWestern(bytes, codePage == kSymbolCodePage);
        auto it = m_decoders.find(codePage);
        if (it == m_decoders.end()) {
            QStringDecoder decoder;
            // Tries the names in this order and keeps the first valid decoder; if none is valid,
            // the last invalid one is cached.
            for (const char* prefix : {"windows-", "cp", "IBM"}) {
                decoder = QStringDecoder((QByteArray(prefix) + QByteArray::number(codePage)).constData());
                if (decoder.isValid())
                    break;
            }
            // Code page 10000 always uses this name, whatever the loop found.
            if (codePage == 10000)
                decoder = QStringDecoder("macintosh");
            it = m_decoders.emplace(codePage, std::move(decoder)).first;
        }
        // Without a working decoder the bytes are read as western text, so unknown code pages
        // still give one character per byte.
        if (!it->second.isValid())
            return decodeWestern(bytes, false);
        // Each run of bytes is decoded on its own; resetting keeps a partial sequence left from an
        // earlier run from joining this one.
        it->second.resetState();
        return it->second.decode(bytes);
    }

private:
    // Each byte becomes the code point of the same value, except 0x80..0x9f, which are looked up
    // in the table. In symbol mode 0xb7 becomes a bullet.
    static QString decodeWestern(const QByteArray& bytes, bool symbol)
    {
        // Indexed by byte minus 0x80; for example, byte 0x93 reads high[0x13].
        static const char16_t high[32] = {0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                          0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                          0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                          0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};
        QString out;
        out.reserve(bytes.size());
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (symbol && b == 0xb7)
                out += QChar(0x2022); // the bullet of the symbol set
            else if (b >= 0x80 && b < 0xa0)
                out += QChar(high[b - 0x80]);
            else
                out += QChar(b);
        }
        return out;
    }
    // Keyed by code page number; holds invalid decoders too, which decode checks before use.
    std::map<int, QStringDecoder> m_decoders;
};

// Builds one document from one RTF text in a single pass: construct it, then call run once. All
// parsing state lives in the members below.
class Reader {
public:
    Reader(std::string_view rtf, QTextDocument& document) : m_in(rtf), m_doc(document), m_cursor(&document) {}

    // Undo recording is switched off while the document is cleared and rebuilt, then restored to
    // its earlier setting. The base state sits at stack index 0, and the document's own "{\rtf"
    // group gets index 1.
    void run()
    {
        const bool undo = m_doc.isUndoRedoEnabled();
        m_doc.setUndoRedoEnabled(false);
        m_doc.clear();
        // Recreated after clear so that insertion starts in the emptied document.
        m_cursor = QTextCursor(&m_doc);
        m_stack.reserve(kMaxGroupDepth);
        m_stack.push_back(GroupState{});
        // Stops at the end of input or once the document group's closing brace sets m_done, so
        // anything after that brace is ignored. Plain bytes inside groups that are too deep are
        // dropped here.
        while (m_pos < m_in.size() && !m_done) {
            const char c = m_in[m_pos++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                controlWord();
            else if (m_overflow == 0)
                plainByte(static_cast<unsigned char>(c));
        }
        finishDocument(); // when the text ends early, with the innermost group's properties
        m_doc.setUndoRedoEnabled(undo);
    }

    // Runs at most once. Pending bytes and text are written first, so the last paragraph's format
    // is applied after its text is in the block.
    void finishDocument()
    {
        if (m_done)
            return;
        m_done = true;
        flushBytes();
        flushText();
        finishParagraph(false);
    }

private:
    // The stack is never empty: run pushes the base state and closeGroup never pops below two
    // entries.
    GroupState& state() { return m_stack.back(); }

    void openGroup()
    {
        // Bytes gathered so far are decoded with the code page of the group they came from, before
        // the new group can switch fonts. Fallback counting does not carry across a brace.
        flushBytes();
        m_skipFallback = 0;
        // Once a group is too deep, each brace inside it is only counted, so closeGroup can match
        // it without touching the stack.
        if (m_overflow > 0 || m_stack.size() >= std::size_t(kMaxGroupDepth)) {
            ++m_overflow; // too deep: the group is skipped whole
            return;
        }
        m_stack.push_back(m_stack.back());
    }

    void closeGroup()
    {
        flushBytes();
        m_skipFallback = 0;
        // Closes one skipped, too-deep group and leaves the stack as it is.
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        const GroupState closing = m_stack.back();
        // A font table whose last name has no closing ';' still gets that name.
        if (closing.dest == Dest::FontTable && m_fontName.has_value())
            finishFontName();
        // At two entries the closing brace belongs to the document group at index 1; its state is
        // not popped, so the last paragraph takes its properties.
        if (m_stack.size() <= 2) {
            // The document's own group ends: its last paragraph takes the properties in effect here.
            finishDocument();
            return;
        }
        m_stack.pop_back();
        // The restored character state may differ from the state of the text gathered so far;
        // syncFormat checks this before the next character.
        m_formatDirty = true;
    }

    // A control word or symbol, after its backslash.
    void controlWord()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        // All letters are consumed, but only the first 32 are compared, so an overlong word
        // matches nothing.
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const std::string_view word = m_in.substr(start, std::min<std::size_t>(m_pos - start, 32));
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows, so in "\b-" the minus stays as text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
            isDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            hasParam = true;
            // Once the value reaches ten billion, further digits are consumed but no longer added,
            // so the number cannot overflow; it is then clamped to the int range. For example,
            // "\li-5000 " gives -5000, and the single space after it is eaten as the delimiter.
            if (param < 10'000'000'000LL)
                param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        const long long wide = negative ? -param : param;
        const int value = static_cast<int>(std::clamp<long long>(wide, INT32_MIN + 1, INT32_MAX));

        // Handled before the depth and skip checks, because the binary bytes may hold braces or
        // backslashes that would otherwise be parsed. The count is limited to what is left of the
        // input.
        if (word == "bin") {
            // Binary data follows: skip it unseen, whatever the destination.
            const auto n = static_cast<std::size_t>(std::max(0, value));
            m_pos += std::min(n, m_in.size() - m_pos);
            return;
        }
        if (m_overflow > 0)
            return;
        // The \* mark applies only to the very next control word and is cleared whatever happens
        // to it.
        const bool starred = m_starred;
        m_starred = false;
        if (state().dest == Dest::Skip)
            return;
        if (m_skipFallback > 0 && state().dest == Dest::Text) {
            --m_skipFallback;
            return;
        }
        // Known destinations are taken even after \*, so {\*\pn ...} is read and not skipped.
        if (handleDestination(word))
            return;
        // A starred word that is not a known destination marks its group as skipped, with
        // everything inside it.
        if (starred) {
            enterSkip();
            return;
        }
        switch (state().dest) {
        case Dest::FontTable:
            fontTableWord(word, hasParam ? value : 0);
            return;
        case Dest::ColorTable:
            colorTableWord(word, value);
            return;
        case Dest::ListDefine:
            listDefineWord(word);
            return;
        default:
            break;
        }
        // Text and ListText groups both come here, so formatting words also act inside list text.
        textWord(word, hasParam, value);
    }

    void controlSymbol(char c)
    {
        if (m_overflow > 0) {
            // The two hex digits of \' are consumed with it inside too-deep groups.
            if (c == '\'')
                m_pos = std::min(m_in.size(), m_pos + 2);
            return;
        }
        if (c == '*') {
            m_starred = true;
            return;
        }
        m_starred = false;
        // Reads up to two hex digits; fewer are accepted, so "\'4" gives byte 4. The digits are
        // consumed before the fallback check, so a fallback written as \'hh is dropped whole.
        if (c == '\'') {
            int byte = 0;
            for (int k = 0; k < 2 && m_pos < m_in.size() && isHex(m_in[m_pos]); ++k)
                byte = byte * 16 + hexValue(m_in[m_pos++]);
            if (consumeFallback())
                return;
            acceptByte(static_cast<unsigned char>(byte));
            return;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslash pass through acceptByte as literal bytes, so they also
            // reach font names and list text.
            acceptByte(static_cast<unsigned char>(c));
            break;
        case '~':
            acceptChar(QChar(0x00a0));
            break;
        case '_':
            acceptChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash before a line break is a paragraph mark, but only in document text.
            if (state().dest == Dest::Text)
                paragraphMark();
            break;
        case '\t':
            acceptChar(QLatin1Char('\t'));
            break;
        default: // \- optional hyphen, \| \: and unknown symbols
            break;
        }
    }

    void plainByte(unsigned char c)
    {
        // Raw line breaks and NUL bytes in the source are not text; they neither count as fallback
        // characters nor clear the \* mark.
        if (c == '\r' || c == '\n' || c == 0)
            return;
        m_starred = false;
        if (consumeFallback())
            return;
        if (c == '\t') {
            acceptChar(QLatin1Char('\t'));
            return;
        }
        // Other control bytes are dropped, after they have counted against the fallback.
        if (c < 0x20)
            return;
        acceptByte(c);
    }

    // The characters that follow \u as the fallback for readers without Unicode are dropped.
    bool consumeFallback()
    {
        // Skip groups never use up the count, since their content is dropped anyway.
        if (m_skipFallback <= 0 || state().dest == Dest::Skip)
            return false;
        --m_skipFallback;
        return true;
    }

    // ---- destinations

    bool handleDestination(std::string_view word)
    {
        if (word == "fonttbl") {
            // Text gathered so far is inserted before the destination changes.
            flushText();
            state().dest = Dest::FontTable;
            return true;
        }
        if (word == "colortbl") {
            flushText();
            state().dest = Dest::ColorTable;
            return true;
        }
        if (word == "pntext" || word == "listtext") {
            flushText();
            state().dest = Dest::ListText;
            m_listText.clear();
            // Marks the enclosing group (the one holding this list-text group) as a list
            // paragraph. That mark outlives this group, while its text collects in m_listText for
            // styleFromListText.
            if (m_stack.size() >= 2)
                m_stack[m_stack.size() - 2].para.inList = true;
            return true;
        }
        if (word == "pn") {
            flushText();
            state().dest = Dest::ListDefine;
            // The list definition applies to the group that contains the {\*\pn} group;
            // listDefineWord writes to that group's paragraph state.
            state().owner = static_cast<int>(m_stack.size()) - 2;
            return true;
        }
        if (word == "pntxta" || word == "pntxtb") {
            enterSkip();
            return true;
        }
        // Accepted without changing the destination, so a field's result text shows as ordinary
        // text, while its instruction (fldinst) is skipped.
        if (word == "fldrslt" || word == "field")
            return true;
        static constexpr std::string_view skipped[] = {"stylesheet",
                                                       "info",
                                                       "pict",
                                                       "object",
                                                       "header",
                                                       "footer",
                                                       "headerl",
                                                       "headerr",
                                                       "headerf",
                                                       "footerl",
                                                       "footerr",
                                                       "footerf",
                                                       "footnote",
                                                       "annotation",
                                                       "fldinst",
                                                       "xe",
                                                       "tc",
                                                       "txe",
                                                       "rxe",
                                                       "template",
                                                       "revtbl",
                                                       "listtable",
                                                       "listoverridetable",
                                                       "rsidtbl",
                                                       "filetbl",
                                                       "comment",
                                                       "author",
                                                       "title",
                                                       "subject",
                                                       "operator",
                                                       "keywords",
                                                       "doccomm",
                                                       "company",
                                                       "nonshppict",
                                                       "themedata",
                                                       "colorschememapping",
                                                       "latentstyles",
                                                       "datastore",
                                                       "pgdsctbl",
                                                       "bkmkstart",
                                                       "bkmkend",
                                                       "generator",
                                                       "mmathPr",
                                                       "xmlnstbl",
                                                       "panose",
                                                       "falt",
                                                       "shp",
                                                       "pnseclvl",
                                                       "atnid",
                                                       "atnauthor",
                                                       "private",
                                                       "userprops",
                                                       "docvar"};
        if (std::find(std::begin(skipped), std::end(skipped), word) != std::end(skipped)) {
            enterSkip();
            return true;
        }
        return false;
    }

    void enterSkip()
    {
        flushText();
        // The base state is never marked as skipped.
        if (m_stack.size() > 1)
            state().dest = Dest::Skip;
    }

    void fontTableWord(std::string_view word, int value)
    {
        if (word == "f") {
            if (m_fontName.has_value())
                finishFontName();
            m_fontIndex = value;
            m_fontName = QString();
            m_fontBytes.clear();
            if (m_fonts.size() < kMaxTableEntries)
                m_fonts[m_fontIndex] = FontEntry{};
        } else if (word == "fcharset") {
            // The \fcharset value is used only when \cpg has not already set a code page.
            if (auto it = m_fonts.find(m_fontIndex); it != m_fonts.end() && it->second.codePage == 0)
                it->second.codePage = codePageForCharset(value);
        } else if (word == "cpg") {
            if (auto it = m_fonts.find(m_fontIndex); it != m_fonts.end() && value > 0)
                it->second.codePage = value;
        } else if (word == "u") {
            if (!m_fontName.has_value())
                m_fontName = QString();
            fontNameFlushBytes();
            appendUnicode(*m_fontName, value);
            m_skipFallback = state().ch.unicodeSkip;
        }
    }

    // Bytes are kept raw and decoded when flushed, with the font's code page as it is at that
    // moment.
    void fontNameByte(unsigned char c)
    {
        if (!m_fontName.has_value())
            m_fontName = QString();
        if (c == ';') {
            finishFontName();
            return;
        }
        m_fontBytes += static_cast<char>(c);
    }

    void fontNameFlushBytes()
    {
        if (m_fontBytes.isEmpty() || !m_fontName.has_value())
            return;
        auto it = m_fonts.find(m_fontIndex);
        // The entry's own code page is used if it has one; otherwise the document's.
        const int cp = it != m_fonts.end() && it->second.codePage ? it->second.codePage : m_codePage;
        *m_fontName += m_codePages.decode(m_fontBytes, cp);
        m_fontBytes.clear();
    }

    void finishFontName()
    {
        fontNameFlushBytes();
        // Only the first name given for an index is kept. Control characters are removed and
        // spaces trimmed, so " Arial ;" becomes "Arial".
        if (auto it = m_fonts.find(m_fontIndex); it != m_fonts.end() && it->second.name.isEmpty()) {
            QString name = *m_fontName;
            name.removeIf([](QChar c) { return c.unicode() < 0x20; });
            it->second.name = name.trimmed();
        }
        m_fontName.reset();
    }

    void colorTableWord(std::string_view word, int value)
    {
        // Components are clamped to 0..255. Naming any one of them marks the entry as a set
        // colour.
        const int v = std::clamp(value, 0, 255);
        if (word == "red")
            m_colorParts[0] = v, m_colorSet = true;
        else if (word == "green")
            m_colorParts[1] = v, m_colorSet = true;
        else if (word == "blue")
            m_colorParts[2] = v, m_colorSet = true;
    }

    void colorTableByte(unsigned char c)
    {
        // Each ';' ends one entry. An entry with no component words becomes an invalid colour, so
        // "{\colortbl;\red255\green0\blue0;}" gives an unset colour at index 0 and red at index 1.
        if (c != ';')
            return;
        if (m_colors.size() < kMaxTableEntries)
            m_colors.push_back(m_colorSet ? QColor(m_colorParts[0], m_colorParts[1], m_colorParts[2])
                                          : QColor());
        m_colorParts[0] = m_colorParts[1] = m_colorParts[2] = 0;
        m_colorSet = false;
    }

    void listDefineWord(std::string_view word)
    {
        // Checks that the owner index is still on the stack before writing to it.
        if (state().owner < 0 || state().owner >= static_cast<int>(m_stack.size()))
            return;
        ParaState& para = m_stack[static_cast<std::size_t>(state().owner)].para;
        // \pnlvlbody gives decimal numbering only if no kind is set yet, while \pnlvlcont clears
        // the kind.
        if (word == "pnlvlblt")
            para.list = QTextListFormat::ListDisc;
        else if (word == "pnlvlbody" && para.list == 0)
            para.list = QTextListFormat::ListDecimal;
        else if (word == "pndec")
            para.list = QTextListFormat::ListDecimal;
        else if (word == "pnlcltr")
            para.list = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucltr")
            para.list = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcrm")
            para.list = QTextListFormat::ListLowerRoman;
        else if (word == "pnucrm")
            para.list = QTextListFormat::ListUpperRoman;
        else if (word == "pnlvlcont")
            para.list = 0;
    }

    // ---- words in text

    void textWord(std::string_view word, bool hasParam, int value)
    {
        CharState& ch = state().ch;
        ParaState& para = state().para;
        // A flag with no parameter, or with any nonzero one, turns on; \b0 turns off.
        const bool on = !hasParam || value != 0;
        // The new format is not built here; syncFormat compares it when the next character
        // arrives, so "\b\b0" with no text between does not split a run.
        const auto charChange = [&] { m_formatDirty = true; };

        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            // Only document text gets paragraph marks; in list text these words are ignored.
            if (state().dest == Dest::Text)
                paragraphMark();
        } else if (word == "line") {
            acceptChar(QChar::LineSeparator);
        } else if (word == "tab" || word == "cell") {
            acceptChar(QLatin1Char('\t'));
        } else if (word == "u") {
            QString chars;
            appendUnicode(chars, value);
            for (const QChar c : chars)
                acceptChar(c);
            m_skipFallback = ch.unicodeSkip;
        } else if (word == "uc") {
            ch.unicodeSkip = std::clamp(value, 0, 10);
        } else if (word == "b") {
            // Each character change first decodes pending bytes, so they keep the format in effect
            // before the change.
            flushBytes(), ch.bold = on, charChange();
        } else if (word == "i") {
            flushBytes(), ch.italic = on, charChange();
        } else if (word == "ul") {
            flushBytes(), ch.underline = on, charChange();
        } else if (word == "ulnone") {
            flushBytes(), ch.underline = false, charChange();
        } else if (word == "strike") {
            flushBytes(), ch.strike = on, charChange();
        } else if (word == "v") {
            flushBytes(), ch.hidden = on, charChange();
        } else if (word == "super") {
            flushBytes(), ch.vertical = 1, charChange();
        } else if (word == "sub") {
            flushBytes(), ch.vertical = -1, charChange();
        } else if (word == "nosupersub") {
            flushBytes(), ch.vertical = 0, charChange();
        } else if (word == "fs") {
            // Zero or negative resets to 24 half-points (12 pt); other values are clamped to
            // 2..3276, that is 1 to 1638 points.
            flushBytes(), ch.halfPoints = value > 0 ? std::clamp(value, 2, 3276) : 24, charChange();
        } else if (word == "f") {
            flushBytes(), ch.font = value, charChange();
        } else if (word == "cf") {
            flushBytes(), ch.foreground = value, charChange();
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            flushBytes(), ch.background = value, charChange();
        } else if (word == "plain") {
            flushBytes();
            const int skip = ch.unicodeSkip;
            ch = CharState{};
            ch.font = m_defaultFont;
            ch.unicodeSkip = skip;
            charChange();
        } else if (word == "pard") {
            // Also clears both list markers, so the paragraph stops being a list item unless new
            // list words follow.
            para = ParaState{};
        } else if (word == "ql") {
            para.align = 0;
        } else if (word == "qc") {
            para.align = 1;
        } else if (word == "qr") {
            para.align = 2;
        } else if (word == "qj") {
            para.align = 3;
        } else if (word == "li") {
            para.left = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (word == "ri") {
            para.right = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (word == "fi") {
            para.first = std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips);
        } else if (word == "ls") {
            // Any positive \ls marks a list paragraph whose kind is read from its list text.
            para.inList = value > 0;
        } else if (word == "deff") {
            // Sets the font that \plain returns to, and the current font.
            m_defaultFont = value;
            ch.font = value;
        } else if (word == "ansicpg") {
            // Changes how bytes accepted from now on are decoded; bytes already buffered keep the
            // code page they were gathered with.
            if (value > 0)
                m_codePage = value;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        } else if (word == "emdash") {
            acceptChar(QChar(0x2014));
        } else if (word == "endash") {
            acceptChar(QChar(0x2013));
        } else if (word == "bullet") {
            acceptChar(QChar(0x2022));
        } else if (word == "lquote") {
            acceptChar(QChar(0x2018));
        } else if (word == "rquote") {
            acceptChar(QChar(0x2019));
        } else if (word == "ldblquote") {
            acceptChar(QChar(0x201c));
        } else if (word == "rdblquote") {
            acceptChar(QChar(0x201d));
        } else if (word == "emspace") {
            acceptChar(QChar(0x2003));
        } else if (word == "enspace") {
            acceptChar(QChar(0x2002));
        }
        // Any other word changes nothing that is shown here.
    }

    // ---- characters

    int currentCodePage() const
    {
        // A font with a code page of its own decodes with it; otherwise the document's code page
        // applies.
        auto it = m_fonts.find(m_stack.back().ch.font);
        if (it != m_fonts.end() && it->second.codePage != 0)
            return it->second.codePage;
        return m_codePage;
    }

    // One byte of text in the current code page (or an escaped ASCII character).
    void acceptByte(unsigned char c)
    {
        switch (state().dest) {
        case Dest::FontTable:
            fontNameByte(c);
            return;
        case Dest::ColorTable:
            colorTableByte(c);
            return;
        case Dest::ListText:
            // In list text, a non-ASCII byte counts as a bullet character, so styleFromListText
            // treats it as a bullet.
            m_listText += QChar(c < 0x80 ? c : 0x2022);
            return;
        case Dest::ListDefine:
        case Dest::Skip:
            return;
        case Dest::Text:
            break;
        }
        // Hidden text and control bytes other than tab are dropped.
        if (state().ch.hidden || (c < 0x20 && c != '\t'))
            return;
        const int cp = currentCodePage();
        // ASCII goes straight into the text, except when it is the trail byte of a double-byte
        // character.
        if (c < 0x80 && !(m_expectTrail && isDoubleByte(cp))) {
            flushBytes();
            appendText(QChar(c));
            return;
        }
        // A change of code page ends the buffered run, so each run decodes with a single code
        // page.
        if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = cp;
        m_bytes += static_cast<char>(c);
        // True only after a lead byte of 0x80 or above in a double-byte code page. For example,
        // with code page 932, "\'81@" buffers both bytes and clears the flag after '@'.
        m_expectTrail = isDoubleByte(cp) && !m_expectTrail && c >= 0x80;
    }

    void acceptChar(QChar c)
    {
        // Characters inside a font name are added after any bytes buffered before them.
        if (state().dest == Dest::FontTable) {
            if (!m_fontName.has_value())
                m_fontName = QString();
            fontNameFlushBytes();
            *m_fontName += c;
            return;
        }
        if (state().dest == Dest::ListText) {
            m_listText += c;
            return;
        }
        if (state().dest != Dest::Text || state().ch.hidden)
            return;
        flushBytes();
        appendText(c);
    }

    // Negative values are signed 16-bit: -3913 becomes 61623. Zero, values that stay negative and
    // values above 0x10ffff add nothing, and values above 0xffff become a surrogate pair.
    static void appendUnicode(QString& out, int value)
    {
        long long v = value;
        if (v < 0)
            v += 65536;
        if (v <= 0)
            return;
        if (v <= 0xffff) {
            out += QChar(static_cast<char16_t>(v));
        } else if (v <= 0x10ffff) {
            const char32_t c = static_cast<char32_t>(v);
            out += QString::fromUcs4(&c, 1);
        }
    }

    void flushBytes()
    {
        // Cleared even when the buffer is empty, so a lead byte cut off by a group or format
        // change does not claim the next byte.
        m_expectTrail = false;
        if (m_bytes.isEmpty())
            return;
        // The buffered bytes are decoded with the code page they were gathered under and added one
        // character at a time.
        const QString text = m_codePages.decode(m_bytes, m_bytesCodePage);
        m_bytes.clear();
        for (const QChar c : text)
            appendText(c);
    }

    // Brings the format of the text being gathered up to the character state.
    void syncFormat()
    {
        if (!m_formatDirty)
            return;
        m_formatDirty = false;
        // The gathered text is inserted only when the format really differs, so equal formats keep
        // one run.
        const QTextCharFormat next = currentFormat();
        if (next != m_textFormat) {
            flushText();
            m_textFormat = next;
        }
    }

    void appendText(QChar c)
    {
        // The document takes these characters as block and frame boundaries; from an escape such as
        // \u10 they would split a paragraph behind the reader's back (the new block would miss its
        // paragraph properties and could end up in a list). In text they are line breaks, or nothing
        // a viewer shows.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
        else if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            c = QChar::ReplacementCharacter;
        // The format is brought up to date before a pending paragraph starts, so the new block's
        // character format matches its first text.
        syncFormat();
        startPendingParagraph();
        m_text += c;
    }

    QTextCharFormat currentFormat() const
    {
        const CharState& ch = m_stack.back().ch;
        QTextCharFormat f;
        // A font family is set only when the font table gave that index a name.
        if (auto it = m_fonts.find(ch.font); it != m_fonts.end() && !it->second.name.isEmpty())
            f.setFontFamilies(QStringList{it->second.name});
        // \fs counts half-points, so \fs20 gives 10 pt.
        f.setFontPointSize(ch.halfPoints / 2.0);
        // Properties are set only when on, so equal states give equal formats and syncFormat does
        // not split runs needlessly.
        if (ch.bold)
            f.setFontWeight(QFont::Bold);
        if (ch.italic)
            f.setFontItalic(true);
        if (ch.underline)
            f.setFontUnderline(true);
        if (ch.strike)
            f.setFontStrikeOut(true);
        if (ch.vertical)
            f.setVerticalAlignment(ch.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
        if (const QColor c = tableColor(ch.foreground); c.isValid())
            f.setForeground(c);
        if (const QColor c = tableColor(ch.background); c.isValid())
            f.setBackground(c);
        return f;
    }

    // Negative or out-of-range indices give an invalid colour, which currentFormat leaves unset.
    QColor tableColor(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_colors.size())
            return {};
        return m_colors[static_cast<std::size_t>(index)];
    }

    void flushText()
    {
        if (m_text.isEmpty())
            return;
        // The whole run is inserted in one call with one character format.
        m_cursor.insertText(m_text, m_textFormat);
        m_text.clear();
    }

    // ---- paragraphs

    void startPendingParagraph()
    {
        // The block is inserted only when the next text or paragraph mark arrives, so a final \par
        // leaves no empty last block.
        if (!m_paragraphPending)
            return;
        m_paragraphPending = false;
        // The block starts with a default format; finishParagraph gives it its properties at its
        // end.
        m_cursor.insertBlock(QTextBlockFormat(), m_textFormat);
    }

    void paragraphMark()
    {
        flushBytes();
        syncFormat();
        // After a previous mark this creates the pending block, so "\par\par" gives an empty
        // paragraph between the two.
        startPendingParagraph(); // an empty paragraph still counts
        flushText();
        finishParagraph(true);
        m_paragraphPending = true;
        // Each paragraph reads its own list text; leftover text would otherwise set the kind of
        // the next one.
        m_listText.clear();
    }

    // Gives the current block the paragraph properties in effect at its end.
    void finishParagraph(bool marked)
    {
        // After a final paragraph mark the last block already has its format, and no new block was
        // started.
        if (!marked && m_paragraphPending)
            return; // the last paragraph mark closes the document's last paragraph
        const ParaState& para = state().para;
        int style = para.list;
        // An explicit {\pn} kind wins; otherwise the list text decides.
        if (style == 0 && para.inList)
            style = styleFromListText(m_listText.trimmed());
        const qreal indentWidth = m_doc.indentWidth();
        QTextBlockFormat block;
        block.setAlignment(para.align == 1   ? Qt::AlignHCenter
                           : para.align == 2 ? Qt::AlignRight
                           : para.align == 3 ? Qt::AlignJustify
                                             : Qt::AlignLeft);
        // Twips to pixels: \li720 gives 48 px.
        const qreal left = para.left / kTwipsPerPixel;
        block.setRightMargin(std::max(0.0, para.right / kTwipsPerPixel));
        if (style != 0) {
            // The list's indent level adds the document's indent width, so it is subtracted here:
            // with \li720 and an indent width of 40, the margin is 8 px.
            block.setLeftMargin(std::max(0.0, left - indentWidth));
        } else {
            block.setLeftMargin(std::max(0.0, left));
            // The first-line indent may not reach left of the page: \li360\fi-720 gives a margin
            // of 24 and an indent of -24, not -48.
            block.setTextIndent(std::max(-block.leftMargin(), para.first / kTwipsPerPixel));
        }
        m_cursor.setBlockFormat(block);

        if (style == 0) {
            // A paragraph that is not a list item ends the current list, so a later list starts
            // its numbering anew.
            m_list = nullptr;
            return;
        }
        // A run of paragraphs with the same kind and margin shares one QTextList, so its numbering
        // continues.
        if (m_list && m_listStyle == style && m_listLeft == block.leftMargin()) {
            m_list->add(m_cursor.block());
            return;
        }
        QTextListFormat listFormat;
        listFormat.setStyle(static_cast<QTextListFormat::Style>(style));
        listFormat.setIndent(1);
        m_list = m_cursor.createList(listFormat);
        m_listStyle = style;
        m_listLeft = block.leftMargin();
    }

    static int styleFromListText(const QString& text)
    {
        QString t = text;
        // Trailing '.' and ')' are removed. Text with none of them, or with nothing else, is a
        // bullet, so "1" is a disc and "1." is decimal.
        while (!t.isEmpty() && (t.back() == QLatin1Char('.') || t.back() == QLatin1Char(')')))
            t.chop(1);
        if (t.isEmpty() || text == t)
            return QTextListFormat::ListDisc;
        bool digits = true, lower = true, upper = true, roman = true;
        for (const QChar c : t) {
            digits &= c.isDigit();
            lower &= c.isLower() && c.unicode() < 0x80;
            upper &= c.isUpper() && c.unicode() < 0x80;
            roman &= QStringLiteral("ivxlcdm").contains(c.toLower());
        }
        if (digits)
            return QTextListFormat::ListDecimal;
        // A single roman letter counts as roman only if it is "i": "i." gives lower roman, "c."
        // lower alpha and "C." upper alpha; "ii)" gives lower roman, and mixed case gives upper
        // roman.
        if (roman && (t.size() > 1 || t.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0))
            return lower ? QTextListFormat::ListLowerRoman : QTextListFormat::ListUpperRoman;
        if (lower && t.size() == 1)
            return QTextListFormat::ListLowerAlpha;
        if (upper && t.size() == 1)
            return QTextListFormat::ListUpperAlpha;
        // Anything else, such as "ab.", is a disc.
        return QTextListFormat::ListDisc;
    }

    // ASCII letters only, as control words use them.
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    // Valid only for characters that pass isHex.
    static int hexValue(char c)
    {
        return isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
    }

    // A view into the caller's text, which must outlive the reader.
    std::string_view m_in;
    std::size_t m_pos = 0;
    QTextDocument& m_doc;
    QTextCursor m_cursor;
    bool m_done = false;

    std::vector<GroupState> m_stack;
    // The number of groups still open that were too deep to push; while it is above zero, text and
    // words are ignored.
    int m_overflow = 0;
    bool m_starred = false;
    int m_skipFallback = 0;

    // Keyed by the \f number given in the font table.
    std::map<int, FontEntry> m_fonts;
    int m_fontIndex = 0;
    // Holds a value while a font name is being gathered, and none between names.
    std::optional<QString> m_fontName;
    QByteArray m_fontBytes;
    int m_defaultFont = 0;
    std::vector<QColor> m_colors;
    int m_colorParts[3] = {0, 0, 0};
    bool m_colorSet = false;

    // The document's code page, set by \ansicpg, \mac, \pc or \pca.
    int m_codePage = 1252;
    CodePages m_codePages;
    // Non-ASCII bytes waiting to be decoded together, so multibyte characters stay whole.
    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    bool m_expectTrail = false;

    QString m_text;
    // The format of the run in m_text; syncFormat changes it only after that run is inserted.
    QTextCharFormat m_textFormat;
    // Starts true, so the first character builds its format.
    bool m_formatDirty = true;
    bool m_paragraphPending = false;
    QString m_listText;

    // The list the last paragraph joined, with its kind and margin; finishParagraph adds the next
    // paragraph to it when both match.
    QTextList* m_list = nullptr;
    int m_listStyle = 0;
    qreal m_listLeft = 0;
};

} // namespace

bool looksLikeRtf(std::string_view text)
{
    // Compares only the first five bytes, case-sensitively; shorter text is not RTF.
    return text.substr(0, 5) == "{\\rtf";
}

void readRtf(std::string_view rtf, QTextDocument& document)
{
    if (!looksLikeRtf(rtf)) {
        // Text that is not RTF is read as UTF-8 plain text.
        document.setPlainText(QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())));
        return;
    }
    Reader(rtf, document).run();
}

} // namespace components
