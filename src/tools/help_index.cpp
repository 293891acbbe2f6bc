// Keyword lists, topic numbers, the contents tree and the full-text search of the help pages.
#include "tools/help_index.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tools {
namespace {

// 4 MiB; larger files are treated as empty.
constexpr qint64 kMaxFileBytes = 4ll << 20;

QString readFile(const QString& path)
{
    QFile file(path);
    // A file that is too large, missing or unreadable yields an empty string, so callers see an
    // empty list or page instead of an error.
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A page name from a list: inside the folder, or nothing.
QString safePage(const QString& page)
{
    // Only the part before '#' is checked; the anchor may hold anything, and the whole name is
    // returned. For example, "a.html#x" is kept, while "../b.html" and "sub/c.html" become empty.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    if (file.isEmpty() || file.contains(QLatin1String("..")) || file.contains(QLatin1Char('/')) ||
        file.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(file))
        return {};
    return page;
}

// "name = value" lines; ';' starts a comment line.
QList<QPair<QString, QString>> readPairs(const QString& path)
{
    QList<QPair<QString, QString>> out;
    for (const QString& raw : readFile(path).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines with no '=' or with nothing before it. The split is at the first
        // '=', so a page name may itself contain '='.
        if (eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QString page = safePage(line.mid(eq + 1).trimmed());
        if (!page.isEmpty())
            out.append({line.left(eq).trimmed(), page});
    }
    return out;
}

// Rebuilds the text piece by piece: text between matches is copied and each entity is replaced.
// Numeric entities are decimal, or hex after "#x"; one that fails to parse, is 0, or is at least
// 0x110000 is dropped. Unknown named entities stay as written. For example, "&#65;" and "&#x41;"
// give "A", "&#1a;" vanishes, and "&foo;" is kept.
QString decodeEntities(QString text)
{
    static const QRegularExpression entity(QStringLiteral("&(#x?[0-9a-fA-F]+|[a-zA-Z]+);"));
    static const QHash<QString, QString> named = {
        {"amp", "&"},    {"lt", "<"},       {"gt", ">"},     {"quot", "\""}, {"apos", "'"},
        {"nbsp", " "},   {"hellip", "..."}, {"mdash", "-"},  {"ndash", "-"}, {"eacute", "é"},
        {"egrave", "è"}, {"agrave", "à"},   {"ccedil", "ç"}, {"rarr", "->"}, {"copy", "(c)"},
    };
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code =
                name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
            out += ok && code > 0 && code < 0x110000
                       ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                       : QString();
        } else {
            out += named.value(name, m.captured(0));
        }
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace

// Everything is cleared, including the lazy search cache, so the next search or title reads the
// pages of the new folder.
void HelpIndex::load(const QString& folder)
{
    m_folder = QFileInfo(folder).absoluteFilePath();
    m_keywords.clear();
    m_topics.clear();
    m_contents.clear();
    m_searchReady = false;
    m_titles.clear();
    m_wordHits.clear();
    const QDir dir(m_folder);

    // keywords.txt is forced to the front; the rest follow in name order. It is prepended even if
    // absent, which then reads as an empty list. Duplicate keywords are all kept, and lookups take
    // the first.
    QStringList lists = dir.entryList({QStringLiteral("keywords*.txt")}, QDir::Files, QDir::Name);
    lists.removeAll(QStringLiteral("keywords.txt"));
    lists.prepend(QStringLiteral("keywords.txt"));
    for (const QString& list : lists) {
        for (const auto& [keyword, page] : readPairs(dir.filePath(list)))
            m_keywords.append({keyword, page});
    }
    for (const auto& [number, page] : readPairs(dir.filePath(QStringLiteral("topics.txt")))) {
        bool ok = false;
        const int topic = number.toInt(&ok);
        // The first line for a number wins; non-numeric numbers are dropped.
        if (ok && !m_topics.contains(topic))
            m_topics.insert(topic, page);
    }

    // The contents tree: the links of index.html's lists, nested as the lists are.
    const QString index = readFile(dir.filePath(QStringLiteral("index.html")));
    // Each match is either a list open or close tag (groups 1 and 2) or an <li> directly followed
    // by a link (groups 3 and 4, its target and text).
    static const QRegularExpression token(
        QStringLiteral("<(/?)(ul|ol)\\b[^>]*>|<li\\b[^>]*>\\s*<a\\s+[^>]*href=\"([^\"]+)\"[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Starting at -1 gives the outermost list depth 0. For example, <ul><li>A<ul><li>B gives A
    // depth 0 and B depth 1; links outside any list are clamped to 0.
    int depth = -1;
    auto it = token.globalMatch(index);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(2).isEmpty()) {
            depth += m.captured(1).isEmpty() ? 1 : -1;
            continue;
        }
        const QString page = safePage(m.captured(3));
        // Targets with ':', such as web or mail schemes, are left out of the tree, as are pages
        // that safePage rejects.
        if (!page.isEmpty() && !page.contains(QLatin1Char(':')))
            m_contents.append({pageText(m.captured(4)).simplified(), page, std::max(0, depth)});
    }
}

// Splits at the first '#'. For example, "a.html#sec" becomes the file a.html inside the absolute
// folder, with the fragment "sec".
QUrl HelpIndex::pageUrl(const QString& page) const
{
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(file));
    const QString anchor = page.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

QUrl HelpIndex::contentsUrl() const
{
    return pageUrl(QStringLiteral("index.html"));
}

// A topics.txt entry wins. Otherwise the page is topicNNN.html, zero-padded to three digits: 7
// gives topic007.html and 1234 gives topic1234.html. A negative or missing topic falls back to the
// contents.
QUrl HelpIndex::topicUrl(int topic) const
{
    if (m_topics.contains(topic))
        return pageUrl(m_topics.value(topic));
    const QString page = QStringLiteral("topic%1.html").arg(topic, 3, 10, QLatin1Char('0'));
    return topic >= 0 && QFileInfo::exists(QDir(m_folder).filePath(page)) ? pageUrl(page) : contentsUrl();
}

QUrl HelpIndex::keywordUrl(const QString& word) const
{
    const QString wanted = word.trimmed();
    if (!wanted.isEmpty()) {
        // An exact match is preferred over a prefix match; both loops run in file order, so the
        // hand-written list wins ties.
        for (const Keyword& k : m_keywords) {
            if (k.keyword.compare(wanted, Qt::CaseInsensitive) == 0)
                return pageUrl(k.page);
        }
        for (const Keyword& k : m_keywords) {
            if (k.keyword.startsWith(wanted, Qt::CaseInsensitive))
                return pageUrl(k.page);
        }
    }
    return pageUrl(QStringLiteral("keywords.html"));
}

// Duplicates are removed by lower-case form, keeping the first in file order; the stable sort
// keeps file order among keywords that compare equal.
QList<HelpIndex::Keyword> HelpIndex::keywords() const
{
    QList<Keyword> out;
    QSet<QString> seen;
    for (const Keyword& k : m_keywords) {
        if (!seen.contains(k.keyword.toLower())) {
            seen.insert(k.keyword.toLower());
            out.append(k);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Keyword& a, const Keyword& b) {
        return a.keyword.compare(b.keyword, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Runs of letters, digits and '_', lower-cased; anything else separates words. For example,
// "Set_Up 2x!" gives "set_up" and "2x".
QStringList HelpIndex::words(const QString& text)
{
    QStringList out;
    QString current;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            current += c.toLower();
        } else if (!current.isEmpty()) {
            out << current;
            current.clear();
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

// Hidden blocks go first, so script text never becomes visible. Tags become spaces so neighbouring
// words don't merge. Entities are decoded last, so a decoded "<" is not taken for a tag.
QString HelpIndex::pageText(const QString& html)
{
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.remove(hidden);
    text.replace(tag, QStringLiteral(" "));
    return decodeEntities(text);
}

QString HelpIndex::title(const QString& page) const
{
    buildSearchIndex();
    return m_titles.value(page.section(QLatin1Char('#'), 0, 0), page);
}

// Const, but it fills the mutable caches once; the flag is set first, and only load clears it.
// Every .html file in the folder is read, not only those in the contents.
void HelpIndex::buildSearchIndex() const
{
    if (m_searchReady)
        return;
    m_searchReady = true;
    static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const QDir dir(m_folder);
    for (const QString& page : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        const QString html = readFile(dir.filePath(page));
        // A page with no <title> yields an empty string, so its file name is used instead.
        QString pageTitle = decodeEntities(titleTag.match(html).captured(1)).simplified();
        // "Subject - Lumeni Zarerud Help": the subject is the title.
        pageTitle = pageTitle.section(QStringLiteral(" - Lumeni Zarerud Help"), 0, 0);
        m_titles.insert(page, pageTitle.isEmpty() ? page : pageTitle);
        for (const QString& word : words(pageText(html)))
            ++m_wordHits[word][page];
    }
}

// The first word's pages start the set; each later word keeps only the pages that also hold it,
// adding its counts. For example, for "font size", a page with font 3 and size 2 scores 5, while a
// page with only font 4 is dropped. A word found nowhere empties the result.
QList<HelpIndex::Hit> HelpIndex::search(const QString& query) const
{
    buildSearchIndex();
    const QStringList wanted = words(query);
    if (wanted.isEmpty())
        return {};
    QHash<QString, int> scores;
    bool first = true;
    for (const QString& word : wanted) {
        const QHash<QString, int> hits = m_wordHits.value(word);
        if (first) {
            scores = hits;
            first = false;
            continue;
        }
        QHash<QString, int> both;
        for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
            if (hits.contains(it.key()))
                both.insert(it.key(), it.value() + hits.value(it.key()));
        }
        scores = both;
    }
    QList<Hit> out;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it)
        out.append({it.key(), m_titles.value(it.key(), it.key()), it.value()});
    // Highest score first, then by title, ignoring case.
    std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace tools
