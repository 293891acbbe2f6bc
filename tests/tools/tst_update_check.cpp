// The update check and the version history against a small web server started by the test: newer,
// same and older releases, a malformed file, a missing file, a server that never answers, a body
// over the limit, and a download cancelled by the user.
#include "local_http_server.h"
#include "platform/lang.h"
#include "platform/path_macros.h"
#include "platform/temp_files.h"
#include "scripted_ui.h"
#include "tools/update_check.h"
#include "tools/updater_form.h"
#include "tools/whats_new_form.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace lmbtest;
using tools::TUpdater;
using Outcome = tools::TUpdater::Outcome;
using Route = LocalHttpServer::Route;

// Registering Outcome lets it be a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(TUpdater::Outcome)

namespace {

// Lists the files left in the app temp folder. Every download test expects this list to be empty
// afterwards.
QStringList leftovers()
{
    return QDir(QString::fromStdString(platform::tmpAppDir().string())).entryList(QDir::Files);
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void cancellingClosesWithoutAMessage();
    void updateInformationFile_data();
    void updateInformationFile();
    void historyFromTheStudioAndFromTheSite();
    void translatedHistory();

private:
    std::unique_ptr<TempHome> m_home;
};

// One TempHome is shared by all the tests, with the install folder below it. The app temp folder
// is created here so leftovers can read it.
void TestUpdateCheck::initTestCase()
{
    m_home = std::make_unique<TempHome>();
    platform::TemporaryFiles::instance().createAppDir();
    platform::setSourceDir(m_home->root() / "install");
    platform::setCurrentLanguageFile({});
}

// Each row gives the status and body the server sends, whether it stays silent, the expected
// outcome, and the start of the one box shown. Only LatestVersion 21 counts as newer: 20 and 7 do
// not.
void TestUpdateCheck::outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("box");
    QTest::newRow("newer") << 200 << QByteArray("[Updates]\r\nLatestVersion=21\r\nLatestName=Studio 2.1\r\n")
                           << false << Outcome::NewVersion
                           << "Studio 2.1 is available.\r\nDo you want more informations ?";
    QTest::newRow("same") << 200 << QByteArray("[Updates]\nLatestVersion=20\nLatestName=Studio 2.0\n")
                          << false << Outcome::NoNewVersion << "There are no new versions available.";
    QTest::newRow("older") << 200 << QByteArray("[Updates]\nLatestVersion=7\n") << false
                           << Outcome::NoNewVersion << "There are no new versions available.";
    QTest::newRow("no section") << 200 << QByteArray("[Other]\nLatestVersion=99\n") << false
                                << Outcome::NoNewVersion << "There are no new versions available.";
    // The length 30 is given because the bytes contain a zero byte, where a plain C string would
    // end.
    QTest::newRow("malformed") << 200 << QByteArray("\xff\xfe<html>LatestVersion=\x00\x99 [Updates", 30)
                               << false << Outcome::NoNewVersion << "There are no new versions available.";
    QTest::newRow("not a number") << 200 << QByteArray("[Updates]\nLatestVersion=soon\n") << false
                                  << Outcome::NoNewVersion << "There are no new versions available.";
    QTest::newRow("404") << 404 << QByteArray() << false << Outcome::Failed
                         << "Could not download update information.";
    QTest::newRow("never answers") << 200 << QByteArray() << true << Outcome::Failed
                                   << "Could not download update information.";
    // 5000 bytes exceed the 4096 limit set below, so the download fails.
    QTest::newRow("too large") << 200 << QByteArray(5000, 'x') << false << Outcome::Failed
                               << "Could not download update information.";
}

void TestUpdateCheck::outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    QFETCH(Outcome, outcome);
    QFETCH(QString, box);
    LocalHttpServer server;
    server.set("/site/updates/update.ini", Route{status, body, silent});
    ScriptedUi ui;
    // The Yes is used only by the question box of the newer row.
    ui.answers << tools::Answer::Yes;
    TUpdater updater(ui);
    QCOMPARE(updater.windowTitle(), QString("Update"));
    updater.setSite(QUrl(server.url().toString() + "/site/"));
    // The short timeout and the small limit make the silent and too-large rows fail quickly.
    updater.downloader().setTimeout(300);
    updater.downloader().setMaxBytes(4096);
    QCOMPARE(updater.check(), outcome);
    QCOMPARE(server.requested(), QStringList{"/site/updates/update.ini"});
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY2(ui.boxes[0].text.startsWith(box), qPrintable(ui.boxes[0].text));
    // The box icon follows the outcome: Error for Failed, Question for NewVersion, and Information
    // otherwise.
    QCOMPARE(ui.boxes[0].icon, outcome == Outcome::Failed       ? tools::Icon::Error
                               : outcome == Outcome::NewVersion ? tools::Icon::Question
                                                                : tools::Icon::Information);
    // Yes to "more information" opens the site's home page.
    QCOMPARE(ui.urls.size(), outcome == Outcome::NewVersion ? 1 : 0);
    if (outcome == Outcome::NewVersion)
        QCOMPARE(ui.urls[0].toString(), server.url().toString() + "/site/");
    QVERIFY(leftovers().isEmpty());
}

void TestUpdateCheck::cancellingClosesWithoutAMessage()
{
    LocalHttpServer server;
    // The route never answers, so the download is still running when Cancel is clicked.
    server.set("/updates/update.ini", Route{200, {}, true});
    ScriptedUi ui;
    TUpdater updater(ui);
    updater.setSite(server.url());
    // First No (the download goes on), then Yes.
    ui.answers << tools::Answer::No << tools::Answer::Yes;
    QTimer::singleShot(100, &updater, [&] { updater.cancelButton()->click(); });
    // The first click asks and gets No, and the download goes on. The second asks again and gets
    // Yes. The two boxes are both this question; no result box follows.
    QTimer::singleShot(200, &updater, [&] { updater.cancelButton()->click(); });
    QCOMPARE(updater.check(), Outcome::Cancelled);
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].text, QString("Do you want to cancel the download?"));
    QVERIFY(leftovers().isEmpty());

    // Shown, the dialog checks by itself and closes when done.
    server.set("/updates/update.ini", Route{200, "[Updates]\nLatestVersion=1\n", false});
    TUpdater shown(ui);
    shown.setSite(server.url());
    shown.show();
    // QTRY waits until the dialog has closed itself after its check.
    QTRY_VERIFY(!shown.isVisible());
    QCOMPARE(shown.outcome(), Outcome::NoNewVersion);
}

void TestUpdateCheck::updateInformationFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("newer");
    // Section and key names match in any case, spaces around = are dropped, and the quotes around
    // the name are removed.
    QTest::newRow("21") << QByteArray("[UPDATES]\nlatestversion = 21\nLatestName=\"Next\"") << 21 << "Next"
                        << true;
    QTest::newRow("20") << QByteArray("[Updates]\nLatestVersion=20") << 20 << "" << false;
    // Empty bytes give version 20, which is not newer.
    QTest::newRow("empty") << QByteArray() << 20 << "" << false;
    QTest::newRow("negative") << QByteArray("[Updates]\nLatestVersion=-3") << -3 << "" << false;
}

void TestUpdateCheck::updateInformationFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QFETCH(QString, name);
    QFETCH(bool, newer);
    const tools::UpdateInfo info = tools::readUpdateInfo(bytes);
    QCOMPARE(info.latestVersion, version);
    QCOMPARE(info.latestName, name);
    QCOMPARE(info.isNewer(), newer);
    // The history URL is the site URL with files/whatsnew.txt appended.
    QCOMPARE(tools::onlineHistoryUrl(QUrl("http://h/x")).toString(),
             QString("http://h/x/files/whatsnew.txt"));
}

void TestUpdateCheck::historyFromTheStudioAndFromTheSite()
{
    const auto install = m_home->root() / "install";
    // Removing the install folder leaves no local history, so the first dialog shows the "can't
    // find" text.
    std::filesystem::remove_all(install);
    LocalHttpServer server;
    ScriptedUi ui;
    {
        tools::TWHATSNEW dialog(ui);
        QCOMPARE(dialog.viewer()->toPlainText(), QString("Can't find whatsnew.txt"));
        QVERIFY(dialog.translatedLink()->isHidden());
    }
    // The é here is one byte that is not UTF-8. The viewer is expected to show it as é and to turn
    // CRLF into LF.
    m_home->writeFile("install/documentation/WHATSNEW.TXT", "Release 20\r\n- caf\xe9 history\r\n");
    tools::TWHATSNEW dialog(ui);
    dialog.setSite(server.url());
    QCOMPARE(dialog.windowTitle(), QString("What's new ?"));
    QCOMPARE(dialog.viewer()->toPlainText(), QString::fromUtf8("Release 20\n- café history\n"));

    // The site has no history: the error, and the delivered one again.
    dialog.showOnline();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].icon, tools::Icon::Error);
    QVERIFY(dialog.viewer()->toPlainText().startsWith("Release 20"));
    QVERIFY(dialog.onlineLink()->isEnabled());

    // Once the route exists, the online text replaces the local one. The link is disabled and
    // relabelled, OK shows, the bar hides, and no new box appears.
    server.set("/files/whatsnew.txt", Route{200, "Release 21\nonline\n", false});
    dialog.showOnline();
    QCOMPARE(dialog.viewer()->toPlainText(), QString("Release 21\nonline\n"));
    QVERIFY(!dialog.onlineLink()->isEnabled());
    QCOMPARE(dialog.onlineLink()->text(), QString("This is the online Version History."));
    QVERIFY(!dialog.okButton()->isHidden());
    QVERIFY(dialog.bar()->isHidden());
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY(leftovers().isEmpty());
}

void TestUpdateCheck::translatedHistory()
{
    // Demo.lng names nouveau.txt as its history. The test writes that file into the language
    // folder only later.
    const auto lang =
        m_home->writeFile("install/language/Demo.lng", "[General]\nName=Demo\nWhatsNew=nouveau.txt\n");
    platform::setCurrentLanguageFile(lang);
    ScriptedUi ui;
    {
        tools::TWHATSNEW dialog(ui);
        QVERIFY(dialog.translatedLink()->isHidden()); // named, but not there
    }
    const auto history = m_home->writeFile("install/language/nouveau.txt", "Version 20");
    tools::TWHATSNEW dialog(ui);
    QVERIFY(!dialog.translatedLink()->isHidden());
    // Either one or two spaces before the language name are accepted.
    QVERIFY(dialog.translatedLink()->text().contains("See the Version History in  Demo") ||
            dialog.translatedLink()->text().contains("See the Version History in Demo"));
    dialog.openTranslated();
    // openTranslated hands the history file to ui as a local file URL.
    QCOMPARE(ui.urls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(history.string()))});
    platform::setCurrentLanguageFile({});
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
