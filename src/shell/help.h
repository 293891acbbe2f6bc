// The studio's help: HTML pages in the documentation folder, one page per help topic number
// (topicNNN.html, or a section named in topics.txt), a contents page (index.html) and the keyword
// lists (keywords.txt written by hand, keywords-generated.txt from the class metadata and the
// declaration tables) that keyword searches read. The pages themselves are found by the help index
// of the tools (tools/help_index.h); the frame shows them in the help window.
//
// The help file of a language names the folder: a file path whose folder holds those pages (the
// default "%SRCDIR%/documentation/lmbhelp.hlp" names documentation/).
#pragma once

#include "tools/help_index.h"

#include <QString>
#include <QUrl>

namespace shell {

class HelpSystem {
public:
    void setHelpFile(const QString& path);
    QString helpFolder() const { return m_folder; }

    QUrl contentsUrl() const { return m_index.contentsUrl(); }
    // The topic's page, or the contents when the topic has none.
    QUrl topicUrl(int topic) const { return m_index.topicUrl(topic); }
    // The page of the first keyword that equals `word` (without regard to case), else of the
    // first that starts with it, else the keyword index.
    QUrl keywordUrl(const QString& word) const { return m_index.keywordUrl(word); }
    // A document beside the help pages ("VCLHelp" opens VCLHelp.html).
    QUrl documentUrl(const QString& baseName) const;

private:
    QString m_folder;
    tools::HelpIndex m_index;
};

} // namespace shell
