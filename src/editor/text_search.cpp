// Matches are found in the editor's text as one string and turned into Scintilla's byte positions
// in a single pass, so a run over many matches stays linear in the size of the text.
#include "editor/text_search.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <optional>
#include <vector>

namespace editor {
namespace {

bool isWordChar(QChar c)
{
    // Unicode letters and digits count as word characters, and so does the underscore.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// UTF-8 length of a run of UTF-16 text.
long utf8Length(QStringView s)
{
    // Each UTF-16 unit below 0x80 takes 1 byte and each below 0x800 takes 2. A valid surrogate
    // pair takes 4 and consumes both units. Anything else takes 3, a lone surrogate included. "a",
    // "é", "€" and an emoji give 1 + 2 + 3 + 4 = 10.
    long n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            n += 1;
        } else if (u < 0x800) {
            n += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
                   QChar::isLowSurrogate(s[i + 1].unicode())) {
            n += 4;
            ++i;
        } else {
            n += 3;
        }
    }
    return n;
}

// start and length count UTF-16 units of the editor text. The byte fields are Scintilla positions
// in the text as it was before any replacement.
struct Hit {
    int start = 0, length = 0; // in the text
    long byteStart = 0, byteLength = 0;
    QString found;
    QString replacement;
};

// The offset of each line's first character.
std::vector<int> lineStarts(const QString& text)
{
    // "ab\ncd" gives {0, 3}. A final newline adds a start for the empty last line.
    std::vector<int> starts{0};
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            starts.push_back(i + 1);
    }
    return starts;
}

int offsetOf(const std::vector<int>& starts, int line, int index, int length)
{
    // A negative line maps to 0 and a line past the last maps to the text length. Other positions
    // are the line start plus the index, capped at the length.
    if (line < 0)
        return 0;
    if (static_cast<std::size_t>(line) >= starts.size())
        return length;
    return std::min(length, starts[static_cast<std::size_t>(line)] + index);
}

} // namespace

QString expandReplacement(const QRegularExpressionMatch& match, const QString& replacement)
{
    QString out;
    const int n = static_cast<int>(replacement.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar next = replacement.at(i + 1);
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\') || next == QLatin1Char('$')) {
                out += next;
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('$') && i + 1 < n) {
            const QChar next = replacement.at(i + 1);
            if (next == QLatin1Char('$')) {
                out += QLatin1Char('$');
                ++i;
                continue;
            }
            int j = i + 1;
            const bool braced = next == QLatin1Char('{');
            if (braced)
                ++j;
            int group = -1, digits = 0;
            while (j < n && replacement.at(j).isDigit() && digits < 2) {
                group = (group < 0 ? 0 : group * 10) + replacement.at(j).digitValue();
                ++j;
                ++digits;
            }
            // Two digits only when that group exists ($10 is group 1 and a "0" otherwise).
            if (!braced && digits == 2 && group > match.lastCapturedIndex()) {
                // With groups up to 3 captured, "$12" becomes group 1 followed by a literal "2": j
                // steps back, so the loop copies the second digit.
                group /= 10;
                --j;
            }
            // The braced form needs its closing brace right after the digits; without it the `$`
            // is copied literally.
            if (group >= 0 && (!braced || (j < n && replacement.at(j) == QLatin1Char('}')))) {
                out += match.captured(group);
                i = braced ? j : j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int searchReplace(QsciScintilla& editor, const QString& search, const QString& replacement,
                  const SearchOptions& options, const ConfirmReplace& confirm)
{
    // An empty search text returns 0 and leaves the selection untouched.
    if (search.isEmpty())
        return 0;
    // With MultilineOption, ^ and $ match at every line's start and end, not only the text's.
    QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption;
    if (!options.caseSensitive)
        po |= QRegularExpression::CaseInsensitiveOption;
    // A plain search is escaped, so its characters match literally. An invalid pattern throws
    // SearchPatternError carrying Qt's message.
    const QRegularExpression re(options.regex ? search : QRegularExpression::escape(search), po);
    if (!re.isValid())
        throw SearchPatternError(re.errorString().toStdString());

    const QString text = editor.text();
    const int length = static_cast<int>(text.size());
    const std::vector<int> starts = lineStarts(text);

    int scopeStart = 0, scopeEnd = length;
    int l1 = -1, i1 = -1, l2 = -1, i2 = -1;
    editor.getSelection(&l1, &i1, &l2, &i2);
    // A selection counts only when it has a non-negative start line and is not empty.
    const bool hasSelection = l1 >= 0 && (l1 != l2 || i1 != i2);
    if (options.selectedOnly && hasSelection) {
        scopeStart = offsetOf(starts, l1, i1, length);
        scopeEnd = offsetOf(starts, l2, i2, length);
    }
    int startPos = 0;
    // For the whole scope or the selection alone, a forward search starts at the scope's start and
    // a backward one at its end. Otherwise an existing selection is passed over: forward from its
    // end, backward from its start. With no selection the search starts at the caret. The result
    // is then kept inside the scope.
    if (options.entireScope || (options.selectedOnly && hasSelection)) {
        startPos = options.backward ? scopeEnd : scopeStart;
    } else if (hasSelection) {
        startPos = options.backward ? offsetOf(starts, l1, i1, length) : offsetOf(starts, l2, i2, length);
    } else {
        int line = 0, index = 0;
        editor.getCursorPosition(&line, &index);
        startPos = offsetOf(starts, line, index, length);
    }
    startPos = std::clamp(startPos, scopeStart, scopeEnd);

    // Every match of the scope on the search's side of the start, in text order.
    std::vector<Hit> hits;
    // A backward search collects the matches from the scope's start up to the start position and
    // uses the last one. A forward search runs from the start position to the scope's end.
    const int from = options.backward ? scopeStart : startPos;
    const int to = options.backward ? startPos : scopeEnd;
    QRegularExpressionMatchIterator it = re.globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int s = static_cast<int>(m.capturedStart());
        const int e = static_cast<int>(m.capturedEnd());
        // globalMatch runs on past `to`, so the first match that reaches beyond it ends the
        // collection.
        if (s >= to || e > to)
            break;
        if (e == s)
            continue; // an empty match replaces nothing and selects nothing
        // A match touching a word character on either side is rejected, so "cat" inside "concat"
        // never counts.
        if (options.wholeWords &&
            ((s > 0 && isWordChar(text.at(s - 1))) || (e < length && isWordChar(text.at(e)))))
            continue;
        Hit h;
        h.start = s;
        h.length = e - s;
        if (options.replace)
            h.replacement = options.regex ? expandReplacement(m, replacement) : replacement;
        hits.push_back(std::move(h));
        // Only a forward search stops at the first match. Backward searches and replacements
        // collect them all.
        if (!options.replace && !options.backward)
            break; // the next match is all a search needs
    }
    if (hits.empty())
        return 0;
    long bytes = 0;
    int at = 0;
    // Each hit adds the UTF-8 length of the text from the previous hit's start to its own start.
    // For "éxéx" searching "x", hit 1 gets 2 bytes, then "xé" adds 3, so hit 2 gets 5.
    for (Hit& h : hits) {
        bytes += utf8Length(QStringView(text).mid(at, h.start - at));
        h.byteStart = bytes;
        h.byteLength = utf8Length(QStringView(text).mid(h.start, h.length));
        h.found = text.mid(h.start, h.length);
        at = h.start;
    }

    // A read-only editor is only searched. Backward, the anchor goes at the match's end so that
    // the caret sits at its start. One match is reported.
    if (!options.replace || editor.isReadOnly()) {
        const Hit& h = options.backward ? hits.back() : hits.front();
        if (options.backward)
            editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, h.byteStart + h.byteLength, h.byteStart);
        else
            editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, h.byteStart, h.byteStart + h.byteLength);
        return 1;
    }

    // found counts every match reached, including skipped and unchanged ones and the one answered
    // with Cancel.
    int found = 0;
    bool ask = options.prompt && confirm;
    // Forward, replacing a 1-byte "a" with the 4-byte "éé" makes shift 3, so a later hit at byte 5
    // is replaced at byte 8. Backward needs no shift because it works from the end, and earlier
    // bytes never move.
    long shift = 0; // bytes added by the replacements before the current match (text order)
    // A run without questions tells of its changes once at the end: Scintilla's notice of each change
    // costs a walk over the text before it (for accessibility), which many matches make quadratic.
    const long eventMask = editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    // The signal blocker stops Qt's signals and a mask of 0 stops Scintilla's modification
    // notices. Both are undone after the loop.
    std::optional<QSignalBlocker> quiet;
    auto goQuiet = [&] {
        quiet.emplace(&editor);
        editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    };
    // Without questions the run is quiet from the start; the answer ReplaceAll makes it quiet from
    // that point on.
    if (!ask)
        goQuiet();
    bool changed = false;
    long lastEnd = 0;
    // All replacements form one undo action, so a single undo restores the text as it was before
    // the run.
    editor.beginUndoAction();
    const int count = static_cast<int>(hits.size());
    for (int k = 0; k < count; ++k) {
        const Hit& h = hits[static_cast<std::size_t>(options.backward ? count - 1 - k : k)];
        ++found;
        const long start = h.byteStart + (options.backward ? 0 : shift);
        if (h.found == h.replacement)
            continue; // nothing would change: never asked
        if (ask) {
            // The match is selected so the user sees it while asked, and its line and index go
            // with the question. Cancel keeps the replacements already made; Skip leaves this
            // match as it is.
            editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, start, start + h.byteLength);
            PendingReplace p{h.found, h.replacement, 0, 0};
            editor.lineIndexFromPosition(static_cast<int>(start), &p.line, &p.index);
            const ReplaceAnswer answer = confirm(p);
            if (answer == ReplaceAnswer::Cancel)
                break;
            if (answer == ReplaceAnswer::Skip)
                continue;
            if (answer == ReplaceAnswer::ReplaceAll) {
                ask = false;
                goQuiet();
            }
        }
        const QByteArray utf8 = h.replacement.toUtf8();
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, start);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, start + h.byteLength);
        // REPLACETARGET is given the explicit byte length, so the replacement's UTF-8 is taken
        // exactly as measured.
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                             utf8.constData());
        // While questions are asked, the caret moves past each replacement so that the next
        // question starts from visible text.
        if (ask)
            editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, start + static_cast<long>(utf8.size()));
        lastEnd = start + static_cast<long>(utf8.size());
        shift += static_cast<long>(utf8.size()) - h.byteLength;
        changed = true;
    }
    editor.endUndoAction();
    if (changed)
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, lastEnd); // after the last replacement
    // The saved mask is restored first. textChanged and the accessibility TextUpdated event are
    // then sent once, and only when something was replaced.
    if (quiet) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
        quiet.reset();
        if (changed) {
            emit editor.textChanged();
            QAccessibleEvent updated(&editor, QAccessible::TextUpdated);
            QAccessible::updateAccessibility(&updated);
        }
    }
    return found;
}

} // namespace editor
