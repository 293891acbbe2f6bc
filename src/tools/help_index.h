// The help pages of the documentation folder as the help window finds them: by topic number, by
// keyword and by the words they contain, plus the contents tree.
//
// The folder holds HTML pages, the contents page index.html (its nested lists of links are the
// contents tree), the keyword lists keywords*.txt ("keyword = page" lines; keywords.txt is written
// by hand and read first, the others are generated at build time) and topics.txt ("number = page",
// for topics that have no topicNNN.html page of their own). Pages named in lists stay inside the
// folder: a name with "..", a separator or an absolute path is ignored.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tools {

class HelpIndex {
public:
    struct Keyword {
        QString keyword;
        QString page; // file name inside the folder, may end with #anchor
    };
    struct ContentsEntry {
        QString title;
        QString page;
        int depth = 0; // 0 for the top level
    };
    struct Hit {
        QString page;
        QString title;
        int score = 0; // how often the words occur
    };

    // Reads the keyword lists, the topic map and the contents; the page texts for the search are
    // read on the first search.
    void load(const QString& folder);
    QString folder() const { return m_folder; }

    QUrl contentsUrl() const;
    // The topic's page (topics.txt, then topicNNN.html), or the contents when it has none.
    QUrl topicUrl(int topic) const;
    // The page of the first keyword equal to `word` (without regard to case), else of the first
    // that starts with it, else the keyword index page.
    QUrl keywordUrl(const QString& word) const;
    QUrl pageUrl(const QString& page) const;

    // Every keyword, sorted without regard to case (the first page of a keyword kept).
    QList<Keyword> keywords() const;
    QList<ContentsEntry> contents() const { return m_contents; }
    // The pages that hold every word of the query, most hits first, then by title.
    QList<Hit> search(const QString& query) const;
    // The title of a page (its <title>), or its file name.
    QString title(const QString& page) const;

    // The words of a text as the search compares them: lower case letters and digits.
    static QStringList words(const QString& text);
    // The visible text of an HTML page: tags, scripts and styles dropped, entities decoded.
    static QString pageText(const QString& html);

private:
    void buildSearchIndex() const;

    QString m_folder;
    QList<Keyword> m_keywords; // in file order: hand-written first
    QHash<int, QString> m_topics;
    QList<ContentsEntry> m_contents;
    mutable bool m_searchReady = false;
    mutable QHash<QString, QString> m_titles;               // page -> title
    mutable QHash<QString, QHash<QString, int>> m_wordHits; // word -> page -> count
};

} // namespace tools
