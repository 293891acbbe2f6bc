// The help: topics by number and keywords, the contents tree and the full-text search of the help
// index, the help window, and a link checker over the documentation of the install tree (the
// hand-written pages and the generated ones).
#include "scripted_ui.h"
#include "tools/help_index.h"
#include "tools/help_window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

using namespace lmbtest;
using tools::HelpIndex;

namespace {

// Path of the documentation folder under distDir(), as a QString for HelpIndex and QDir.
QString documentation()
{
    return QString::fromStdString((distDir() / "documentation").string());
}

// Reduces a URL to its file name plus any fragment, so checks don't depend on where the install
// tree lives: a file URL ending in topic227.html#player gives "topic227.html#player".
QString fileOf(const QUrl& url)
{
    QString name = QFileInfo(url.toLocalFile()).fileName();
    if (url.hasFragment())
        name += "#" + url.fragment();
    return name;
}

// A file that cannot be opened reads as an empty string, so it contributes no links or anchors
// instead of stopping the test.
QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietPlatformNotes(); }
    void topicsByNumber_data();
    void topicsByNumber();
    void keywords_data();
    void keywords();
    void listsStayInsideTheFolder();
    void contentsAndSearch();
    void everyLinkLeadsToAPage();
    void everyComponentAndRoutineFamilyHasItsPage();
    void helpWindow();
};

// Known numbers give their own page, topic 430 lands on a section of another page, and unknown or
// negative numbers fall back to index.html.
void TestHelp::topicsByNumber_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::newRow("studio window") << 39 << "topic039.html";
    QTest::newRow("introduction") << 3 << "topic003.html";
    QTest::newRow("picture editor") << 26 << "topic026.html";
    QTest::newRow("export") << 227 << "topic227.html";
    QTest::newRow("mapped to a section") << 430 << "topic227.html#player";
    QTest::newRow("unknown") << 9999 << "index.html";
    QTest::newRow("negative") << -3 << "index.html";
}

void TestHelp::topicsByNumber()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    HelpIndex index;
    index.load(documentation());
    QCOMPARE(fileOf(index.topicUrl(topic)), page);
    // The fallback also has to be a real file in the folder.
    QVERIFY(QFileInfo::exists(index.topicUrl(topic).toLocalFile()));
}

void TestHelp::keywords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("page");
    // The expected answer is the hand-written topic page and not a generated routine page.
    QTest::newRow("hand-written first") << "ShowMessage"
                                        << "topic319.html";
    // Surrounding blanks are trimmed and case is ignored.
    QTest::newRow("case and blanks") << "  embedded FILES "
                                     << "topic405.html";
    // A word that only begins a keyword, like "showmes", still finds it.
    QTest::newRow("start of a keyword") << "showmes"
                                        << "topic319.html";
    QTest::newRow("component class") << "TImgBtn"
                                     << "class_TImgBtn.html";
    QTest::newRow("class without its T") << "Marquee"
                                         << "class_TMarquee.html";
    QTest::newRow("event of a class") << "TTimer.OnTimer"
                                      << "class_TTimer.html#events";
    QTest::newRow("routine") << "FileExec"
                             << "topic319.html";
    QTest::newRow("generated routine") << "GetIniString"
                                       << "routines_system_utilities.html";
    QTest::newRow("constant") << "MB_OK"
                              << "routines_integer_constants.html#constants";
    // A word that matches nothing, or an empty one, leads to the keyword list page.
    QTest::newRow("unknown") << "Zzyzx"
                             << "keywords.html";
    QTest::newRow("empty") << ""
                           << "keywords.html";
}

void TestHelp::keywords()
{
    QFETCH(QString, word);
    QFETCH(QString, page);
    HelpIndex index;
    index.load(documentation());
    QString found = fileOf(index.keywordUrl(word));
    // A constant's family is wherever the tables put it; the section is what matters.
    if (page.endsWith("#constants"))
        QVERIFY2(found.startsWith("routines_") && found.endsWith("#constants"), qPrintable(found));
    else
        QCOMPARE(found, page);
}

// Only "Good" and "More" survive: parent-folder, absolute and subfolder targets, a line without
// '=' and an empty key are all dropped. For the duplicate "Good" the entry from keywords.txt wins
// over keywords-more.txt. Topic 7 points outside and falls back to index.html, and "x" is not a
// number.
void TestHelp::listsStayInsideTheFolder()
{
    TempHome home;
    home.writeFile("doc/keywords.txt", "; comment\nSecret=../../etc/passwd\nAbs=/etc/passwd\nSub=a/b.html\n"
                                       "Good=good.html\nbroken line\n=nokey.html\n");
    home.writeFile("doc/keywords-more.txt", "Good=other.html\nMore=more.html#part\n");
    home.writeFile("doc/topics.txt", "7=../x.html\n8=eight.html#s\nx=nine.html\n");
    HelpIndex index;
    index.load(QString::fromStdString((home.root() / "doc").string()));
    QStringList names;
    for (const HelpIndex::Keyword& k : index.keywords())
        names << k.keyword + "=" + k.page;
    // The order checked is the order in which the lists were read.
    QCOMPARE(names, (QStringList{"Good=good.html", "More=more.html#part"}));
    QCOMPARE(fileOf(index.topicUrl(8)), QString("eight.html#s"));
    QCOMPARE(fileOf(index.topicUrl(7)), QString("index.html"));
    QCOMPARE(fileOf(index.keywordUrl("Secret")), QString("keywords.html"));
}

// The nested list gives "Inner" depth 1 under "First", the "Web" entry with an external link stays
// out of the contents, and "&amp;" is decoded in titles.
void TestHelp::contentsAndSearch()
{
    TempHome home;
    home.writeFile(
        "doc/index.html",
        "<ul><li><a href=\"a.html\">First &amp; one</a><ul><li><a href=\"b.html\">Inner</a></li>"
        "</ul></li><li><a href=\"https://x.org/\">Web</a></li><li><a href=\"c.html\">Last</a></li></ul>");
    home.writeFile("doc/a.html",
                   "<title>Alpha - Lumeni Zarerud Help</title><p>Sound and music; music again.</p>");
    home.writeFile("doc/b.html",
                   "<title>Beta</title><style>music{}</style><p>Music &amp; pictures, caf&eacute;.</p>");
    home.writeFile("doc/c.html", "<title>Gamma</title><p>Pictures only.</p>");
    HelpIndex index;
    index.load(QString::fromStdString((home.root() / "doc").string()));
    QStringList contents;
    for (const HelpIndex::ContentsEntry& e : index.contents())
        contents << QString(e.depth, '-') + e.title + ":" + e.page;
    QCOMPARE(contents, (QStringList{"First & one:a.html", "-Inner:b.html", "Last:c.html"}));

    auto pages = [&](const QString& query) {
        QStringList out;
        for (const HelpIndex::Hit& h : index.search(query))
            out << h.title;
        return out;
    };
    // Alpha mentions music twice and Beta once (the style block is no text, and case is ignored),
    // so Alpha comes first; the title's " - ... Help" suffix is removed.
    QCOMPARE(pages("music"), (QStringList{"Alpha", "Beta"})); // two hits before one; styles are no text
    // Several words must all appear: only Beta has both music and pictures.
    QCOMPARE(pages("MUSIC pictures"), QStringList{"Beta"});
    // The entity "&eacute;" is decoded before matching.
    QCOMPARE(pages("café"), QStringList{"Beta"});
    QVERIFY(pages("nothing").isEmpty());
    // A query made only of blanks and punctuation has no words and finds nothing.
    QVERIFY(pages(" ,. ").isEmpty());

    // On the real pages, the tour is found by the words it explains.
    HelpIndex real;
    real.load(documentation());
    bool tour = false;
    for (const HelpIndex::Hit& h : real.search("draw script run export"))
        tour = tour || h.page == "getting_started.html";
    QVERIFY(tour);
}

// First gathers every id or name attribute per page, then checks each href and each target in the
// keyword and topic lists against the files and those anchors.
void TestHelp::everyLinkLeadsToAPage()
{
    const QDir dir(documentation());
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    static const QRegularExpression anchor(QStringLiteral("(?:id|name)=\"([^\"]+)\""));
    QHash<QString, QSet<QString>> anchors;
    const QStringList pages = dir.entryList({"*.html"}, QDir::Files);
    // More than 60 pages shows the folder was found and filled, so an empty folder cannot pass
    // with no links to check.
    QVERIFY(pages.size() > 60);
    for (const QString& page : pages) {
        auto it = anchor.globalMatch(read(dir.filePath(page)));
        while (it.hasNext())
            anchors[page].insert(it.next().captured(1));
    }
    auto check = [&](const QString& from, const QString& link) -> QString {
        // Any link with a colon, such as http: or mailto:, is left out.
        if (link.contains(':'))
            return {}; // web and mail addresses
        // A fragment-only link stays on its own page: "#events" from class_TTimer.html checks
        // class_TTimer.html for the anchor "events".
        const QString file = link.section('#', 0, 0).isEmpty() ? from : link.section('#', 0, 0);
        const QString fragment = link.section('#', 1);
        if (!QFileInfo::exists(dir.filePath(file)))
            return from + " links to a missing " + link;
        // Sections are checked only in HTML targets.
        if (!fragment.isEmpty() && file.endsWith(".html") && !anchors.value(file).contains(fragment))
            return from + " links to a missing section " + link;
        return {};
    };
    QStringList broken;
    for (const QString& page : pages) {
        auto it = href.globalMatch(read(dir.filePath(page)));
        while (it.hasNext()) {
            const QString problem = check(page, it.next().captured(1));
            if (!problem.isEmpty())
                broken << problem;
        }
    }
    // Each list line is "key=target"; lines starting with ';' are comments, and everything after
    // the first '=' is the target.
    for (const QString& list : dir.entryList({"keywords*.txt", "topics.txt"}, QDir::Files)) {
        for (const QString& line : read(dir.filePath(list)).split('\n')) {
            const QString target = line.section('=', 1).trimmed();
            if (!line.startsWith(';') && !target.isEmpty()) {
                const QString problem = check(list, target);
                if (!problem.isEmpty())
                    broken << problem;
            }
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

void TestHelp::everyComponentAndRoutineFamilyHasItsPage()
{
    const QDir dir(documentation());
    for (const char* page :
         {"class_TButton.html", "class_TForm.html", "class_TPicShow.html", "routines_music_routines.html"})
        QVERIFY2(QFileInfo::exists(dir.filePath(page)), page);
    // A class page names its properties with their initial values, and its events.
    const QString button = read(dir.filePath("class_TButton.html"));
    QVERIFY(button.contains("<code>Caption</code>"));
    QVERIFY(button.contains("<code>OnClick</code>"));
    QVERIFY(button.contains("<td><code>TCursor</code></td><td>crDefault</td>"));
    // One row of the Anchors property: its initial value, then the values it can take.
    QVERIFY(button.contains("<td>[akLeft, akTop]</td><td>akLeft, akTop, akRight, akBottom</td>"));
    // Every hand-written or generated page can be reached from the contents page by links.
    QSet<QString> reached{"index.html"};
    QStringList queue{"index.html"};
    // The capture stops at '#' or ':', so "page.html#x" gives "page.html", a web link gives only
    // its scheme (not an .html name, so skipped), and a fragment-only link does not match at all.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)[^\"]*\""));
    while (!queue.isEmpty()) {
        auto it = href.globalMatch(read(dir.filePath(queue.takeFirst())));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target.endsWith(".html") && !reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    QStringList unreached;
    for (const QString& page : dir.entryList({"*.html"}, QDir::Files)) {
        if (!reached.contains(page))
            unreached << page;
    }
    QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(' ')));
}

void TestHelp::helpWindow()
{
    ScriptedUi ui;
    tools::HelpWindow help(ui);
    help.setFolder(documentation());
    // At least 5 top-level contents entries and over 500 index keywords show that setFolder loaded
    // the real documentation.
    QVERIFY(help.contentsTree()->topLevelItemCount() >= 5);
    QVERIFY(help.indexList()->count() > 500);

    help.showTopic(39);
    QVERIFY(help.isVisible());
    QCOMPARE(fileOf(help.currentUrl()), QString("topic039.html"));
    // The window title is the page's own title.
    QCOMPARE(help.windowTitle(), QString("The studio window - Lumeni Zarerud Help"));

    help.showKeyword("tim");
    // Asking for a keyword switches to the second tab, the index, and selects the first keyword
    // starting with the word.
    QCOMPARE(help.tabs()->currentIndex(), 1);
    QVERIFY(help.indexList()->currentItem()->text().startsWith("tim", Qt::CaseInsensitive));
    // Filtering hides the entries that do not start with the word, and the first keyword is one of
    // them.
    QVERIFY(help.indexList()->item(0)->isHidden());

    // Enter in the index field opens the keyword selected.
    help.indexField()->setText("TTrackBar");
    // The filter is applied so that TTrackBar is the selected keyword when Return is pressed.
    help.filterIndex("TTrackBar");
    QTest::keyClick(help.indexField(), Qt::Key_Return);
    QCOMPARE(fileOf(help.currentUrl()), QString("class_TTrackBar.html"));

    help.search("single executable");
    QVERIFY(help.searchResults()->count() > 0);
    // Activating the first hit opens a page whose text contains the words.
    emit help.searchResults()->itemActivated(help.searchResults()->item(0));
    QVERIFY(read(help.currentUrl().toLocalFile()).contains("single executable", Qt::CaseInsensitive));

    // Links between pages stay in the window; the web goes to the desktop.
    emit help.browser()->anchorClicked(QUrl("topic010.html"));
    QCOMPARE(fileOf(help.currentUrl()), QString("topic010.html"));
    QVERIFY(ui.urls.isEmpty());
    // The web link goes to openUrl; openInBrowser then hands the current page over too, which
    // makes two URLs, the second being the current one.
    emit help.browser()->anchorClicked(QUrl("https://lumeni-zarerud.example.org/"));
    help.openInBrowser();
    QCOMPARE(ui.urls.size(), 2);
    QCOMPARE(ui.urls[1], help.currentUrl());

    help.showContents();
    QCOMPARE(fileOf(help.currentUrl()), QString("index.html"));
    // The first contents entry opens the getting-started tour.
    emit help.contentsTree()->itemActivated(help.contentsTree()->topLevelItem(0), 0);
    QCOMPARE(fileOf(help.currentUrl()), QString("getting_started.html"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
