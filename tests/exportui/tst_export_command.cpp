// The export's commands in the studio: Export (F7) from the save question to the log window, the
// stand-alone extraction dialog, and Send as E-mail with a stand-in mailer beside the studio.
#include "export/version_resource.h"
#include "exportui/export_ui.h"
#include "exportui/status_window.h"
#include "platform/settings.h"
#include "shell/studio_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace lmbtest;
namespace fs = std::filesystem;

namespace {

// A studio with a copy of the sample project opened, the build's runtime beside it.
struct ExportStudio : Studio {
    // The copied project's path, which LoadProject opens and which the e-mail rows expect the
    // mailer to receive as its argument.
    QString project;
    ExportStudio()
    {
        // The link puts the runtime the build produced into the studio's install folder, so the
        // export finds a player there.
        fs::create_symlink(distDir() / "player", home.root() / "install" / "player");
        fs::create_directories(home.root() / "work");
        // The project is copied into work/ so that saving and exporting act on the copy; the
        // export test later compares the exported Welcome.lmb with this copy byte for byte.
        fs::copy_file(distDir() / "Samples" / "Welcome.lmb", home.root() / "work" / "Welcome.lmb");
        project = path("work/Welcome.lmb");
    }
    // Resolves names in home/cd, the folder answerExportDialog types into PathEdit, so it names
    // what an export wrote.
    fs::path out(const char* name) const { return home.root() / "cd" / name; }
    // Answers the export dialog: the folder, a folder export without libraries.
    void answerExportDialog(QString* title = nullptr, bool* active = nullptr)
    {
        // The handler is queued for the next scripted dialog; the title and dialogActive() are
        // read before any field changes, so they show the dialog as the studio opened it.
        prompter.dialogs << [this, title, active](QDialog& d) {
            if (title)
                *title = d.windowTitle();
            if (active)
                *active = main->dialogActive();
            d.findChild<QLineEdit*>("PathEdit")
                ->setText(QString::fromStdString((home.root() / "cd").string()));
            QCheckBox* single = d.findChild<QCheckBox*>("SingleCheck");
            // The bundle box is set after the single box, so it ends off whatever the single box's
            // change did to it.
            single->setChecked(false);
            d.findChild<QCheckBox*>("BundleCheck")->setChecked(false);
            d.findChild<QCheckBox*>("UpxCheck")->setChecked(false);
            d.findChild<QLineEdit*>("VersionEdit")->setText("4.2");
            // Clicking Export closes the dialog, and its result is handed back as the dialog's
            // exec result.
            d.findChild<QPushButton*>("ExportBtn")->click();
            return d.result();
        };
    }
};

} // namespace

// QtTest runs each private slot as a test function; sendAsEmail_data supplies the rows that
// sendAsEmail runs once each.
class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    void exportFromMenuToTheLogWindow();
    void unsavedProjectIsNotExported();
    void standaloneToDataFileOpensItsDialog();
    void sendAsEmail_data();
    void sendAsEmail();
};

void TestExportCommand::exportFromMenuToTheLogWindow()
{
    ExportStudio s;
    shell::TMainForm& m = *s.main;
    QVERIFY(m.LoadProject(s.project, true));
    // TBXItem8 is the action checked here as Export; it must be enabled once a project is loaded
    // and carry F7.
    QAction* command = m.action("TBXItem8");
    QVERIFY(command->isEnabled());
    QCOMPARE(command->shortcut(), QKeySequence(Qt::Key_F7));

    QString title;
    bool activeInDialog = false;
    // Handlers answer dialogs in the order queued: this one the export dialog, the next one the
    // log window.
    s.answerExportDialog(&title, &activeInDialog);
    QString counts, summary;
    int rows = 0;
    bool activeInLog = false;
    s.prompter.dialogs << [&](QDialog& d) {
        // The reference dynamic_cast throws std::bad_cast if the second dialog is not the log
        // window, failing the test there.
        auto& log = dynamic_cast<exportui::TStatus&>(d);
        counts = log.countsLabel()->text();
        summary = log.summaryBox()->toPlainText();
        rows = log.list()->topLevelItemCount();
        activeInLog = m.dialogActive();
        return int(QDialog::Accepted);
    };
    command->trigger();
    // dialogNames holds each dialog's object name in the order shown, so the log followed the
    // export dialog and nothing else opened.
    QCOMPARE(s.prompter.dialogNames, (QStringList{"export", "Status"}));
    QCOMPARE(title, QString("Export"));
    // The studio must report a dialog as active while either window runs and, per the next check,
    // not after.
    QVERIFY(activeInDialog && activeInLog);
    QVERIFY(!m.dialogActive());
    QCOMPARE(counts, QString("0 Warning(s) - 0 Error(s)"));
    QVERIFY(rows >= 6);
    // The summary must list three files with Welcome.exe in home/cd first; the full text goes into
    // the failure message.
    QVERIFY2(summary.startsWith("Successfully exported 3 files :\n" +
                                QString::fromStdString(s.out("Welcome.exe").string())),
             qPrintable(summary));
    QCOMPARE(readFile(s.out("Welcome.lmb")), readFile(s.home.root() / "work" / "Welcome.lmb"));
    QCOMPARE(exporting::readVersionInfo(s.out("Welcome.exe"))->text("FileVersion")->value,
             std::string("4.2.0.0"));
    // The dialog's choices are kept.
    namespace general = platform::settings::general;
    // The dialog's folder, single-executable and packer choices are stored in the general settings
    // when the export runs.
    QCOMPARE(general::ExportPath.read(""), (s.home.root() / "cd").string());
    QVERIFY(!general::SingleExe.read());
    QVERIFY(!general::UpxIt.read());

    // Project > Export runs the same command; Cancel writes nothing.
    fs::remove_all(s.home.root() / "cd");
    // home/cd was removed just above, so its absence afterwards shows this run wrote nothing; no
    // handler is queued for its export dialog.
    m.action("TBXItem9")->trigger();
    QCOMPARE(s.prompter.dialogNames.last(), QString("export"));
    QVERIFY(!fs::exists(s.home.root() / "cd"));
}

void TestExportCommand::unsavedProjectIsNotExported()
{
    ExportStudio s;
    shell::TMainForm& m = *s.main;
    QVERIFY(m.LoadProject(s.project, true));
    // Marking the freshly loaded project modified makes Export ask to save first.
    m.setModified(true);
    s.prompter.answers << shell::BoxAnswer::No;
    m.action("TBXItem8")->trigger();
    // Two boxes: the Yes/No/Cancel save question, answered No, and a notice that stops the export;
    // the export dialog never opens.
    QCOMPARE(s.prompter.boxes.size(), 2);
    QCOMPARE(s.prompter.boxes[0].text, QString("File is not saved.\r\nSave now?"));
    QCOMPARE(s.prompter.boxes[0].caption, QString("File not saved"));
    QVERIFY(s.prompter.boxes[0].buttons == shell::BoxButtons::YesNoCancel);
    QCOMPARE(s.prompter.boxes[1].text, QString("The current project mast be saved before exporting."));
    QVERIFY(s.prompter.dialogNames.isEmpty());

    // A new project was never saved: the question, and Cancel is the same stop.
    s.prompter.answers << shell::BoxAnswer::No; // keep no changes
    // NewProject takes the No queued just above for its own question about the modified project,
    // so the export's save question below has no scripted answer.
    m.NewProject();
    s.prompter.boxes.clear();
    m.action("TBXItem8")->trigger();
    QCOMPARE(s.prompter.boxes.size(), 2);
    // For the never-saved project the stopping notice carries the Warning caption.
    QCOMPARE(s.prompter.boxes[1].caption, QString("Warning"));

    // Saved on request, then exported.
    QVERIFY(m.LoadProject(s.project, true));
    m.setModified(true);
    s.prompter.boxes.clear();
    // Yes saves the project, so the export goes on to its dialog and then the log window, which is
    // simply accepted.
    s.prompter.answers << shell::BoxAnswer::Yes;
    s.answerExportDialog();
    s.prompter.dialogs << [](QDialog&) { return int(QDialog::Accepted); };
    m.action("TBXItem8")->trigger();
    // Saving cleared the modified mark before the export ran.
    QVERIFY(!m.modified());
    QCOMPARE(s.prompter.dialogNames, (QStringList{"export", "Status"}));
    QVERIFY(fs::exists(s.out("Welcome.exe")));
}

void TestExportCommand::standaloneToDataFileOpensItsDialog()
{
    ExportStudio s;
    // The extraction command is enabled even though no project has been loaded.
    QAction* command = s.main->action("TBXItem104");
    QVERIFY(command->isEnabled());
    QString title;
    s.prompter.dialogs << [&](QDialog& d) {
        title = d.windowTitle();
        // Rejecting closes the dialog without extracting; only its name and title are checked.
        return int(QDialog::Rejected);
    };
    command->trigger();
    QCOMPARE(s.prompter.dialogNames, QStringList{"FormConvertFromExe"});
    QCOMPARE(title, QString("EXE2LMB"));
}

void TestExportCommand::sendAsEmail_data()
{
    // status is the scripted mailer's exit code, with -1 meaning no mailer is written; box is the
    // expected message text.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("box"); // empty: none
    QTest::newRow("handed over") << 0 << "";
    QTest::newRow("no mail program") << 1
                                     << "Unable to send mail.\n\nNo mail program is available: the desktop's "
                                        "xdg-email and a mail client are needed.";
    QTest::newRow("failed") << 2 << "Unable to send mail.\n\nThe mail program reported a failure.";
    // -1: no mailer beside the studio; the failed start is said, not taken for a success.
    QTest::newRow("mailer missing") << -1 << "Unable to send mail.\n\n" + exportui::systemErrorText(ENOENT);
}

void TestExportCommand::sendAsEmail()
{
    QFETCH(int, status);
    QFETCH(QString, box);
    ExportStudio s;
    shell::TMainForm& m = *s.main;
    // A stand-in mailer beside the studio that notes its argument.
    if (status >= 0) {
        const fs::path mailer =
            s.home.writeFile("install/parcelo", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/mailed\"\nexit " +
                                                    std::to_string(status) + "\n");
        // Replacing the permissions with owner_all makes the script readable, writable and
        // runnable by its owner only, enough for the studio to start it.
        fs::permissions(mailer, fs::perms::owner_all);
    }
    const fs::path mailed = s.home.root() / "install" / "mailed";

    // An unsaved project: the question, and No sends nothing.
    QAction* command = m.action("TBXItem51");
    // No project is loaded yet, so the command first asks to save; the No answers that question.
    s.prompter.answers << shell::BoxAnswer::No;
    command->trigger();
    QCOMPARE(s.prompter.boxes.size(), 1);
    // Each \n of the expected text becomes the platform line break from ExpandPathMacros("%n"),
    // and unlike the export's question only Yes and No are offered.
    QCOMPARE(s.prompter.boxes[0].text,
             QString("To e-mail the project, you must first save it.\n\nSave now?")
                 .replace("\n", QString::fromStdString(platform::ExpandPathMacros("%n"))));
    QVERIFY(s.prompter.boxes[0].buttons == shell::BoxButtons::YesNo);
    // No mailed file means the mailer was never started.
    QVERIFY(!fs::exists(mailed));

    QVERIFY(m.LoadProject(s.project, true));
    s.prompter.boxes.clear();
    // With the project loaded from disk there is no save question, so the mailer is started with
    // the project path.
    command->trigger();
    // Only rows that wrote a mailer can check its note; for -1 the box alone shows the failed
    // start.
    if (status >= 0)
        QCOMPARE(QString::fromStdString(readFile(mailed)), s.project);
    if (box.isEmpty()) {
        QVERIFY(s.prompter.boxes.isEmpty());
    } else {
        QCOMPARE(s.prompter.boxes.size(), 1);
        QCOMPARE(s.prompter.boxes[0].text, box);
    }
}

QTEST_MAIN(TestExportCommand)
#include "tst_export_command.moc"
