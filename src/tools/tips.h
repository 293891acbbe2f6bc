// The tips of the day: the list of tip pages of a language and where the user stopped.
//
// language/TipOfDay/<language>/tips.lst names one page per line, in display order; the language
// name is the current language file's name without folder and extension ("English" with none). A
// language without its own list uses the English folder; with neither, the list holds the single
// entry "Nimic" (a page that shows nothing).
#pragma once

#include <QString>
#include <QStringList>

namespace tools {

struct TipList {
    QString folder;      // the folder the pages are in, with a trailing separator
    QStringList entries; // page file names, never empty

    int count() const { return static_cast<int>(entries.size()); }
    QString page(int index) const;
};

TipList loadTipList(const QString& installDir, const QString& languageName);
// The language name of the current language file.
QString currentLanguageName();

// Moving through the tips: one step forward or back, wrapping at both ends. An index outside the
// list (a damaged stored value) counts as before the first tip.
int nextTip(int index, int count);
int previousTip(int index, int count);
// The index the tips window starts from, given the stored values: −1 (so the first tip comes
// first) the very first time, else the tip shown last.
int startingTip(int storedTipNo, bool firstTime);

} // namespace tools
