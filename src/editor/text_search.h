// Searching and replacing in the script editor's text: plain text or regular expressions (Perl
// syntax, QRegularExpression), in either direction, from the caret or over the whole scope, in the
// selection only, with whole words and letter case as asked. A replacement of a regular expression
// may name its groups ($1 … $99, ${n}, $0 for the whole match; \n, \t and \\ stand for a line
// break, a tab and a backslash).
//
// Replacing runs over every match from the start position to the end of the scope (in the search's
// direction); with a prompt each match is selected and the confirmation answers replace, skip,
// replace the rest or cancel. All replacements of one run are one undo step, and bookmarks and
// other line marks stay on their lines.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

class QsciScintilla;
class QRegularExpressionMatch;

namespace editor {

struct SearchOptions {
    bool backward = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool entireScope = false; // from the start (the end when backward) instead of the caret
    bool selectedOnly = false;
    bool regex = false;
    bool replace = false; // replace every match of the scope after the start position
    bool prompt = false;  // ask before each replacement
};

enum class ReplaceAnswer { Replace, Skip, ReplaceAll, Cancel };

// A match about to be replaced, already selected in the editor.
struct PendingReplace {
    QString found;
    QString replacement;
    int line = 0;  // 0-based
    int index = 0; // character index of the match on its line
};
using ConfirmReplace = std::function<ReplaceAnswer(const PendingReplace&)>;

// A regular expression that does not compile.
class SearchPatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one search, or one replacing run, on the editor. Without replace the next match is
// selected. Returns how many matches were found (0: the text does not occur in the scope).
int searchReplace(QsciScintilla& editor, const QString& search, const QString& replacement,
                  const SearchOptions& options, const ConfirmReplace& confirm = {});

// The replacement text for one match of a regular expression.
QString expandReplacement(const QRegularExpressionMatch& match, const QString& replacement);

} // namespace editor
