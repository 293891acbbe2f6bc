// The preprocessor: conditional text, defines and includes, with a map of where the output came from.
#include "pascal/preprocessor.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

namespace pascal {

// The constructor only stores its arguments: the module name, a row and column, and the partial
// result, which lets a caller still see the output and map built before the failure.
PreprocessError::PreprocessError(const std::string& message, std::string module, int row, int col,
                                 PreprocessResult partial)
    : platform::Error(message), m_module(std::move(module)), m_row(row), m_col(col),
      m_partial(std::move(partial))
{}

namespace {

// Beyond this the output is refused: includes that include each other twice over would otherwise
// grow it without bound.
constexpr std::size_t kMaxOutput = std::size_t(64) << 20;

// Files saved by common Windows editors start with a UTF-8 byte-order mark; it is no part of the
// text, and positions count from after it, as the editor shows the file.
std::string_view withoutByteOrderMark(std::string_view text)
{
    // Text shorter than three bytes, or without the mark, is returned unchanged.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    return text;
}

// Thrown inside the preprocessor with a byte offset into one file's text; run turns it into a row
// and column once, so the throw sites never have to count lines.
struct Failure {
    std::string message;
    int file;
    std::size_t offset;
};

// One instance serves one preprocess call: m_result gathers the output text and its source map
// across the main file and every nested include.
class Preprocessor {
public:
    explicit Preprocessor(const PreprocessOptions& options) : m_options(options)
    {
        // Defines are stored in upper case, and directive arguments are upper-cased before lookup,
        // so {$IFDEF debug} matches a define given as Debug.
        for (const auto& d : options.defines)
            m_defines.insert(platform::toUpperAscii(d));
    }

    PreprocessResult run(std::string_view text)
    {
        text = withoutByteOrderMark(text);
        // The map's file number doubles as an index into m_texts, so every addFile is followed by
        // a push_back in the same order, here and for includes.
        int file = m_result.map.addFile(std::string(), text);
        m_texts.push_back(std::string(text));
        try {
            processFile(file, m_options.mainFileName, 0);
        } catch (const Failure& f) {
            // The failing file's own text is used, so the row and column are counted in that
            // include and not in the output.
            const std::string& text = m_texts[static_cast<std::size_t>(f.file)];
            LineTable lines(text);
            int row = 1, col = 1;
            lines.locate(f.offset, row, col);
            std::string module = m_result.map.fileName(f.file);
            // The result built so far is moved into the error, so the partial output travels with
            // the exception.
            throw PreprocessError(f.message, module, row, col, std::move(m_result));
        }
        return std::move(m_result);
    }

private:
    // One entry per open {$IFDEF}/{$IFNDEF}; parentActive records whether the enclosing level was
    // emitting, so an {$ELSE} can never switch on text inside a skipped outer branch.
    struct Cond {
        bool parentActive;
        bool active;
        bool elseSeen;
    };

    void emit(int file, std::string_view text, std::size_t srcOffset, std::size_t length)
    {
        // Returning early means empty runs are never added to the map.
        if (length == 0)
            return;
        // The size check comes before the map and the text change, so on failure both still end at
        // the previous run.
        if (m_result.text.size() + length > kMaxOutput)
            throw Failure{"Preprocessed text too large", file, srcOffset};
        // The run is recorded at the output's current size before appending, so map offsets are
        // positions in m_result.text.
        m_result.map.addRun(m_result.text.size(), length, file, srcOffset);
        m_result.text.append(text.substr(srcOffset, length));
    }

    // Keeps the line breaks of text that is left out, so rows stay where they were.
    void emitBreaks(int file, std::string_view text, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i) {
            // Each break byte becomes its own one-byte run, so a CRLF pair yields two runs and
            // skipped text keeps exactly the same break bytes.
            if (text[i] == '\n' || text[i] == '\r')
                emit(file, text, i, 1);
        }
    }

    static std::size_t skipString(std::string_view t, std::size_t i)
    {
        // t[i] == '\''; a string ends at the closing quote or, unterminated, at the line end.
        ++i;
        while (i < t.size()) {
            char c = t[i];
            if (c == '\'') {
                // A doubled quote is an escaped quote inside the string, so in 'it''s' the scan
                // steps over '' and stops at the final quote.
                if (i + 1 < t.size() && t[i + 1] == '\'') {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            if (c == '\n' || c == '\r')
                return i;
            ++i;
        }
        return i;
    }

    // Strings and // comments are skipped, so text such as '{$DEFINE X}' inside a string is never
    // taken as a directive; text between directives is flushed in runs starting at runStart.
    void processFile(int file, const std::string& fileName, int depth)
    {
        // The text is kept in m_texts so that views stay valid while nested files are added.
        const std::string& textRef = m_texts[static_cast<std::size_t>(file)];
        std::string_view t = textRef;
        std::vector<Cond> conds;
        auto active = [&] { return conds.empty() || conds.back().active; };
        std::size_t runStart = 0; // start of text not yet emitted (or skipped)
        std::size_t i = 0;
        // Emits [runStart, upTo) when the current branch is active, otherwise only its line
        // breaks, then moves runStart up to upTo.
        auto flush = [&](std::size_t upTo) {
            if (active())
                emit(file, t, runStart, upTo - runStart);
            else
                emitBreaks(file, t, runStart, upTo);
            runStart = upTo;
        };
        while (i < t.size()) {
            char c = t[i];
            if (c == '\'') {
                i = skipString(t, i);
            } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
                while (i < t.size() && t[i] != '\n' && t[i] != '\r')
                    ++i;
            } else if (c == '{' || (c == '(' && i + 1 < t.size() && t[i + 1] == '*')) {
                bool brace = c == '{';
                std::size_t open = i;
                std::size_t bodyStart = i + (brace ? 1 : 2);
                // Comments do not nest: the first closer of the same kind ends them, and a } does
                // not close a (* comment.
                std::size_t close = brace ? t.find('}', bodyStart) : t.find("*)", bodyStart);
                // The $ must come right after the opener, so "{ $DEFINE X}" is an ordinary
                // comment.
                bool directive = bodyStart < t.size() && t[bodyStart] == '$';
                if (close == std::string_view::npos) {
                    if (directive) {
                        flush(open);
                        throw Failure{"Unterminated directive", file, open};
                    }
                    // The rest of the file is left in the current run and is flushed as it stands
                    // at the end.
                    i = t.size(); // an unterminated comment: the compiler reports it
                    continue;
                }
                std::size_t end = close + (brace ? 1 : 2);
                // A handled directive has already been flushed up to open and replaced by its line
                // breaks, so runStart jumps past it; an unhandled one stays in the run and is
                // emitted or skipped with the text around it.
                if (directive &&
                    handleDirective(file, fileName, depth, t, open, bodyStart + 1, close, end, conds, flush))
                    runStart = end;
                i = end;
            } else {
                ++i;
            }
        }
        // The final flush comes before the check, so the output and map include the whole file
        // when the missing {$ENDIF} is reported at the end of the file.
        flush(t.size());
        if (!conds.empty())
            throw Failure{"Missing {$ENDIF}", file, t.size()};
    }

    template <class Flush>
    bool handleDirective(int file, const std::string& fileName, int depth, std::string_view t,
                         std::size_t open, std::size_t nameStart, std::size_t close, std::size_t end,
                         std::vector<Cond>& conds, Flush& flush)
    {
        std::size_t p = nameStart;
        // The name runs over letters, digits and underscores, and the rest up to the closer is the
        // argument: {$ifdef  Debug } gives IFDEF and "Debug".
        while (p < close && (std::isalnum(static_cast<unsigned char>(t[p])) || t[p] == '_'))
            ++p;
        std::string name = platform::toUpperAscii(t.substr(nameStart, p - nameStart));
        std::string_view arg = t.substr(p, close - p);
        auto trim = [](std::string_view s) {
            while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
                s.remove_prefix(1);
            while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
                s.remove_suffix(1);
            return s;
        };
        arg = trim(arg);
        // Read before any push or pop, so a nested {$IFDEF} inside a skipped branch starts
        // inactive whatever its condition.
        bool isActive = conds.empty() || conds.back().active;
        auto firstWord = [&](std::string_view s) {
            std::size_t k = 0;
            while (k < s.size() && static_cast<unsigned char>(s[k]) > ' ')
                ++k;
            // Only the first word counts: {$DEFINE FOO bar} defines FOO.
            return platform::toUpperAscii(s.substr(0, k));
        };

        if (name == "IFDEF" || name == "IFNDEF") {
            flush(open);
            bool defined = m_defines.count(firstWord(arg)) != 0;
            bool cond = name == "IFDEF" ? defined : !defined;
            // Conditionals are handled even in skipped text, which keeps the nesting count right
            // when an {$ENDIF} is reached.
            conds.push_back(Cond{isActive, isActive && cond, false});
        } else if (name == "ELSE") {
            flush(open);
            if (conds.empty() || conds.back().elseSeen)
                throw Failure{"Unexpected {$ELSE}", file, open};
            Cond& c = conds.back();
            c.elseSeen = true;
            // Example: with the parent active and {$IFDEF} true, active is true, and {$ELSE} makes
            // it false; with the parent inactive, both branches stay off.
            c.active = c.parentActive && !c.active;
        } else if (name == "ENDIF") {
            flush(open);
            if (conds.empty())
                throw Failure{"Unexpected {$ENDIF}", file, open};
            conds.pop_back();
        } else if (!isActive) {
            return false; // any other directive inside a skipped branch is skipped with it
        } else if (name == "DEFINE") {
            flush(open);
            m_defines.insert(firstWord(arg));
        } else if (name == "UNDEF") {
            flush(open);
            m_defines.erase(firstWord(arg));
        } else if ((name == "I" || name == "INCLUDE") && !arg.empty() && arg != "+" && arg != "-") {
            flush(open);
            std::string requested(arg);
            // Quotes are removed only when they surround the whole argument: 'my file.inc' becomes
            // my file.inc.
            if (requested.size() >= 2 && requested.front() == '\'' && requested.back() == '\'')
                requested = requested.substr(1, requested.size() - 2);
            // The main file is depth 0, so includes may nest up to maxIncludeDepth levels below
            // it.
            if (depth + 1 > m_options.maxIncludeDepth)
                throw Failure{"Include files nested too deeply: '" + requested + "'", file, open};
            IncludeFile inc;
            // The callback gets the including file's name along with the requested name; no
            // callback at all counts as file not found.
            if (!m_options.include || !m_options.include(fileName, requested, inc))
                throw Failure{"File not found: '" + requested + "'", file, open};
            // This name becomes the module name in the map and in error messages from the included
            // file.
            std::string path = inc.path.empty() ? requested : inc.path;
            emitBreaks(file, t, open, end); // keep rows of the directive line itself
            std::string_view body = withoutByteOrderMark(inc.text);
            int sub = m_result.map.addFile(path, body);
            m_texts.push_back(std::string(body));
            // The nested file has its own condition stack, so each {$IFDEF} must be closed in the
            // file that opened it.
            processFile(sub, path, depth + 1);
            return true;
        } else {
            return false; // a compiler switch: passed on
        }
        // Every directive handled above leaves only its line breaks in the output.
        emitBreaks(file, t, open, end);
        return true;
    }

    const PreprocessOptions& m_options;
    std::set<std::string> m_defines;
    // push_back on a deque keeps references to earlier elements valid, which the textRef held by
    // outer processFile calls needs while includes are added.
    std::deque<std::string> m_texts;
    PreprocessResult m_result;
};

} // namespace

PreprocessResult preprocess(std::string_view text, const PreprocessOptions& options)
{
    // A fresh preprocessor per call keeps {$DEFINE} effects from carrying over between calls.
    Preprocessor p(options);
    return p.run(text);
}

} // namespace pascal
