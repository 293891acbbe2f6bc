// The scanner.
#include "pascal/lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pascal {

namespace {
// Identifiers are ASCII only. A byte of 0x80 or above is never an identifier character, so a UTF-8
// letter outside a string reaches the illegal-character error in next.
inline bool isIdentStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool isIdentChar(unsigned char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}
inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// Returns -1 for a byte that is not a hex digit; the callers use that as the stop condition of
// their digit loops.
inline int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

// Tokens and line starts hold offsets as std::uint32_t, so a text longer than 0xFFFFFFF0 bytes is
// refused before any scanning.
Lexer::Lexer(std::string_view text, NameTable& names) : m_text(text), m_names(names)
{
    if (text.size() > 0xFFFFFFF0u)
        throw CompileError{MessageCode::Custom, "Script too large", 0};
}

// Appends only starts beyond the last recorded one. Scanning the same region twice therefore adds
// nothing, and m_lineStarts stays sorted for the binary search in position. back() relies on the
// list holding at least one entry.
void Lexer::newline(std::size_t nextLineStart)
{
    if (nextLineStart > m_lineStarts.back())
        m_lineStarts.push_back(static_cast<std::uint32_t>(nextLineStart));
}

// Turns a byte offset into a 1-based row and column. upper_bound finds the last recorded line
// start at or before the offset, and line breaks not yet recorded by the scanner are counted by
// walking the text from there. With starts {0, 10} and offset 14, the line is index 1, giving row
// 2 and column 14 - 10 + 1 = 5.
void Lexer::position(std::uint32_t offset, int& row, int& col) const
{
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    std::size_t line = static_cast<std::size_t>(it - m_lineStarts.begin()) - 1;
    // Lines past the scanner's reach: count on in the text.
    std::size_t start = m_lineStarts[line];
    int r = static_cast<int>(line + 1);
    for (std::size_t i = start; i < offset && i < m_text.size(); ++i) {
        char c = m_text[i];
        // CR LF counts as one break: a CR followed by LF is passed over and the LF counts, while a
        // lone CR or a lone LF each count once.
        if (c == '\n' || (c == '\r' && !(i + 1 < m_text.size() && m_text[i + 1] == '\n'))) {
            ++r;
            start = i + 1;
        }
    }
    row = r;
    col = static_cast<int>(offset - start + 1);
}

// Only B followed by + or -, in either case, has any effect: $B- sets m_shortCircuit true and $B+
// sets it false. Every other directive is ignored.
void Lexer::directive(std::size_t start, std::size_t end)
{
    // start is just after "{$" or "(*$"
    std::string_view d = m_text.substr(start, end - start);
    if (d.size() >= 2 && (d[0] == 'B' || d[0] == 'b') && (d[1] == '-' || d[1] == '+'))
        m_shortCircuit = d[1] == '-';
}

// Advances m_pos to the first byte of the next token, recording each line start it passes. It
// stops at the first byte that is not a blank, a comment or a byte-order mark, or at the end of
// the text.
void Lexer::skipBlanksAndComments()
{
    const std::size_t n = m_text.size();
    while (m_pos < n) {
        unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        // LF, CR and CR LF each end one line, and the new line start is recorded after the whole
        // break.
        if (c == '\n') {
            ++m_pos;
            newline(m_pos);
        } else if (c == '\r') {
            ++m_pos;
            if (m_pos < n && m_text[m_pos] == '\n')
                ++m_pos;
            newline(m_pos);
        } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0x1A) {
            ++m_pos;
        } else if (c == 0xEF && m_text.compare(m_pos, 3, "\xEF\xBB\xBF") == 0) {
            m_pos += 3; // a byte-order mark: texts joined from files may carry one at a file's start
        } else if (c == '/' && m_pos + 1 < n && m_text[m_pos + 1] == '/') {
            // A // comment stops before its line break, so the next pass of the loop records that
            // line.
            while (m_pos < n && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                ++m_pos;
        } else if (c == '{' || (c == '(' && m_pos + 1 < n && m_text[m_pos + 1] == '*')) {
            // Brace and (* *) comments do not nest: the first closer ends them, so { a { b } ends
            // at the first }. A missing closer is reported as end of file at the comment's opening
            // byte.
            bool brace = c == '{';
            std::size_t open = m_pos;
            std::size_t body = m_pos + (brace ? 1 : 2);
            std::size_t close = brace ? m_text.find('}', body) : m_text.find("*)", body);
            if (close == std::string_view::npos)
                throw CompileError{MessageCode::UnexpectedEndOfFile, {}, static_cast<std::uint32_t>(open)};
            // A $ right after the opener makes the body a directive, read from after the $ up to
            // the closer.
            if (body < n && m_text[body] == '$')
                directive(body + 1, close);
            std::size_t end = close + (brace ? 1 : 2);
            // Line breaks inside the comment are recorded so that positions after a multi-line
            // comment stay correct.
            for (std::size_t i = body; i < close; ++i) {
                if (m_text[i] == '\n')
                    newline(i + 1);
                else if (m_text[i] == '\r' && !(i + 1 < close && m_text[i + 1] == '\n'))
                    newline(i + 1);
            }
            m_pos = end;
        } else {
            return;
        }
    }
}

void Lexer::scanNumber(Token& t)
{
    const std::size_t n = m_text.size();
    std::size_t start = m_pos;
    // A $ number is hexadecimal with at most 16 digits; a 17th digit reports ConstantOutOfRange.
    // The 64-bit value is stored as signed, so $FFFFFFFFFFFFFFFF becomes -1.
    if (m_text[m_pos] == '$') {
        ++m_pos;
        std::uint64_t v = 0;
        std::size_t digits = 0;
        while (m_pos < n && hexValue(static_cast<unsigned char>(m_text[m_pos])) >= 0) {
            if (digits >= 16)
                throw CompileError{MessageCode::ConstantOutOfRange, {}, static_cast<std::uint32_t>(start)};
            v = v * 16 + static_cast<std::uint64_t>(hexValue(static_cast<unsigned char>(m_text[m_pos])));
            ++digits;
            ++m_pos;
        }
        if (digits == 0)
            throw CompileError{MessageCode::SyntaxError, {}, static_cast<std::uint32_t>(start)};
        t.kind = Tok::Int;
        t.ival = static_cast<std::int64_t>(v);
        return;
    }
    while (m_pos < n && isDigit(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
    bool isFloat = false;
    // 1.5, and 1. as well (a real without decimals); 1..5 is a range
    if (m_pos < n && m_text[m_pos] == '.' && !(m_pos + 1 < n && m_text[m_pos + 1] == '.')) {
        isFloat = true;
        ++m_pos;
        while (m_pos < n && isDigit(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // An exponent counts only when digits follow the e and its optional sign. In 1e the number
    // ends before the e, which starts the next token.
    if (m_pos < n && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        std::size_t p = m_pos + 1;
        if (p < n && (m_text[p] == '+' || m_text[p] == '-'))
            ++p;
        if (p < n && isDigit(static_cast<unsigned char>(m_text[p]))) {
            isFloat = true;
            m_pos = p;
            while (m_pos < n && isDigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        }
    }
    std::string digits(m_text.substr(start, m_pos - start));
    // A decimal with no point or exponent stays an Int token while it fits in INT64_MAX. A larger
    // one is read as a Float instead, so 9223372036854775808 gives a Float token.
    if (!isFloat) {
        std::uint64_t v = 0;
        bool overflow = false;
        for (char c : digits) {
            std::uint64_t d = static_cast<std::uint64_t>(c - '0');
            // Checks before multiplying that v * 10 + d still fits in 64 bits, so the loop never
            // wraps.
            if (v > (UINT64_MAX - d) / 10) {
                overflow = true;
                break;
            }
            v = v * 10 + d;
        }
        if (!overflow && v <= static_cast<std::uint64_t>(INT64_MAX)) {
            t.kind = Tok::Int;
            t.ival = static_cast<std::int64_t>(v);
            return;
        }
    }
    // from_chars reads the point whatever the locale of the process (the studio runs in the user's)
    t.kind = Tok::Float;
    t.fval = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t.fval);
    (void)end;
    // An out-of-range result with a negative exponent, as in 1e-400, becomes 0. Any other, as in
    // 1e400, reports ConstantOutOfRange at the number's start.
    if (ec == std::errc::result_out_of_range) {
        const auto e = digits.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        if (!tiny)
            throw CompileError{MessageCode::ConstantOutOfRange, {}, static_cast<std::uint32_t>(start)};
        t.fval = 0; // too small for a double: zero, as it always was
    }
}

// Code points below 0x100 are stored as one raw byte rather than as UTF-8, so #233 adds the single
// byte 0xE9. Larger code points are UTF-8 encoded, so #$20AC adds E2 82 AC.
static void appendCodePoint(std::string& s, std::uint32_t cp)
{
    if (cp < 0x100) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads a run of quoted parts and #codes with nothing between them into one string token. For
// example, 'a'#13#10'b' is one string of four characters. The loop stops at the first byte that
// starts neither kind of part.
void Lexer::scanString(Token& t)
{
    const std::size_t n = m_text.size();
    t.kind = Tok::String;
    t.sval.clear();
    for (;;) {
        if (m_pos < n && m_text[m_pos] == '\'') {
            std::size_t open = m_pos;
            ++m_pos;
            for (;;) {
                std::size_t q = m_pos;
                while (q < n && m_text[q] != '\'' && m_text[q] != '\n' && m_text[q] != '\r')
                    ++q;
                t.sval.append(m_text.substr(m_pos, q - m_pos));
                // A quoted part may not cross a line break or the end of the text; either one
                // reports UnterminatedString at the opening quote.
                if (q >= n || m_text[q] != '\'')
                    throw CompileError{MessageCode::UnterminatedString, {}, static_cast<std::uint32_t>(open)};
                // Two quotes in a row stand for one quote inside the string, so 'it''s' reads as
                // it's.
                if (q + 1 < n && m_text[q + 1] == '\'') {
                    t.sval += '\'';
                    m_pos = q + 2;
                    continue;
                }
                m_pos = q + 1;
                break;
            }
        } else if (m_pos < n && m_text[m_pos] == '#') {
            std::size_t start = m_pos;
            ++m_pos;
            std::uint64_t v = 0;
            std::size_t digits = 0;
            if (m_pos < n && m_text[m_pos] == '$') {
                ++m_pos;
                while (m_pos < n && hexValue(static_cast<unsigned char>(m_text[m_pos])) >= 0) {
                    v = v * 16 +
                        static_cast<std::uint64_t>(hexValue(static_cast<unsigned char>(m_text[m_pos])));
                    ++m_pos;
                    // The digit loops stop after a few more digits than any valid code needs, so v
                    // cannot overflow before the range check. A code with no digits, or one above
                    // 0x10FFFF, reports SyntaxError.
                    if (++digits > 8)
                        break;
                }
            } else {
                while (m_pos < n && isDigit(static_cast<unsigned char>(m_text[m_pos]))) {
                    v = v * 10 + static_cast<std::uint64_t>(m_text[m_pos] - '0');
                    ++m_pos;
                    if (++digits > 9)
                        break;
                }
            }
            if (digits == 0 || v > 0x10FFFF)
                throw CompileError{MessageCode::SyntaxError, {}, static_cast<std::uint32_t>(start)};
            appendCodePoint(t.sval, static_cast<std::uint32_t>(v));
        } else {
            break;
        }
    }
}

// Scans one token into t after skipping blanks and comments. The token records the directive state
// in force at its first byte, so a {$B-} affects every token after it. Offset and length are in
// bytes of the text, and only identifiers get a name; all other tokens keep kNoName.
void Lexer::next(Token& t)
{
    skipBlanksAndComments();
    t.shortCircuit = m_shortCircuit;
    t.offset = static_cast<std::uint32_t>(m_pos);
    t.name = kNoName;
    const std::size_t n = m_text.size();
    // At the end of the text an Eof token of length 0 is produced at the text's size, and further
    // calls keep returning it.
    if (m_pos >= n) {
        t.kind = Tok::Eof;
        t.length = 0;
        return;
    }
    unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
    if (isIdentStart(c)) {
        std::size_t start = m_pos;
        while (m_pos < n && isIdentChar(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        t.kind = Tok::Ident;
        t.name = m_names.intern(m_text.substr(start, m_pos - start));
    } else if (isDigit(c) ||
               (c == '$' && m_pos + 1 < n && hexValue(static_cast<unsigned char>(m_text[m_pos + 1])) >= 0)) {
        scanNumber(t);
    } else if (c == '\'' || c == '#') {
        scanString(t);
    } else {
        ++m_pos;
        // d is the byte after c, or '\0' at the end of the text. It is consumed only when it
        // completes a two-byte operator: <>, <=, >=, .. or :=.
        char d = m_pos < n ? m_text[m_pos] : '\0';
        switch (c) {
        case '+':
            t.kind = Tok::Plus;
            break;
        case '-':
            t.kind = Tok::Minus;
            break;
        case '*':
            t.kind = Tok::Star;
            break;
        case '/':
            t.kind = Tok::Slash;
            break;
        case '=':
            t.kind = Tok::Eq;
            break;
        case '<':
            if (d == '>') {
                t.kind = Tok::Ne;
                ++m_pos;
            } else if (d == '=') {
                t.kind = Tok::Le;
                ++m_pos;
            } else {
                t.kind = Tok::Lt;
            }
            break;
        case '>':
            if (d == '=') {
                t.kind = Tok::Ge;
                ++m_pos;
            } else {
                t.kind = Tok::Gt;
            }
            break;
        case '(':
            t.kind = Tok::LParen;
            break;
        case ')':
            t.kind = Tok::RParen;
            break;
        case '[':
            t.kind = Tok::LBracket;
            break;
        case ']':
            t.kind = Tok::RBracket;
            break;
        case '.':
            if (d == '.') {
                t.kind = Tok::DotDot;
                ++m_pos;
            } else {
                t.kind = Tok::Dot;
            }
            break;
        case ',':
            t.kind = Tok::Comma;
            break;
        case ';':
            t.kind = Tok::Semicolon;
            break;
        case ':':
            if (d == '=') {
                t.kind = Tok::Assign;
                ++m_pos;
            } else {
                t.kind = Tok::Colon;
            }
            break;
        case '@':
            t.kind = Tok::At;
            break;
        case '^':
            t.kind = Tok::Caret;
            break;
        // A printable ASCII byte is shown as itself along with its hex code; any other byte is
        // shown by hex only.
        default: {
            char buf[64];
            if (c >= 0x20 && c < 0x7F)
                std::snprintf(buf, sizeof buf, "Illegal character in input file: '%c' ($%02X)", c, c);
            else
                std::snprintf(buf, sizeof buf, "Illegal character in input file: ($%02X)", c);
            throw CompileError{MessageCode::Custom, buf, t.offset};
        }
        }
    }
    // The length covers everything consumed, such as both quotes and any #codes of a string.
    t.length = static_cast<std::uint32_t>(m_pos - t.offset);
}

} // namespace pascal
