// Search settings in the settings store; histories are stored one entry a line, CR LF between.
#include "editor/search_settings.h"

#include "platform/settings.h"

namespace editor {
namespace {

namespace st = platform::settings::search;

QStringList historyOf(const std::string& text)
{
    // The text is split on CR LF and empty parts are dropped. Stray LF characters are removed, and
    // entries left empty by that are dropped too. Only the first ten are kept. "a\r\n\nb\r\n"
    // gives "a", "\nb" and then "a", "b".
    QStringList list = QString::fromStdString(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString& s : list)
        s.remove(QLatin1Char('\n'));
    list.removeAll(QString());
    return list.mid(0, SearchSettings::kHistorySize);
}

std::string joined(const QStringList& history)
{
    // The list is cut to ten entries before joining, and no separator follows the last entry.
    return history.mid(0, SearchSettings::kHistorySize).join(QStringLiteral("\r\n")).toStdString();
}

} // namespace

SearchSettings SearchSettings::read()
{
    // Each option and text is read separately from the search group of the settings store;
    // histories pass through historyOf for cleaning.
    SearchSettings s;
    s.regex = st::Regex.read();
    s.wholeWords = st::WholeWords.read();
    s.textAtCaret = st::TextAtCaret.read();
    s.selectionOnly = st::SelectionOnly.read();
    s.fromCaret = st::FromCaret.read();
    s.caseSensitive = st::CaseSensitive.read();
    s.backwards = st::Backwards.read();
    s.searchText = QString::fromStdString(st::SearchText.read());
    s.searchHistory = historyOf(st::SearchTextHistory.read());
    s.replaceText = QString::fromStdString(st::ReplaceText.read());
    s.replaceHistory = historyOf(st::ReplaceTextHistory.read());
    return s;
}

void SearchSettings::write() const
{
    st::Regex.write(regex);
    st::WholeWords.write(wholeWords);
    st::TextAtCaret.write(textAtCaret);
    st::SelectionOnly.write(selectionOnly);
    st::FromCaret.write(fromCaret);
    st::CaseSensitive.write(caseSensitive);
    st::Backwards.write(backwards);
    st::SearchText.write(searchText.toStdString());
    st::SearchTextHistory.write(joined(searchHistory));
    st::ReplaceText.write(replaceText.toStdString());
    st::ReplaceTextHistory.write(joined(replaceHistory));
}

void SearchSettings::remember(QStringList& history, const QString& text)
{
    // An empty text never enters a history.
    if (text.isEmpty())
        return;
    // Equal entries (case-sensitive) are removed before the text goes on top, so [b, a, c] with a
    // becomes [a, b, c]. The oldest entries past ten fall off the end.
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > kHistorySize)
        history.removeLast();
}

} // namespace editor
