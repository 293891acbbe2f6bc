// The accessory tools in the studio: the tip of the day at start, the commands of the Tools and
// Help menus, and their dialogs run as the studio's modal dialogs, in the studio's language.
#include "platform/settings.h"
#include "studio_fixture.h"
#include "tools/tools_form.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace lmbtest;
namespace general = platform::settings::general;

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void tipOfTheDayAtStart_data();
    void tipOfTheDayAtStart();
    void menuCommandsOpenTheirDialogs();
    void dialogsSpeakTheStudiosLanguage();
    void savedToolsShowAfterARestart();
};

void TestTools::tipOfTheDayAtStart_data()
{
    QTest::addColumn<bool>("showTips");
    QTest::addColumn<bool>("projectOnCommandLine");
    QTest::addColumn<int>("tips");
    QTest::newRow("shown") << true << false << 1;
    QTest::newRow("turned off") << false << false << 0;
    // A project named on the command line does not suppress the tip; one Tip dialog is still
    // expected.
    QTest::newRow("a project on the command line keeps it") << true << true << 1;
}

void TestTools::tipOfTheDayAtStart()
{
    QFETCH(bool, showTips);
    QFETCH(bool, projectOnCommandLine);
    QFETCH(int, tips);
    // ShowTips is written before any main form exists. The main form is then built here by hand,
    // so that afterShow can be called with or without a project.
    Studio s([&] { general::ShowTips.write(showTips); }, false);
    s.prompter.closeStartupTips = false;
    s.main = std::make_unique<shell::TMainForm>(s.prompter);
    s.main->show();
    const QString project = QString::fromStdString((distDir() / "Samples/Welcome.lmb").string());
    // An empty string stands for a start with no project on the command line.
    s.main->afterShow(projectOnCommandLine ? project : QString());
    QCOMPARE(int(s.prompter.dialogNames.count("Tip")), tips);
}

void TestTools::menuCommandsOpenTheirDialogs()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Each command's action name is paired with the object name of the dialog it must open, and
    // the prompter records that object name.
    const struct {
        const char* command;
        const char* dialog;
    } rows[] = {{"TBXItem18", "ToolsForm"},
                {"TBXItem3", "Tip"},
                {"TBXItem56", "WHATSNEW"},
                {"TBXItem4", "Updater"},
                {"About1", "AboutForm"}};
    s.prompter.closeStartupTips = false;
    for (const auto& row : rows) {
        QAction* a = m.action(row.command);
        QVERIFY2(a->isEnabled(), row.command);
        bool modal = false;
        QString title;
        // The handler records whether the studio reports a dialog as active while this one is
        // showing, then rejects the dialog. After it returns, dialogActive must be false again.
        s.prompter.dialogs << [&](QDialog& d) {
            modal = m.dialogActive();
            title = d.windowTitle();
            return int(QDialog::Rejected);
        };
        a->trigger();
        QCOMPARE(s.prompter.dialogNames.last(), QString(row.dialog));
        QVERIFY2(modal, row.command);
        QVERIFY(!m.dialogActive());
        if (QString(row.dialog) == "Tip")
            QCOMPARE(title, QString("Tip of the day"));
    }
}

// Once French.lng is loaded, both the button text and the window title follow the loaded language.
// The title is compared against GetLangString, not a fixed French text.
void TestTools::dialogsSpeakTheStudiosLanguage()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.LoadLanguage(QString::fromStdString((distDir() / "language/French.lng").string()));
    s.prompter.closeStartupTips = false;
    QString add, title;
    s.prompter.dialogs << [&](QDialog& d) {
        add = d.findChild<QPushButton*>("AddBtn")->text();
        title = d.windowTitle();
        return int(QDialog::Rejected);
    };
    m.action("TBXItem18")->trigger();
    QCOMPARE(add, QString("&Ajouter"));
    QCOMPARE(title, QString::fromStdString(platform::GetLangString("SEDITTOOLS")));
}

void TestTools::savedToolsShowAfterARestart()
{
    Studio s;
    auto toolCaptions = [&] {
        QStringList out;
        // Only actions that carry the lmbToolTag property are counted as tool entries, so the
        // menu's fixed commands are left out.
        for (QAction* a : s.main->menu("Tools1")->actions()) {
            if (a->property("lmbToolTag").isValid())
                out << a->text();
        }
        return out;
    };
    QVERIFY(toolCaptions().isEmpty());
    // The handlers are given in the order the dialogs open. The tools form calls add(), which
    // opens the editor handled by the next entry, and then saves.
    s.prompter.dialogs << [](QDialog& d) {
        auto& form = dynamic_cast<tools::TToolsForm&>(d);
        form.add(); // the entry editor is the next dialog
        form.save();
        return d.result();
    };
    s.prompter.dialogs << [](QDialog& d) {
        auto& editor = dynamic_cast<tools::TToolEditor&>(d);
        editor.nameField()->setText("Env");
        editor.fileField()->setText("/usr/bin/env");
        return int(QDialog::Accepted);
    };
    s.main->action("TBXItem18")->trigger();
    // Until the studio restarts, the saved tool is not in the menu. The close is done with the
    // project marked unmodified, and s.create() then builds a new main form whose Tools menu lists
    // "Env".
    QCOMPARE(s.prompter.boxes.size(), 1); // the restart is needed
    QVERIFY(toolCaptions().isEmpty());
    s.main->setModified(false);
    s.main->close();
    s.create();
    QCOMPARE(toolCaptions(), QStringList{"Env"});
}

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
