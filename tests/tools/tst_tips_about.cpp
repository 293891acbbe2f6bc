// The tip of the day window and its list, the tips shipped in each language, and the About box.
#include "platform/lang.h"
#include "platform/path_macros.h"
#include "platform/settings.h"
#include "scripted_ui.h"
#include "tools/about_form.h"
#include "tools/tip_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>

using namespace lmbtest;
namespace general = platform::settings::general;

namespace {

// An install folder with `count` English tips, named tip1.html …
QString installWithTips(const TempHome& home, int count)
{
    // Each page name is added with a CRLF ending, so tips.lst lists tip1.html to tipN.html in
    // order. With count 12 the window counts "of 12".
    std::string list;
    for (int i = 1; i <= count; ++i) {
        const std::string name = "tip" + std::to_string(i) + ".html";
        home.writeFile("install/language/TipOfDay/English/" + name,
                       "<p>Tip number " + std::to_string(i) + "</p>");
        list += name + "\r\n";
    }
    // The list is written after the pages it names. Each test's TempHome starts without a language
    // folder, so only these tips exist.
    home.writeFile("install/language/TipOfDay/English/tips.lst", list);
    // Returns the install folder, the parent of language/. TTip and loadTipList both take this
    // folder.
    return QString::fromStdString((home.root() / "install").string());
}

} // namespace

class TestTipsAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        quietPlatformNotes();
        // An empty language file makes English current for every test. languageFallbacks changes
        // it and sets it back to empty before it ends.
        platform::setCurrentLanguageFile({});
    }
    void openingShowsTheNextTip_data();
    void openingShowsTheNextTip();
    void navigationAndSettings();
    void languageFallbacks();
    void shippedTips();
    void aboutCredits();
    void aboutBox();
};

// Each row stores a tip number and a FirstTime flag, then expects a counter label. With FirstTime
// true the stored number is taken as zero-based and advanced: 4 gives "Tip 6 of 12", and 11 wraps
// to tip 1. Stored values outside 0..11 show tip 1. With FirstTime false and 0 stored, tip 1 is
// shown rather than tip 2.
void TestTipsAbout::openingShowsTheNextTip_data()
{
    QTest::addColumn<int>("tipNo");
    QTest::addColumn<bool>("firstTime");
    QTest::addColumn<QString>("label");
    QTest::newRow("very first time") << 0 << false << "Tip 1 of 12";
    QTest::newRow("after the first tip") << 0 << true << "Tip 2 of 12";
    QTest::newRow("after the last tip") << 11 << true << "Tip 1 of 12";
    QTest::newRow("in the middle") << 4 << true << "Tip 6 of 12";
    QTest::newRow("stored past the end") << 40 << true << "Tip 1 of 12";
    QTest::newRow("stored below zero") << -9 << true << "Tip 1 of 12";
}

void TestTipsAbout::openingShowsTheNextTip()
{
    QFETCH(int, tipNo);
    QFETCH(bool, firstTime);
    QFETCH(QString, label);
    TempHome home;
    const QString install = installWithTips(home, 12);
    // Both settings are written before the window is built and shown, because the expected label
    // depends on them.
    general::TipNo.write(tipNo);
    general::FirstTime.write(firstTime);
    tools::TTip tip(install);
    tip.show();
    QCOMPARE(tip.counter()->text(), label);
    // Takes the second word of the label, for example 6 from "Tip 6 of 12". The page text is then
    // checked against "Tip number 6", which installWithTips wrote into tip6.html.
    const int shown = label.section(' ', 1, 1).toInt();
    QVERIFY(tip.browser()->toPlainText().contains(QString("Tip number %1").arg(shown)));
}

void TestTipsAbout::navigationAndSettings()
{
    TempHome home;
    tools::TTip tip(installWithTips(home, 3));
    tip.show(); // 1 of 3
    // Going back from the first tip wraps to the last. Going forward from the last wraps to the
    // first.
    tip.previous();
    QCOMPARE(tip.counter()->text(), QString("Tip 3 of 3"));
    tip.next();
    QCOMPARE(tip.counter()->text(), QString("Tip 1 of 3"));
    tip.activateWindow();
    // Key clicks reach the window only once it is active, so the test waits for that before the
    // focus check.
    QVERIFY(QTest::qWaitForWindowActive(&tip));
    // The page has the focus; the keys still move between tips (a button's shortcut clicks it a little
    // later, as the button is seen pressed).
    QCOMPARE(QApplication::focusWidget(), tip.browser());
    // Ctrl+Up moves on from index 0 to 1 and Ctrl+Down moves back. QTRY waits because the shortcut
    // fires after the click returns.
    QTest::keyClick(tip.windowHandle(), Qt::Key_Up, Qt::ControlModifier);
    QTRY_COMPARE(tip.index(), 1);
    QTest::keyClick(tip.windowHandle(), Qt::Key_Down, Qt::ControlModifier);
    QTRY_COMPARE(tip.index(), 0);
    // Leaves the window on index 1, which accept below stores as TipNo.
    tip.next();

    QVERIFY(tip.showOnStartup()->isChecked());
    tip.showOnStartup()->setChecked(false);
    QCOMPARE(general::ShowTips.read(), false); // written at once
    // Unchecking writes only ShowTips. FirstTime stays false until accept, which stores true
    // together with the current index.
    QCOMPARE(general::FirstTime.read(), false);
    tip.accept();
    QCOMPARE(general::FirstTime.read(), true);
    QCOMPARE(general::TipNo.read(), 1);
}

void TestTipsAbout::languageFallbacks()
{
    TempHome home;
    const QString install = installWithTips(home, 2);
    // A language without its own tips shows the English ones.
    platform::setCurrentLanguageFile(
        home.writeFile("install/language/Deutsch.lng", "[General]\nName=Deutsch\n"));
    QCOMPARE(tools::currentLanguageName(), QString("Deutsch"));
    // There is no TipOfDay/Deutsch folder yet, so the list comes from the English folder with its
    // 2 entries.
    tools::TipList list = tools::loadTipList(install, "Deutsch");
    QCOMPARE(list.count(), 2);
    QVERIFY(list.folder.endsWith("TipOfDay/English/"));
    // Its own list wins; an entry cannot reach outside the folder.
    home.writeFile("install/language/TipOfDay/Deutsch/tips.lst", "eins.html\n\n../../../etc/passwd\n");
    list = tools::loadTipList(install, "Deutsch");
    // The blank line in tips.lst is dropped. The entry with ../ is kept in the list, but its page
    // path comes back empty.
    QCOMPARE(list.entries, (QStringList{"eins.html", "../../../etc/passwd"}));
    QVERIFY(list.page(1).isEmpty());
    platform::setCurrentLanguageFile({});

    // No list at all: one empty tip.
    TempHome empty;
    general::FirstTime.write(false);
    // This install has no language folder at all.
    tools::TTip tip(QString::fromStdString(empty.root().string()));
    tip.show();
    // The placeholder entry "Nimic" is the only one, so the counter reads 1 of 1, and next stays
    // on it.
    QCOMPARE(tip.list().entries, QStringList{"Nimic"});
    QCOMPARE(tip.counter()->text(), QString("Tip 1 of 1"));
    tip.next();
    QCOMPARE(tip.counter()->text(), QString("Tip 1 of 1"));
}

void TestTipsAbout::shippedTips()
{
    // Reads the tips kept in the source tree. French must have as many tips as English, and every
    // page of both must open and contain an <h2> heading.
    const QString install = QString::fromStdString(sourceDir().string());
    const tools::TipList english = tools::loadTipList(install, "English");
    const tools::TipList french = tools::loadTipList(install, "French");
    QVERIFY(english.count() >= 12);
    QCOMPARE(french.count(), english.count());
    QVERIFY(french.folder.endsWith("TipOfDay/French/"));
    for (const tools::TipList* list : {&english, &french}) {
        for (int i = 0; i < list->count(); ++i) {
            QFile page(list->page(i));
            // On failure, the message names the page path that did not open.
            QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(list->page(i)));
            QVERIFY(page.readAll().contains("<h2>"));
        }
    }
}

void TestTipsAbout::aboutCredits()
{
    TempHome home;
    // A.lng has a full General section. B.lng has none, so its name, author and mail come out
    // empty.
    const auto a = home.writeFile("l/A.lng", "[General]\nName=Alpha\nAuthor=Ann\nE-mail=ann@example.org\n");
    const auto b = home.writeFile("l/B.lng", "[Other]\n");
    // The base lines are kept as given, followed by a blank line and the "&bTranslations :"
    // heading. Each language file then adds three lines: "Name - Author", "E-mail : …", and a
    // blank line. For B this gives " - " and "E-mail : ".
    const QStringList credits = tools::aboutCredits({"&bUs", "line"}, {a, b});
    QCOMPARE(credits, (QStringList{"&bUs", "line", "", "&bTranslations :", "Alpha - Ann",
                                   "E-mail : ann@example.org", "", " - ", "E-mail : ", ""}));
    // Only a leading &b is stripped, so "plain &b" stays unchanged.
    QCOMPARE(tools::plainCredits({"&bBold", "plain &b"}), (QStringList{"Bold", "plain &b"}));
}

void TestTipsAbout::aboutBox()
{
    TempHome home;
    home.writeFile("install/language/French.lng",
                   "[General]\nName=Français\nAuthor=Équipe\nE-mail=fr@example.org\n");
    const QString install = QString::fromStdString((home.root() / "install").string());
    ScriptedUi ui;
    tools::TAboutForm about(ui, install);
    QCOMPARE(about.versionLabel()->text(), QString("Version 2.0"));
    QVERIFY(about.credits().endsWith(QString()));
    QVERIFY(about.credits().contains(QString::fromUtf8("Français - Équipe")));
    // The credits open with the base lines, and the translation lines from French.lng follow them.
    QCOMPARE(about.credits().first(), tools::baseCredits().first());

    about.show();
    // Showing the box starts scrolling at interval 40.
    QVERIFY(about.scrolling());
    QCOMPARE(about.scrollInterval(), 40);
    // In the speed menu, action 0 is Pause, 1 is Very Fast and 4 is Slow. The action just chosen
    // is shown checked.
    about.speedMenu()->actions()[1]->trigger(); // Very Fast
    QCOMPARE(about.scrollInterval(), 5);
    QVERIFY(about.speedMenu()->actions()[1]->isChecked());
    about.speedMenu()->actions()[0]->trigger(); // Pause
    QVERIFY(!about.scrolling());
    about.speedMenu()->actions()[4]->trigger(); // Slow
    QCOMPARE(about.scrollInterval(), 65);
    // A click on the credits pauses and resumes.
    QTest::mouseClick(about.creditsArea()->widget(), Qt::LeftButton);
    QVERIFY(!about.scrolling());
    QTest::mouseClick(about.creditsArea()->widget(), Qt::LeftButton);
    QVERIFY(about.scrolling());

    // No licence file: nothing to view.
    QVERIFY(!about.moreMenu()->actions()[1]->isEnabled());
    const QString saved = QString::fromStdString((home.root() / "credits.txt").string());
    // ScriptedUi answers the save dialog with this path.
    ui.saveAnswers << saved;
    about.saveCredits();
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The saved text has CRLF line endings and carries no &b markers, as plainCredits would give.
    QVERIFY(text.startsWith("Lumeni Zarerud\r\n"));
    QVERIFY(text.contains("\r\nTranslations :\r\n"));
    QVERIFY(!text.contains("&b"));

    // A click on the version label closes the box and stops the scrolling.
    QTest::mouseClick(about.versionLabel(), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QVERIFY(!about.scrolling());
}

QTEST_MAIN(TestTipsAbout)
#include "tst_tips_about.moc"
