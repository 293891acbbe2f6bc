// The export's windows on their own, with scripted answers: the export dialog's controls and
// checks, the log window's counters, the compression window while a packer runs, and the
// extraction dialog running EXE2LMB.
#include "export/fake_images.h"
#include "export/single_executable.h"
#include "export/version_block.h"
#include "exportui/compress_window.h"
#include "exportui/convert_dialog.h"
#include "exportui/export_dialog.h"
#include "exportui/export_ui.h"
#include "exportui/status_window.h"
#include "platform/path_macros.h"
#include "platform/settings.h"
#include "support/temp_home.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using exporting::RuntimeChoice;
namespace fs = std::filesystem;

namespace {

// One message box as ScriptedUi saw it; the buttons are not kept.
struct Box {
    QString text, caption;
    frame::MessageIcon icon;
};

// Plays the studio's user: boxes, file and folder requests and help topics are recorded, and
// answers come from queues the test fills.
class ScriptedUi : public exportui::ExportUi {
public:
    QList<Box> boxes;
    // Queued answers are taken front first; when a queue is empty the request returns an empty
    // string, which the dialogs treat as cancelled.
    QStringList openAnswers, folderAnswers;
    // Every file or folder request in order, so a test can check the title of the last one.
    QList<frame::FileDialogRequest> requests;
    QList<int> topics;
    // Counts execDialog calls; execDialog accepts without showing the dialog, so no modal loop
    // runs.
    int dialogs = 0;

    frame::BoxAnswer ask(const QString& text, const QString& caption, frame::MessageIcon icon,
                         frame::BoxButtons) override
    {
        boxes.append({text, caption, icon});
        // Every box is answered Ok, whatever buttons it offered.
        return frame::BoxAnswer::Ok;
    }
    QString openFileName(const frame::FileDialogRequest& r) override
    {
        requests.append(r);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFileName(const frame::FileDialogRequest& r) override
    {
        requests.append(r);
        // Save requests are recorded but always come back empty.
        return {};
    }
    QString chooseFolder(const QString& title, const QString&) override
    {
        // A folder request keeps only its title; the start folder is dropped.
        requests.append({title, {}, {}, false, {}});
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }
    int execDialog(QDialog&) override
    {
        ++dialogs;
        return QDialog::Accepted;
    }
    // Help topic numbers are kept in the order requested.
    void showHelpTopic(int topic) override { topics << topic; }
    bool openUrl(const QUrl&) override { return true; }
    void translate(QWidget*) override {}
};

// Every widget a user acts on has a name a screen reader can say.
QStringList unnamedWidgets(QWidget* window)
{
    // The accessibility tree is walked breadth first from the window; each button, check box,
    // radio button, editable text, tree or link whose name is blank after trimming is listed by
    // object name, or "?" with no object behind it.
    QStringList out;
    QList<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(window)};
    while (!todo.isEmpty()) {
        QAccessibleInterface* i = todo.takeFirst();
        // queryAccessibleInterface and child() can return null; such entries are skipped.
        if (!i)
            continue;
        const auto role = i->role();
        const bool acts = role == QAccessible::PushButton || role == QAccessible::CheckBox ||
                          role == QAccessible::RadioButton || role == QAccessible::EditableText ||
                          role == QAccessible::Tree || role == QAccessible::Link;
        if (acts && i->text(QAccessible::Name).trimmed().isEmpty())
            out << (i->object() ? i->object()->objectName() : QString("?"));
        // Children of a listed widget are still visited, so nested controls are reported too.
        for (int c = 0; c < i->childCount(); ++c)
            todo << i->child(c);
    }
    return out;
}

} // namespace

class TestExportWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dialogOpensOnTheOptions();
    void runtimeChoicesAndFlashRules();
    void fileVersionIsCheckedAndCompleted_data();
    void fileVersionIsCheckedAndCompleted();
    void refusedRuntimeAndTheButtons();
    void readVersionFromFile();
    void logWindowCountsAndClears();
    void compressionWindowWhileThePackerRuns();
    void extractionDialogExplainsTheTool();

private:
    // A fresh temporary home for each test function, made in init and dropped in cleanup.
    std::unique_ptr<lmbtest::TempHome> m_home;
    fs::path m_install;

    // No file version is set, so the dialog shows its own default; the other fields are read back
    // by the first test.
    exporting::ExportOptions options() const
    {
        exporting::ExportOptions o;
        o.prefix = "Demo";
        o.folder = (m_home->root() / "out").string();
        o.runtimePath = exporting::runtimePathFor(RuntimeChoice::Full);
        o.companyName = "Acme";
        return o;
    }
};

// QtTest calls init before each test function and cleanup after it.
void TestExportWindows::init()
{
    m_home = std::make_unique<lmbtest::TempHome>();
    m_install = m_home->root() / "install";
    // A runtime built by elfWithBlock stands at install/player, where %SRCDIR%/player of the Full
    // and Custom choices resolves once the source folder is set below; PlayerNoBass.bin is never
    // written.
    m_home->writeFile("install/player", exporttest::elfWithBlock(exporttest::runtimeBlock()));
    platform::setSourceDir(m_install);
    platform::setPlayerDir(m_install);
}

void TestExportWindows::cleanup()
{
    // The folders are reset before the home is removed, so nothing resolves paths into a deleted
    // folder.
    platform::setSourceDir({});
    platform::setPlayerDir({});
    m_home.reset();
}

void TestExportWindows::dialogOpensOnTheOptions()
{
    ScriptedUi ui;
    exportui::Texport d(ui);
    d.setOptions(options(), "Export");
    d.show();
    QCOMPARE(d.windowTitle(), QString("Export"));
    QCOMPARE(d.field("PrefixEdit")->text(), QString("Demo"));
    // PathEdit is read-only; the folder changes only through chooseFolder, as the end of this test
    // shows.
    QVERIFY(d.field("PathEdit")->isReadOnly());
    QVERIFY(d.runtimeButton(RuntimeChoice::Full)->isChecked());
    // With the Full runtime the player path cannot be edited; only Custom allows it.
    QVERIFY(!d.field("PlayerEdit")->isEnabled());
    QCOMPARE(d.field("VersionEdit")->text(), QString("1.0.0.0"));
    QCOMPARE(d.field("CompanyEdit")->text(), QString("Acme"));
    // The icon belongs to the Windows NT family only.
    QLineEdit* icon = d.field("IconEdit");
    QVERIFY(icon->isReadOnly());
    QCOMPARE(icon->text(), QString("Only supported on Windows NT and above"));
    QCOMPARE(icon->toolTip(), icon->text());
    QVERIFY(!d.findChild<QToolButton*>("IconBtn")->isEnabled());
    // No cabinet ships beside this studio: the box is off and disabled.
    QVERIFY(!d.box("FlashCheck")->isEnabled());
    QVERIFY(!d.box("FlashCheck")->isChecked());
    QCOMPARE(unnamedWidgets(&d), QStringList());

    // Single executable and the bundled libraries go opposite ways until the user sets the latter.
    QCheckBox* single = d.box("SingleCheck");
    QCheckBox* bundle = d.box("BundleCheck");
    QVERIFY(single->isChecked() && !bundle->isChecked());
    // Trace: single on, bundle off; clicking single turns bundle on, clicking it back turns bundle
    // off; once the user clicks bundle on, clearing single leaves it on.
    single->click();
    QVERIFY(bundle->isChecked());
    single->click();
    QVERIFY(!bundle->isChecked());
    bundle->click();
    single->click();
    QVERIFY(bundle->isChecked());

    // The queued folder answers chooseFolder, and options() reports it as the new folder.
    ui.folderAnswers << "/media/cd";
    d.chooseFolder();
    QCOMPARE(ui.requests.last().title, QString("Select export directory ..."));
    QCOMPARE(d.options().folder, std::string("/media/cd"));
}

void TestExportWindows::runtimeChoicesAndFlashRules()
{
    // Writing the cabinet into install/bin enables the flash controls, unlike in the previous
    // test.
    m_home->writeFile("install/bin/swflash.cab", "cab");
    ScriptedUi ui;
    exportui::Texport d(ui);
    auto o = options();
    o.flashCommandLine = "CAB:custom.cab";
    // Autorun starts off so that including the cabinet can be seen to switch it on.
    o.createAutorunInf = false;
    d.setOptions(o, "Export");
    const struct {
        RuntimeChoice choice;
        const char* path;
        bool editable;
    } rows[] = {{RuntimeChoice::NoBass, "%SRCDIR%/PlayerNoBass.bin", false},
                {RuntimeChoice::Custom, "%SRCDIR%/player", true},
                {RuntimeChoice::Full, "%SRCDIR%/player", false}};
    // Each row clicks a runtime and checks the path shown, its editability and the choice
    // options() reports; only Custom is editable.
    for (const auto& row : rows) {
        d.runtimeButton(row.choice)->click();
        QCOMPARE(d.field("PlayerEdit")->text(), QString(row.path));
        QCOMPARE(d.field("PlayerEdit")->isEnabled(), row.editable);
        QCOMPARE(d.options().runtime, row.choice);
    }

    QCheckBox* flash = d.box("FlashCheck");
    QVERIFY(flash->isEnabled());
    QVERIFY(d.field("FlashEdit")->isEnabled());
    flash->click();
    QVERIFY(d.box("AutorunCheck")->isChecked());
    QVERIFY(d.box("AppendCheck")->isChecked());
    // Including the cabinet replaces the typed CAB:custom.cab with the cabinet in the player
    // folder and locks the field.
    QCOMPARE(d.field("FlashEdit")->text(), QString("CAB:%PLDIR%\\bin\\swflash.cab"));
    QVERIFY(!d.field("FlashEdit")->isEnabled());
    // While the cabinet is included, these two cannot be cleared.
    d.box("AutorunCheck")->click();
    d.box("AppendCheck")->click();
    // Both clicks above were undone while the cabinet is included.
    QVERIFY(d.box("AutorunCheck")->isChecked());
    QVERIFY(d.box("AppendCheck")->isChecked());
    // Once the cabinet is dropped, Autorun can be cleared and the command line is editable again.
    flash->click();
    d.box("AutorunCheck")->click();
    QVERIFY(!d.box("AutorunCheck")->isChecked());
    QVERIFY(d.field("FlashEdit")->isEnabled());

    // The command line is kept whenever the dialog closes, also on Cancel.
    d.field("FlashEdit")->setText("CAB:typed.cab");
    // Rejecting, like Cancel, still writes the typed command line to the settings.
    d.reject();
    QCOMPARE(platform::settings::general::FlashPlayerInstallerCmdLine.read(), std::string("CAB:typed.cab"));
}

void TestExportWindows::fileVersionIsCheckedAndCompleted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("accepted"); // empty: refused with the warning
    // Missing parts are filled with zeros: "2" has one part and gains three, "2.1." has an empty
    // third part and gains two.
    QTest::newRow("one number") << "2"
                                << "2.0.0.0";
    QTest::newRow("trailing dot") << "2.1."
                                  << "2.1.0.0";
    QTest::newRow("four parts") << "1.2.3.4"
                                << "1.2.3.4";
    QTest::newRow("five parts") << "1.2.3.4.5"
                                << "";
    QTest::newRow("a letter") << "1.a"
                              << "";
    // A part must fit 16 bits, so 70000, above 65535, is refused.
    QTest::newRow("a part above 16 bits") << "70000"
                                          << "";
}

void TestExportWindows::fileVersionIsCheckedAndCompleted()
{
    QFETCH(QString, typed);
    QFETCH(QString, accepted);
    ScriptedUi ui;
    exportui::Texport d(ui);
    d.setOptions(options(), "Export");
    d.show();
    d.field("VersionEdit")->setText(typed);
    d.findChild<QPushButton*>("ExportBtn")->click();
    // A refused version shows one Warning box and leaves the dialog open with its result still
    // Rejected.
    if (accepted.isEmpty()) {
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QString("File version is in incorrect format."));
        QCOMPARE(ui.boxes[0].caption, QString("Warning"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    } else {
        QVERIFY(ui.boxes.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // An accepted version is stored completed in options().fileVersion.
        QCOMPARE(QString::fromStdString(d.options().fileVersion), accepted);
    }
}

void TestExportWindows::refusedRuntimeAndTheButtons()
{
    ScriptedUi ui;
    exportui::Texport d(ui);
    d.setOptions(options(), "Export");
    d.show();
    // NoBass points at a player file init never wrote, so Export must refuse with an Error box.
    d.runtimeButton(RuntimeChoice::NoBass)->click(); // not built beside this studio
    d.findChild<QPushButton*>("ExportBtn")->click();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QString("The specified player file does not exists!"));
    QCOMPARE(ui.boxes[0].caption, QString("Error"));
    QVERIFY(ui.boxes[0].icon == frame::MessageIcon::Error);
    QVERIFY(d.isVisible());

    d.findChild<QPushButton*>("HelpBtn")->click();
    d.findChild<QToolButton*>("FlashHelpBtn")->click();
    d.findChild<QToolButton*>("PlayerHelpBtn")->click();
    // Each help button asks for its own topic, recorded in click order.
    QCOMPARE(ui.topics, (QList<int>{227, 392, 430}));
}

void TestExportWindows::readVersionFromFile()
{
    ScriptedUi ui;
    exportui::Texport d(ui);
    d.setOptions(options(), "Export");
    std::string block = exporttest::runtimeBlock();
    // Version 5.6.7.8 in the fixed part of a Windows program's resource.
    exporttest::put(block, 48, 0x00050006, 4);
    exporttest::put(block, 52, 0x00070008, 4);
    const struct {
        std::string bytes;
        const char* version;
    } rows[] = {{exporttest::peWithBlock(block), "5.6.7.8"},
                {exporttest::elfWithBlock(exporttest::runtimeBlock()), "2.0.0.0"},
                {"plain text", "0.0.0.0"}};
    for (const auto& row : rows) {
        // Each row writes over some.file and queues its path as the answer to the open request.
        ui.openAnswers << QString::fromStdString(m_home->writeFile("some.file", row.bytes).string());
        d.readVersionFromFile();
        QCOMPARE(ui.requests.last().title, QString("Read Version from file"));
        QCOMPARE(d.field("VersionEdit")->text(), QString(row.version));
    }
    // With no queued answer openFileName returns empty, so the field keeps the last row's 0.0.0.0.
    d.readVersionFromFile(); // cancelled: the field stays
    QCOMPARE(d.field("VersionEdit")->text(), QString("0.0.0.0"));
}

void TestExportWindows::logWindowCountsAndClears()
{
    ScriptedUi ui;
    exportui::TStatus log;
    QCOMPARE(log.windowTitle(), QString("Status"));
    // Kind 0 counts as neither, 1 as a warning and 2 as an error: {0,1,1} gives 2 warnings, {1,2}
    // one of each. The label is blue with nothing counted, olive with warnings only and red in the
    // row with an error.
    const struct {
        QList<int> kinds;
        QString counts;
        QColor color;
    } rows[] = {{{0, 0}, "0 Warning(s) - 0 Error(s)", Qt::blue},
                {{0, 1, 1}, "2 Warning(s) - 0 Error(s)", QColor(128, 128, 0)},
                {{1, 2}, "1 Warning(s) - 1 Error(s)", Qt::red}};
    for (const auto& row : rows) {
        for (int kind : row.kinds)
            log.AddStatusEntry(kind, QString("entry %1").arg(kind));
        // Each row starts on an empty list because ShowFinalStatus cleared the previous row's, and
        // the newest entry becomes the current item.
        QCOMPARE(log.list()->topLevelItemCount(), row.kinds.size());
        QCOMPARE(log.list()->currentItem(), log.list()->topLevelItem(row.kinds.size() - 1));
        // The summary is given with \r\n and shown with \n, as checked below.
        log.setSummary(std::string("Status"), std::string("Successfully exported 1 files :\r\n/cd/Demo.exe"));
        QString countsSeen;
        QColor colorSeen;
        ui.dialogs = 0;
        // Peek's execDialog reads the label, its colour and the summary at the moment
        // ShowFinalStatus shows the window, before the window is cleared.
        struct Peek : ScriptedUi {
            exportui::TStatus* log;
            QString* counts;
            QColor* color;
            QString* summary;
            int execDialog(QDialog&) override
            {
                *counts = log->countsLabel()->text();
                *color = log->countsLabel()->palette().color(QPalette::WindowText);
                *summary = log->summaryBox()->toPlainText();
                return QDialog::Accepted;
            }
        } peek;
        QString summary;
        peek.log = &log;
        peek.counts = &countsSeen;
        peek.color = &colorSeen;
        peek.summary = &summary;
        log.ShowFinalStatus(peek);
        QCOMPARE(countsSeen, row.counts);
        QCOMPARE(colorSeen, row.color);
        QCOMPARE(summary, QString("Successfully exported 1 files :\n/cd/Demo.exe"));
        // Cleared for the next export.
        QCOMPARE(log.list()->topLevelItemCount(), 0);
        QCOMPARE(log.warnings() + log.errors(), 0);
        QVERIFY(log.summaryBox()->toPlainText().isEmpty());
    }
    QCOMPARE(unnamedWidgets(&log), QStringList());
}

void TestExportWindows::compressionWindowWhileThePackerRuns()
{
    ScriptedUi ui;
    QMainWindow main;
    main.show();
    // The runner shows the compression window over main while a packer process runs.
    exportui::WindowedPackerRunner runner(ui, main);
    bool mainEnabled = true, shown = false, stayed = false;
    QString title;
    // shown is called while the window is up; closing and rejecting it are tried there and must
    // leave it visible.
    runner.shown = [&](exportui::TCompress& window) {
        shown = window.isVisible();
        title = window.windowTitle();
        mainEnabled = main.isEnabled();
        window.close(); // refused
        window.reject();
        stayed = window.isVisible();
    };
    const fs::path flag = m_home->root() / "packed";
    // sh -c takes the argument after its script as $0, so the script touches the flag file after
    // 0.2 s; the flag existing when run returns shows run waited for the process to end.
    runner.run({"/bin/sh", "-c", "sleep 0.2; touch \"$0\"", flag.string()});
    QVERIFY(fs::exists(flag)); // waited for the packer to end
    QVERIFY(shown && stayed);
    QCOMPARE(title, QString("Compress"));
    // main was disabled while the window was up and is enabled again afterwards, with no override
    // cursor left.
    QVERIFY(!mainEnabled);
    QVERIFY(main.isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // A packer that cannot start leaves everything as it was.
    runner.shown = {};
    // A packer path that does not exist cannot start, and main stays enabled.
    runner.run({(m_home->root() / "no-such-packer").string()});
    QVERIFY(main.isEnabled());
}

void TestExportWindows::extractionDialogExplainsTheTool()
{
    platform::setSourceDir(lmbtest::distDir()); // where EXE2LMB is
    const fs::path runtime =
        m_home->writeFile("player.exe", exporttest::elfWithBlock(exporttest::runtimeBlock()));
    // single is a copy of the runtime with the project text appended, so extracting it should give
    // back "the project".
    const fs::path single = m_home->writeFile("Menu.exe", lmbtest::readFile(runtime));
    exporting::AppendProjectToExe(single, m_home->writeFile("p.lmb", "the project"));
    // Rows: a good extraction; the runtime with nothing appended, giving the error box; and a
    // target whose folder does not exist, giving the missing-file text.
    const struct {
        fs::path source;
        std::string target;
        QString box; // empty: none
    } rows[] = {
        {single, (m_home->root() / "back.lmb").string(), ""},
        {runtime, (m_home->root() / "none.lmb").string(),
         QString("ERROR: File \"%1\" does not contain any Embedded LMB Project!")
             .arg(QString::fromStdString(runtime.string()))},
        {single, (m_home->root() / "no/such/folder/x.lmb").string(), exportui::systemErrorText(ENOENT)},
    };
    for (const auto& row : rows) {
        ScriptedUi ui;
        exportui::TFormConvertFromExe d(ui);
        d.show();
        ui.openAnswers << QString::fromStdString(row.source.string());
        d.browseSource();
        // browseSource proposes the source's folder and stem with .lmb, e.g. Menu.exe gives
        // Menu.lmb beside it; the row's target then replaces it.
        QCOMPARE(d.targetField()->text(),
                 QString::fromStdString((row.source.parent_path() / row.source.stem()).string() + ".lmb"));
        d.targetField()->setText(QString::fromStdString(row.target));
        bool disabled = false;
        // running is called during extraction, when the source field and Extract button must both
        // be disabled.
        d.running = [&] {
            disabled = !d.sourceField()->isEnabled() && !d.findChild<QPushButton*>("ExtractBtn")->isEnabled();
        };
        d.extract();
        QVERIFY(disabled);
        // The dialog is accepted even when the tool's error is reported in a box.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        if (row.box.isEmpty()) {
            QVERIFY(ui.boxes.isEmpty());
            QCOMPARE(lmbtest::readFile(row.target), std::string("the project"));
        } else {
            QCOMPARE(ui.boxes.size(), 1);
            QCOMPARE(ui.boxes[0].text, row.box);
        }
    }
    // No EXE2LMB beside the studio: said, not taken for a success.
    {
        // The install folder holds no EXE2LMB, so starting it fails with the missing-file text
        // after the quoted path.
        platform::setSourceDir(m_install);
        ScriptedUi ui;
        exportui::TFormConvertFromExe d(ui);
        d.sourceField()->setText(QString::fromStdString(single.string()));
        d.targetField()->setText(QString::fromStdString((m_home->root() / "back2.lmb").string()));
        d.extract();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QString("Unable to start \"%1\".\n\n%2")
                                       .arg(QString::fromStdString((m_install / "EXE2LMB").string()),
                                            exportui::systemErrorText(ENOENT)));
    }
    // Nothing to extract from: the dialog stays open and runs nothing.
    ScriptedUi ui;
    exportui::TFormConvertFromExe d(ui);
    d.sourceField()->setText(QString::fromStdString((m_home->root() / "missing.exe").string()));
    d.targetField()->setText("x.lmb");
    // With a source that does not exist, extract leaves the dialog Rejected and starts nothing.
    d.extract();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(unnamedWidgets(&d), QStringList());
}

QTEST_MAIN(TestExportWindows)
#include "tst_export_windows.moc"
