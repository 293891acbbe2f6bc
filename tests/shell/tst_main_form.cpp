// The main window as a user drives it: start-up with a fresh profile, closing, saving and opening
// projects with their messages, the re-open list, the guards of a test run, dropped files, the
// Project Settings and password dialogs, and a path handed over by a second start.
#include "components/form_view.h"
#include "editor/code_editor.h"
#include "platform/settings.h"
#include "platform/single_instance.h"
#include "platform/text_encoding.h"
#include "project/project_file.h"
#include "shell/messages_panel.h"
#include "shell/password_forms.h"
#include "shell/project_settings_form.h"
#include "shell/small_forms.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "studio_fixture.h"
#include "vcl/component.h"
#include "vcl/form_stream.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTextBrowser>
#include <QToolBar>

using namespace lmbtest;
using shell::BoxAnswer;
using shell::MessageIcon;

namespace {

// `lmbtool dump` of a project file, as JSON.
QJsonObject dump(const QString& path)
{
    // Runs the dump tool from the dist directory on the given path and waits up to 30 seconds. A
    // start failure, a timeout or a non-zero exit code gives an empty object, so a later check on
    // any field fails instead of the test hanging.
    QProcess p;
    p.start(QString::fromStdString((distDir() / "lmbtool").string()), {"dump", path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Output that does not parse as a JSON object also ends up as an empty QJsonObject.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Collects the dump's "lines" array as strings. A missing key or an empty object gives an empty
// list, and any non-string entry becomes an empty string.
QStringList jsonLines(const QJsonObject& o)
{
    QStringList out;
    for (const QJsonValue& v : o.value("lines").toArray())
        out << v.toString();
    return out;
}

// Saves the current project under `path` through Save As.
bool saveAs(Studio& s, const QString& path)
{
    // Queues the path as the answer to the next save-file prompt, which Save As then asks. Success
    // is judged by the window's own state: the project name must equal the path and the modified
    // flag must be cleared. A cancelled or failed save therefore returns false.
    s.prompter.saveAnswers = {path};
    s.main->SaveAs();
    return s.main->projectFileName() == path && !s.main->modified();
}

// A dialog answer that types a password into the prompt and confirms it.
std::function<int(QDialog&)> typePassword(const QString& text)
{
    // The lambda goes into the prompter's dialog queue. Casting to a reference throws
    // std::bad_cast if some other dialog shows up, so an unexpected dialog fails the test. The
    // returned int is taken as the dialog's result, without accept() being called.
    return [text](QDialog& d) {
        auto& form = dynamic_cast<shell::TFormPassword&>(d);
        form.field()->setText(text);
        return int(QDialog::Accepted);
    };
}

// Counts only actions that carry the "lmbRecent" property, so separators and the clear command in
// the same menu are left out. The captions keep their accelerator prefix, such as "&1 ".
QStringList reopenCaptions(shell::TMainForm& main)
{
    QStringList out;
    for (QAction* a : main.menu("ReOpen1")->actions()) {
        if (a->property("lmbRecent").isValid())
            out << a->text();
    }
    return out;
}

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    // The counter has to exist before the window is shown, or that show is not counted.
    explicit ShowCounter(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        // Returning false passes the event on to the window unchanged, so counting does not alter
        // how the window behaves.
        return false;
    }
    int count = 0;
};

// Polls the condition every 20 ms while QTest::qWait processes events. It gives up with false once
// more than ms milliseconds have passed (10 s by default). This is needed where the result only
// arrives through the event loop, such as a path sent by another instance.
bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void startsWithAFreshProfile();
    void closingRightAfterStartAsksToSave();
    void savedFileReadsBackWithTheEditorLines();
    void damagedFileShowsBadFormatAndKeepsTheProject();
    void missingFileIsReported();
    void protectedFileWithWrongPasswordChangesNothing();
    void reopenListIsUniqueWithoutRegardToCase();
    void testRunBlocksClosingAndProjectCommands();
    void droppedFilesAskBeforeReplacingTheProject();
    void projectSettingsChangeTheForm();
    void designFormShowsTheFormsViews();
    void passwordDialogRefusesAMismatch();
    void secondStartHandsItsPathOver();
    void layoutsAndPositionSurviveARestart();
    void toolsMenuFromTheSettings();
    void helpOpensPagesOfTheDocumentation();
    void editMenuFollowsTheEditor();
    void windowsTextReadsInTheCodePageSetting();
};

void TestMainForm::startsWithAFreshProfile()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Compares the title with its own part before "  [" followed by "  [Untitled]". Whatever
    // precedes the bracket passes, so only the suffix is pinned here and the prefix is checked
    // next.
    QCOMPARE(m.windowTitle(), m.windowTitle().section("  [", 0, 0) + "  [Untitled]");
    QVERIFY(m.windowTitle().startsWith("Lumeni Zarerud 2.0 - "));
    // A new project counts as modified from the start. That is why closing right after start asks
    // to save.
    QVERIFY(m.modified());
    QVERIFY(m.projectFileName().isEmpty());
    // The editor of a new project holds one line made of a single space, not an empty list.
    QCOMPARE(m.codeEditor()->lines(), QStringList{" "});
    QVERIFY(m.designForm() && m.designForm()->isVisible());
    QCOMPARE(m.designForm()->model().name(), QString("Form1"));
    QCOMPARE(m.designForm()->model().caption(), QString("Form1"));
    QVERIFY(QFileInfo(m.embeddedDir()).isDir());
    QVERIFY(m.embeddedDir().startsWith(QString::fromStdString(platform::tmpAppDir().string())));

    QCOMPARE(m.skinName(), QString("OfficeXP"));
    QCOMPARE(m.studioStatusBar()->panelText(0), QString("For Help, press F1"));
    QCOMPARE(m.studioStatusBar()->panelText(2), QString("Line : 1"));
    QCOMPARE(m.studioStatusBar()->panelText(3), QString("Col : 1"));
    // Panel 4 is empty while the script is editable; during a test run it reads "Read only".
    QCOMPARE(m.studioStatusBar()->panelText(4), QString());
    QVERIFY(!m.menu("ReOpen1")->menuAction()->isEnabled());
    // Toolbars are numbered from 1, and all six are shown at a fresh start.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(m.toolbar(i)->isVisible());
    QVERIFY(m.action("ToolBox1")->isChecked());
    QVERIFY(m.action("ObjectInspector1")->isChecked());
    QCOMPARE(m.messages()->count(), 0);
    // Commands of later parts are shown but never enabled; Run works, Stop Running waits for a run.
    QVERIFY(!m.action("TBXItem8")->isEnabled());
    QVERIFY(m.action("TBXItem41")->isEnabled());
    QVERIFY(!m.action("TBXItem42")->isEnabled());
    QVERIFY(m.action("NewProject1")->isEnabled());
    // TBXItem39 carries Ctrl+F9; the test-run test shows it disabled while a run is active.
    QCOMPARE(m.action("TBXItem39")->shortcut(), QKeySequence("Ctrl+F9"));

    // The signal is raised directly so the check marks are refreshed before they are read; the
    // menu itself is never opened.
    m.menu("StartupDialogs1")->aboutToShow();
    QVERIFY(m.action("StartupTip1")->isChecked());
    QVERIFY(m.action("StartupWelcome1")->isChecked());
    // Triggering the item writes the setting at once and clears its check mark. No box is shown
    // for it, as the empty box list confirms.
    m.action("StartupWelcome1")->trigger();
    QCOMPARE(platform::settings::general::ShowWelcome.read(), false);
    QVERIFY(!m.action("StartupWelcome1")->isChecked());
    QVERIFY(s.prompter.boxes.isEmpty());

    // Hints of what is under the mouse go to panel 0; none brings the help hint back.
    QStatusTipEvent tip("Creates a new project");
    // sendEvent delivers the event synchronously, so panel 0 can be checked on the very next line.
    QCoreApplication::sendEvent(&m, &tip);
    QCOMPARE(m.studioStatusBar()->panelText(0), QString("Creates a new project"));
    // A status tip with an empty text brings back the default help hint in panel 0.
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(&m, &none);
    QCOMPARE(m.studioStatusBar()->panelText(0), QString("For Help, press F1"));
}

void TestMainForm::closingRightAfterStartAsksToSave()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // The fake prompter answers boxes from this queue in order. Cancel on the save question makes
    // close() return false and leaves the window shown.
    s.prompter.answers = {BoxAnswer::Cancel};
    QVERIFY(!m.close());
    QCOMPARE(s.prompter.boxes.size(), 1);
    // The text must equal the language entry for that key, while the caption, icon and three
    // buttons are checked as literals.
    QCOMPARE(s.prompter.boxes[0].text, QString::fromStdString(lang("SNOTSAVED2")));
    QCOMPARE(s.prompter.boxes[0].caption, QString("File not saved"));
    QCOMPARE(s.prompter.boxes[0].icon, MessageIcon::Warning);
    QCOMPARE(s.prompter.boxes[0].buttons, shell::BoxButtons::YesNoCancel);
    QVERIFY(m.isVisible());

    // Yes, then cancelling Save As: nothing is saved and the studio stays.
    s.prompter.answers = {BoxAnswer::Yes};
    // Yes leads on to a Save As file request. No save answer is queued, so that request is
    // cancelled, the close stays refused and the project stays modified.
    QVERIFY(!m.close());
    QCOMPARE(s.prompter.fileRequests.size(), 1);
    QCOMPARE(s.prompter.fileRequests[0].title, QString("Save Project As"));
    QVERIFY(m.isVisible());
    QVERIFY(m.modified());

    // No discards the changes, so this close goes through.
    s.prompter.answers = {BoxAnswer::No};
    QVERIFY(m.close());
}

void TestMainForm::savedFileReadsBackWithTheEditorLines()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // The lines include an empty line and a line with non-ASCII text, so both must survive the
    // round trip through the file unchanged.
    const QStringList lines{"procedure Hello;", "begin", "end;", "", "// Français"};
    m.codeEditor()->setLines(lines);
    const QString path = s.path("Hello.lmb");
    QVERIFY(saveAs(s, path));
    QVERIFY(m.windowTitle().endsWith("  [Hello.lmb]"));
    // A successful save puts the path into the recent files. In the ReOpen menu it appears with
    // accelerator &1, and the submenu becomes enabled.
    QCOMPARE(m.recentFiles(), QStringList{path});
    QCOMPARE(reopenCaptions(m), QStringList{"&1 " + path});
    QVERIFY(m.menu("ReOpen1")->menuAction()->isEnabled());
    // After a save the progress window is hidden again, the window is enabled and the editor is
    // writable; the failed-load tests check the same state.
    QVERIFY(!m.progressWindow()->isVisible());
    QVERIFY(m.isEnabled());
    QVERIFY(!m.codeEditor()->isReadOnly());

    // The file is read back by the separate dump tool rather than by the studio, so this check
    // does not rely on the studio's own reader.
    const QJsonObject o = dump(path);
    QCOMPARE(o.value("tag").toString(), QString("LMBScriptExtended"));
    QCOMPARE(jsonLines(o), lines);
    QCOMPARE(o.value("protected").toBool(), false);
    QVERIFY(o.value("form").toString().contains("Form1"));
    QVERIFY(!o.value("script_txt").toString().isEmpty());

    // Edits mark the project modified; Save writes the same file again.
    m.codeEditor()->setCaret(1, 1);
    QTest::keyClicks(m.codeEditor(), "{x}");
    QVERIFY(m.modified());
    m.Save();
    QVERIFY(!m.modified());
    QCOMPARE(jsonLines(dump(path)).first(), QString("{x}procedure Hello;"));

    // Reopening gives the lines back, not modified.
    m.NewProject();
    // The project was saved and unmodified, so NewProject asks nothing. The box list therefore
    // stays empty through the reload.
    QVERIFY(m.LoadProject(path, true));
    QCOMPARE(m.codeEditor()->lines().first(), QString("{x}procedure Hello;"));
    QVERIFY(!m.modified());
    QVERIFY(s.prompter.boxes.isEmpty());
}

void TestMainForm::damagedFileShowsBadFormatAndKeepsTheProject()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.codeEditor()->setLines({"keep me"});
    const QString caption = m.windowTitle();
    // The file holds a short header followed by junk, so it exists but cannot be read as a
    // project.
    const QString bad = QString::fromStdString(s.home.writeFile("damaged.lmb", "TPF0\x06garbage").string());
    s.prompter.openAnswers = {bad};
    s.prompter.answers = {BoxAnswer::No}; // do not save the untitled project
    m.Open();
    // Two boxes are expected. The first is the save question for the modified untitled project,
    // answered No; the second is the format error.
    QCOMPARE(s.prompter.boxes.size(), 2);
    const BoxRecord& box = s.prompter.boxes[1];
    QCOMPARE(box.caption, QString("Error"));
    QCOMPARE(box.icon, MessageIcon::Error);
    QVERIFY(box.text.contains(bad));
    QVERIFY(box.text.contains("is not an Lumeni Zarerud file or the file is corrupted."));
    QCOMPARE(s.prompter.fileRequests[0].title, QString("Open Project"));

    // The failed open leaves the editor, title, recent list and modified flag as they were. So the
    // load must reject the file before it replaces anything.
    QCOMPARE(m.codeEditor()->lines(), QStringList{"keep me"});
    QCOMPARE(m.windowTitle(), caption);
    QVERIFY(m.recentFiles().isEmpty());
    QVERIFY(m.modified());
    QVERIFY(m.isEnabled());
    QVERIFY(!m.progressWindow()->isVisible());
}

void TestMainForm::missingFileIsReported()
{
    Studio s;
    // A path in the test's home that was never written.
    const QString gone = s.path("gone.lmb");
    // The load returns false and reports in exactly one box, naming the path. The new project's
    // single-space line stays in the editor.
    QVERIFY(!s.main->LoadProject(gone, true));
    QCOMPARE(s.prompter.boxes.size(), 1);
    QVERIFY(s.prompter.boxes[0].text.contains(gone));
    QVERIFY(s.prompter.boxes[0].text.contains("because it does not exists !"));
    QCOMPARE(s.main->codeEditor()->lines(), QStringList{" "});
}

void TestMainForm::protectedFileWithWrongPasswordChangesNothing()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.codeEditor()->setLines({"// secret lines"});
    QString title;
    // The answer fills both fields with the same password and calls accept(). form.result() then
    // reports whether the dialog took it, and the prompter uses that as the answer.
    s.prompter.dialogs = {[&](QDialog& d) {
        auto& form = dynamic_cast<shell::TFormSetProjectPassword&>(d);
        title = form.windowTitle();
        form.field1()->setText("s3cret");
        form.field2()->setText("s3cret");
        form.accept();
        return form.result();
    }};
    m.PasswordProtect();
    QCOMPARE(title, QString("Project Password"));
    // The window keeps the password and uses it on save; the dump then reports the file as
    // protected.
    QCOMPARE(m.projectPassword(), QString("s3cret"));
    const QString path = s.path("locked.lmb");
    QVERIFY(saveAs(s, path));
    QCOMPARE(dump(path).value("protected").toBool(), true);

    m.NewProject();
    m.codeEditor()->setLines({"other"});
    const QString caption = m.windowTitle();
    // A wrong password makes LoadProject return false after the "FormPassword" prompt, with the
    // bad-password box. The other project, its title and the empty password all stay in place.
    s.prompter.dialogs = {typePassword("wrong")};
    QVERIFY(!m.LoadProject(path, true));
    QCOMPARE(s.prompter.dialogNames.last(), QString("FormPassword"));
    QCOMPARE(s.prompter.boxes.last().text, QString::fromStdString(lang("SBADPASS")));
    QCOMPARE(m.codeEditor()->lines(), QStringList{"other"});
    QCOMPARE(m.windowTitle(), caption);
    QVERIFY(m.projectPassword().isEmpty());

    // Cancelling the prompt is an empty password: refused as well.
    s.prompter.boxes.clear();
    // No dialog answer is queued now, so the prompt is cancelled. The load still fails, with
    // exactly one box.
    QVERIFY(!m.LoadProject(path, true));
    QCOMPARE(s.prompter.boxes.size(), 1);

    // The main window is disabled while it loads, the prompt (made by the first load) is not. The
    // prompt stands alone: the progress window appears only once the password was accepted.
    QVERIFY(!m.progressWindow()->isVisible());
    // Both flags are set inside the dialog answer, while the prompt is up, and checked after the
    // load. progressShownWithPrompt starts as true, so the test also fails if the answer never
    // runs.
    bool usable = false;
    bool progressShownWithPrompt = true;
    s.prompter.dialogs = {[&](QDialog& d) {
        usable = !m.isEnabled() && d.isEnabled() && m.passwordForm()->field()->isEnabled() &&
                 m.progressWindow()->isEnabled();
        progressShownWithPrompt = m.progressWindow()->isVisible();
        return typePassword("s3cret")(d);
    }};
    // Counting starts here, so the single show it expects is the one during this load, after the
    // password was accepted.
    ShowCounter progressShows(m.progressWindow());
    QVERIFY(m.LoadProject(path, true));
    QVERIFY(usable);
    QVERIFY(!progressShownWithPrompt);
    QCOMPARE(progressShows.count, 1);
    // The progress window's title is the path of the file being loaded.
    QCOMPARE(m.progressWindow()->windowTitle(), path);
    QCOMPARE(m.codeEditor()->lines(), QStringList{"// secret lines"});
    QCOMPARE(m.projectPassword(), QString("s3cret"));
}

void TestMainForm::reopenListIsUniqueWithoutRegardToCase()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    const QString path = s.path("Same.lmb");
    QVERIFY(saveAs(s, path));
    // Loading the same path twice and adding it in upper case still leaves one entry. So the
    // comparison ignores case, and the entry keeps the spelling of the original path.
    QVERIFY(m.LoadProject(path, true));
    QVERIFY(m.LoadProject(path, true));
    m.AddRecentFile(path.toUpper());
    QCOMPARE(m.recentFiles(), QStringList{path});

    // At most 15 entries, most recent first, accelerators 1 to 9 then A, B …
    for (int i = 0; i < 20; ++i)
        m.AddRecentFile(s.path(QString("p%1.lmb").arg(i)));
    const QStringList captions = reopenCaptions(m);
    QCOMPARE(captions.size(), 15);
    QCOMPARE(captions[0], "&1 " + s.path("p19.lmb"));
    QCOMPARE(captions[8], "&9 " + s.path("p11.lmb"));
    QCOMPARE(captions[9], "&A " + s.path("p10.lmb"));
    QCOMPARE(captions[14], "&F " + s.path("p5.lmb"));

    // Clear this list asks first.
    s.prompter.answers = {BoxAnswer::No};
    m.ClearReopenList();
    QCOMPARE(m.recentFiles().size(), 15);
    QCOMPARE(s.prompter.boxes.last().buttons, shell::BoxButtons::YesNo);
    s.prompter.answers = {BoxAnswer::Yes};
    m.ClearReopenList();
    // Once cleared, the ReOpen submenu is disabled and its clear command is hidden, as at a fresh
    // start.
    QVERIFY(m.recentFiles().isEmpty());
    QVERIFY(!m.menu("ReOpen1")->menuAction()->isEnabled());
    QVERIFY(!m.action("ClearReopen1")->isVisible());
}

void TestMainForm::testRunBlocksClosingAndProjectCommands()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // The modified flag is cleared first, so the close below is refused only because of the run
    // and not because of a save question.
    m.setModified(false);
    m.setTestRunActive(true);
    QVERIFY(m.codeEditor()->isReadOnly());
    QCOMPARE(m.studioStatusBar()->panelText(4), QString("Read only"));
    // While a run is active, close is refused with a warning box naming Ctrl+F2, and the window
    // stays visible.
    QVERIFY(!m.close());
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text, QString("You must first stop the running project (USE CTRL+F2)"));
    QCOMPARE(s.prompter.boxes[0].caption, QString("Warning"));
    QCOMPARE(s.prompter.boxes[0].icon, MessageIcon::Warning);
    QVERIFY(m.isVisible());

    // NewProject during the run is refused with a second box. Modified stays false and TBXItem39
    // is disabled for the run.
    m.NewProject();
    QCOMPARE(s.prompter.boxes.size(), 2);
    QVERIFY(!m.modified());
    QVERIFY(!m.action("TBXItem39")->isEnabled());

    // Ending the run makes the editor writable again and re-enables TBXItem39.
    m.setTestRunActive(false);
    QVERIFY(!m.codeEditor()->isReadOnly());
    QVERIFY(m.action("TBXItem39")->isEnabled());
}

void TestMainForm::droppedFilesAskBeforeReplacingTheProject()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.codeEditor()->setLines({"// a"});
    const QString first = s.path("first.lmb");
    QVERIFY(saveAs(s, first));
    m.NewProject();
    m.codeEditor()->setLines({"unsaved work"});

    // One file: the save question comes first; Cancel keeps the work.
    s.prompter.answers = {BoxAnswer::Cancel};
    // The current project is modified, so a single dropped file leads straight to the save
    // question. Cancel stops the open and the unsaved lines remain.
    m.filesDropped({first});
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].caption, QString("File not saved"));
    QCOMPARE(m.codeEditor()->lines(), QStringList{"unsaved work"});

    // Two files: the selection dialog; cancelling it opens nothing and asks nothing.
    const QString second = QString::fromStdString(s.home.writeFile("second.lmb", "x").string());
    // With two files the "SelectForm" dialog comes first. No answer is queued, so it is cancelled,
    // and no save question follows; the box count stays at 1.
    m.filesDropped({first, second});
    QCOMPARE(s.prompter.dialogNames, QStringList{"SelectForm"});
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(m.codeEditor()->lines(), QStringList{"unsaved work"});

    // Choosing one and answering No opens it.
    int listed = 0;
    // The answer records how many files are listed and picks row 0, which is the first dropped
    // path.
    s.prompter.dialogs = {[&](QDialog& d) {
        auto& select = dynamic_cast<shell::TSelectForm&>(d);
        listed = select.list()->count();
        select.list()->setCurrentRow(0);
        return int(QDialog::Accepted);
    }};
    // No to the save question discards the unsaved lines. The chosen file then opens and becomes
    // the project file.
    s.prompter.answers = {BoxAnswer::No};
    m.filesDropped({first, second});
    QCOMPARE(listed, 2);
    QCOMPARE(m.codeEditor()->lines(), QStringList{"// a"});
    QCOMPARE(m.projectFileName(), first);
}

void TestMainForm::projectSettingsChangeTheForm()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Cleared so the checks after each dialog show whether it marked the project modified.
    m.setModified(false);
    QStringList seen;
    // seen records the dialog's state step by step. It starts with the title, the current client
    // width and height, the caption, and a preset index of -1 when no preset matches the size.
    s.prompter.dialogs = {[&](QDialog& d) {
        auto& dlg = dynamic_cast<shell::TProjectSettings&>(d);
        seen << dlg.windowTitle() << dlg.widthField()->text() << dlg.heightField()->text()
             << dlg.titleField()->text() << QString::number(dlg.presetBox()->currentIndex());
        // A preset fills both fields; typing a size selects the preset that reads the same.
        dlg.presetBox()->setCurrentIndex(5);
        // setCurrentIndex does not emit activated, so the signal is raised by hand. The dialog
        // reacts to activated and fills both fields from preset 5, which the expected list shows
        // as 640 and 480.
        emit dlg.presetBox()->activated(5);
        seen << dlg.widthField()->text() << dlg.heightField()->text();
        dlg.widthField()->clear();
        // Typing key by key fires the line edits' change signals. After width and height are
        // typed, the preset box has selected the entry "800 x 600" that reads the same.
        QTest::keyClicks(dlg.widthField(), "800");
        dlg.heightField()->clear();
        QTest::keyClicks(dlg.heightField(), "600");
        seen << dlg.presetBox()->currentText();
        dlg.titleField()->setText("My Menu");
        // The returned int is taken as the result without accept() being called, and the window
        // then applies the fields.
        return int(QDialog::Accepted);
    }};
    m.ProjectSettings();
    QCOMPARE(seen, (QStringList{"Project Settings", "482", "353", "Form1", "-1", "640", "480", "800 x 600"}));
    // The client size, the caption and the design window's title all follow the dialog.
    QCOMPARE(m.designForm()->model().clientWidth(), 800);
    QCOMPARE(m.designForm()->model().clientHeight(), 600);
    QCOMPARE(m.designForm()->model().caption(), QString("My Menu"));
    QCOMPARE(m.designForm()->windowTitle(), QString("My Menu"));
    // The window shows the form's views at the new client size.
    QCOMPARE(m.designForm()->formView()->size(), QSize(800, 600));
    QCOMPARE(m.designForm()->size(), QSize(800, 600));
    QVERIFY(m.modified());

    // Cancel changes nothing, OK without a change still marks the project modified.
    m.setModified(false);
    // No answer is queued, so this dialog is cancelled and the project stays unmodified.
    m.ProjectSettings();
    QVERIFY(!m.modified());
    // Accepting untouched fields marks the project modified, while the client width stays at 800.
    s.prompter.dialogs = {[](QDialog&) { return int(QDialog::Accepted); }};
    m.ProjectSettings();
    QVERIFY(m.modified());
    QCOMPARE(m.designForm()->model().clientWidth(), 800);

    const QString path = s.path("sized.lmb");
    QVERIFY(saveAs(s, path));
    // The form stream stored in the file is read through the dump. For a client width of 800 it
    // holds "Width = 808", and QVERIFY2 prints the whole stream if that check fails.
    const QString form = dump(path).value("form").toString();
    QVERIFY2(form.contains("Width = 808"), qPrintable(form));
    QVERIFY(form.contains("My Menu"));
}

void TestMainForm::designFormShowsTheFormsViews()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Cleared so that loading the sample asks no save question.
    m.setModified(false);
    const QString sample = QString::fromStdString((distDir() / "Samples" / "AllComponents.lmb").string());
    QVERIFY(m.LoadProject(sample, true));
    components::FormView* view = m.designForm()->formView();
    QVERIFY(view);
    QCOMPARE(view->viewMode(), components::ViewMode::Design);
    // The design window takes the size of the sample's form.
    QCOMPARE(m.designForm()->size(), QSize(780, 600));
    // Design mode shows the non-visual tiles, which the stream marks hidden.
    vcl::Component& root = m.designForm()->model().root();
    vcl::Component* timer = root.findComponent("Timer1");
    // Timer1 is stored with Visible false. In Design mode its view is still visible, and a hit
    // test at the centre of its rectangle finds it.
    QVERIFY(timer && !timer->boolean("Visible"));
    QVERIFY(view->viewOf(*timer) && view->viewOf(*timer)->isVisible());
    QCOMPARE(view->componentAt(view->componentRect(*timer).center()), timer);
}

void TestMainForm::passwordDialogRefusesAMismatch()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.setModified(false);
    // The answer first accepts fields that differ only in case, which the dialog must refuse with
    // the mismatch box while its result stays not Accepted. It then fixes field 2 and accepts
    // again. If the first accept was not refused, it returns Rejected so the password checks below
    // fail.
    s.prompter.dialogs = {[&](QDialog& d) {
        auto& form = dynamic_cast<shell::TFormSetProjectPassword&>(d);
        form.field1()->setText("one");
        form.field2()->setText("One");
        form.accept(); // refused: the box, and the dialog stays
        const bool stayed = form.result() != QDialog::Accepted;
        form.field2()->setText("one");
        form.accept();
        return stayed ? form.result() : int(QDialog::Rejected);
    }};
    m.PasswordProtect();
    // Exactly one box, the mismatch error. The second, matching accept sets the password and marks
    // the project modified.
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text, QString("Password mismatched!"));
    QCOMPARE(s.prompter.boxes[0].caption, QString("Error"));
    QCOMPARE(m.projectPassword(), QString("one"));
    QVERIFY(m.modified());

    // Two empty fields remove the protection.
    QString shown;
    s.prompter.dialogs = {[&](QDialog& d) {
        auto& form = dynamic_cast<shell::TFormSetProjectPassword&>(d);
        // The dialog opens with the current password already in field 1.
        shown = form.field1()->text();
        form.field1()->clear();
        form.field2()->clear();
        form.accept();
        return form.result();
    }};
    m.PasswordProtect();
    QCOMPARE(shown, QString("one"));
    QVERIFY(m.projectPassword().isEmpty());
}

void TestMainForm::secondStartHandsItsPathOver()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.codeEditor()->setLines({"// handed"});
    const QString path = s.path("handed.lmb");
    QVERIFY(saveAs(s, path));
    m.NewProject();

    // The first instance takes the primary role, and installInstanceHandler routes the paths it
    // receives to this window.
    platform::SingleInstance first;
    QVERIFY(first.becomePrimary());
    shell::installInstanceHandler(first, m);
    // NewProject left a modified project, so the handed path first raises the save question, which
    // No answers.
    s.prompter.answers = {BoxAnswer::No};
    platform::SingleInstance second;
    // The first instance holds the primary role, so this one only sends its path. Delivery goes
    // through the event loop, hence waitFor.
    QVERIFY(!second.becomePrimary());
    QVERIFY(second.sendToPrimary(path.toStdString()));
    QVERIFY(waitFor([&] { return m.projectFileName() == path; }));
    QCOMPARE(m.codeEditor()->lines(), QStringList{"// handed"});

    // While a dialog is open the path only goes to the top of the re-open list.
    m.AddRecentFile(s.path("other.lmb"));
    // A real modal dialog is shown and the window's dialog-active flag is set.
    QDialog modal(&m);
    modal.setModal(true);
    modal.show();
    m.setDialogActive(true);
    s.prompter.boxes.clear();
    const QString later = QString::fromStdString(s.home.writeFile("later.lmb", "x").string());
    platform::SingleInstance third;
    QVERIFY(!third.becomePrimary());
    QVERIFY(third.sendToPrimary(later.toStdString()));
    // The refusal box arrives asynchronously and names the path. The path becomes the first recent
    // file, while the open project stays the same.
    QVERIFY(waitFor([&] { return !s.prompter.boxes.isEmpty(); }));
    QVERIFY(s.prompter.boxes[0].text.contains("You do not open a project while a dialog box is active."));
    QVERIFY(s.prompter.boxes[0].text.contains(later));
    QCOMPARE(m.recentFiles().first(), later);
    QCOMPARE(m.projectFileName(), path);
    // A modal box without the flag (a question waiting for its answer) holds the path back too.
    m.setDialogActive(false);
    // With the flag cleared but the modal dialog still shown, a direct call gives a second box and
    // leaves `later` on top. So the shown modal window alone holds the path back.
    m.instanceData(path);
    QCOMPARE(s.prompter.boxes.size(), 2);
    QCOMPARE(m.recentFiles().first(), later);
    modal.close();
    m.setDialogActive(false);

    // A path that arrives while a save lets events through waits until the save is done: the
    // saved project keeps its name, and the handed one opens afterwards.
    m.codeEditor()->setLines({"// saving"});
    const QString saving = s.path("saving.lmb");
    // The queued call runs once the save lets events through, that is, during the Save As below.
    QMetaObject::invokeMethod(
        &m, [&] { m.instanceData(path); }, Qt::QueuedConnection);
    s.prompter.answers = {BoxAnswer::No};
    QVERIFY(saveAs(s, saving));
    // Right after the save the editor still shows the saved lines, so the handed path did not open
    // in the middle of the save.
    QCOMPARE(m.codeEditor()->lines(), QStringList{"// saving"});
    QVERIFY(waitFor([&] { return m.projectFileName() == path; }));
    QCOMPARE(m.codeEditor()->lines(), QStringList{"// handed"});

    // A start without a file adds nothing and asks nothing.
    s.prompter.boxes.clear();
    const QStringList recent = m.recentFiles();
    // An empty path leaves the recent list unchanged and shows no box.
    m.instanceData(QString());
    QCOMPARE(m.recentFiles(), recent);
    QVERIFY(s.prompter.boxes.isEmpty());
}

void TestMainForm::layoutsAndPositionSurviveARestart()
{
    Studio s;
    // Cleared so the close below asks nothing and goes through.
    s.main->setModified(false);
    s.main->toolbar(3)->hide();
    s.main->addDockWidget(Qt::LeftDockWidgetArea, s.main->panel("TBXDockablePanel1"));
    s.main->panel("pnlInspector")->hide();
    s.main->setGeometry(50, 60, 700, 650);
    s.main->applySkin("athen");
    QVERIFY(s.main->close());
    // Destroying the window lets the settings written on close be read back with no window
    // present.
    s.main.reset();

    using namespace platform::settings;
    // The skin applied as "athen" is stored as "Athen". The read defaults (0 and 9) differ from
    // the expected values, so the checks prove the values were written: width 700, and state 0 for
    // a window that is not maximised.
    QCOMPARE(QString::fromStdString(general::Skin.read()), QString("Athen"));
    QCOMPARE(position::Width.read(0), 700);
    QCOMPARE(position::State.read(9), 0);
    const DockLayout bar = readDockLayout("TBXToolbar3", false, {});
    QVERIFY(!bar.visible);
    QCOMPARE(QString::fromStdString(readDockLayout("TBXDockablePanel1", true, {}).currentDock),
             QString("TBXDockLeft"));
    // A floating panel stored on a screen that is no longer there.
    DockLayout far = readDockLayout("pnlControls", true, {});
    far.floating = true;
    far.floatingX = far.floatingY = -5000;
    far.floatingWidth = 200;
    // A height far beyond any screen, together with a position far off the desktop.
    far.height = 2000000000;
    writeDockLayout("pnlControls", true, far);

    // A new window is built from the stored settings, and restorePosition applies them.
    s.create();
    shell::TMainForm& m = *s.main;
    m.restorePosition();
    QVERIFY(m.toolbar(3)->isHidden());
    // Raised so the toolbar check marks are refreshed before they are read.
    emit m.menu("Toolbars1")->aboutToShow();
    QVERIFY(!m.action("ViewToolbar1")->isChecked());
    QVERIFY(m.action("FileMenuToolbar1")->isChecked());
    QCOMPARE(m.dockWidgetArea(m.panel("TBXDockablePanel1")), Qt::LeftDockWidgetArea);
    QVERIFY(m.panel("pnlControls")->isFloating());
    // The restored floating panel is moved onto an existing screen, and its height is kept within
    // the available virtual desktop.
    QVERIFY(QGuiApplication::screenAt(m.panel("pnlControls")->geometry().topLeft()));
    QVERIFY(m.panel("pnlControls")->height() <=
            QGuiApplication::primaryScreen()->availableVirtualGeometry().height());
    m.panel("pnlControls")->setFloating(false);
    QVERIFY(m.panel("pnlInspector")->isHidden());
    QVERIFY(!m.action("ObjectInspector1")->isChecked());
    QCOMPARE(m.skinName(), QString("Athen"));
    QCOMPARE(m.toolWindowColor(), QColor(Qt::white));
    QCOMPARE(m.themeColor(), QColor(0xEB, 0xEB, 0xEB));
    QCOMPARE(m.geometry().size(), QSize(700, 650));
    // The main menu's toolbar row is kept above the others.
    QVERIFY(m.toolbar(1)->y() < m.toolbar(2)->y());

    // Maximised: State 2 with the normal-state bounds.
    m.showMaximized();
    // A short wait lets the maximise take effect before closing.
    QTest::qWait(50);
    m.setModified(false);
    QVERIFY(m.close());
    // A maximised window is stored as state 2, with its normal-state width of 700 kept.
    QCOMPARE(position::State.read(0), 2);
    QCOMPARE(position::Width.read(0), 700);

    // Damaged bounds: the window keeps to the desktop.
    position::State.write(0);
    position::Left.write(-100000);
    position::Width.write(100000);
    position::Height.write(2000000000);
    s.main.reset();
    s.create();
    s.main->restorePosition();
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    // After restore the window fits the desktop, and a point just inside its top-left corner lies
    // on a screen.
    QVERIFY(s.main->width() <= desktop.width() && s.main->height() <= desktop.height());
    QVERIFY(QGuiApplication::screenAt(s.main->geometry().topLeft() + QPoint(40, 10)));
}

void TestMainForm::toolsMenuFromTheSettings()
{
    // The lambda writes the tool settings before the window is built, so the Tools menu is built
    // from them.
    Studio s([] {
        using namespace platform::settings;
        // Each entry is a command, a caption and a shortcut. "SEPARATOR" becomes a separator; the
        // third command uses %SRCDIR%, and the fourth has no caption.
        writeTools({{"/usr/bin/true --first", "First", "Ctrl+Shift+1"},
                    {"SEPARATOR", "", ""},
                    {"%SRCDIR%/tool two", "Second", ""},
                    {"/bin/echo", "", ""}});
    });
    QMenu* tools = s.main->menu("Tools1");
    QStringList captions;
    for (QAction* a : tools->actions())
        captions << (a->isSeparator() ? QString("-") : a->text());
    // Only the first four actions are compared: First, a separator, Second, and a separator.
    QCOMPARE(captions.mid(0, 4), (QStringList{"First", "-", "Second", "-"}));
    QAction* first = tools->actions().at(0);
    QCOMPARE(first->shortcut(), QKeySequence("Ctrl+Shift+1"));
    QCOMPARE(first->statusTip(), QString("Opens First"));
    // The prompter records the started command as program and arguments, split at the space.
    first->trigger();
    QCOMPARE(s.prompter.started.size(), 1);
    QCOMPARE(s.prompter.started[0], (QStringList{"/usr/bin/true", "--first"}));
    // The tool numbered last gets tag 0.
    QCOMPARE(s.main->toolCommands().first(),
             QString::fromStdString((platform::sourceDir() / "tool two").string()));
}

void TestMainForm::helpOpensPagesOfTheDocumentation()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // The pages open in the studio's own help window, never in the desktop's browser.
    QStringList shown;
    // Checks that the window named "HelpWindow" is shown and that its browser's source is an
    // existing local file. It then records that file's name.
    auto page = [&] {
        auto* help = m.findChild<QMainWindow*>("HelpWindow");
        QVERIFY(help && help->isVisible());
        const QUrl url = help->findChild<QTextBrowser*>("HelpBrowser")->source();
        QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
        shown << QFileInfo(url.toLocalFile()).fileName();
    };
    m.action("Contents1")->trigger();
    page();
    m.action("SupportFunctionsReference1")->trigger();
    page();
    // Help uses the word at the caret: column 3 lies inside ShowMessage, which gives topic319. The
    // line of blanks that follows gives the index page.
    m.codeEditor()->setLines({"ShowMessage('x');"});
    m.codeEditor()->setCaret(1, 3);
    m.action("ShowHelpOf")->trigger();
    page();
    m.codeEditor()->setLines({"  "});
    m.action("ShowHelpOf")->trigger();
    page();
    m.action("TBXItem105")->trigger(); // Tips && Tricks
    page();
    // A component class and a routine of the generated pages are keywords too.
    m.codeEditor()->setLines({"Timer1 := TTimer.Create(Self);"});
    // Column 13 lies inside TTimer, which leads to the page for that class.
    m.codeEditor()->setCaret(1, 13);
    m.action("ShowHelpOf")->trigger();
    page();
    QCOMPARE(shown, (QStringList{"index.html", "topic319.html", "topic319.html", "index.html", "TipsAndTricks.html",
                                 "class_TTimer.html"}));
    // No URL went to the prompter, so every page stayed inside the help window.
    QVERIFY(s.prompter.urls.isEmpty());
    // An unknown word opens the keyword index.
    QVERIFY(m.help().keywordUrl("Zzz").toLocalFile().endsWith("keywords.html"));
    // A lower-case prefix of ShowMessage leads to the same page as the full word.
    QVERIFY(m.help().keywordUrl("showmes").toLocalFile().endsWith("topic319.html"));
}

void TestMainForm::editMenuFollowsTheEditor()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    editor::CodeEditor& e = *m.codeEditor();
    e.setLines({"begin"});
    // Raised so the menu updates its items first. A fresh editor with no selection disables Undo
    // and Copy, while Find stays enabled.
    emit m.menu("Edit1")->aboutToShow();
    QVERIFY(!m.action("Undo1")->isEnabled());
    QVERIFY(!m.action("Copy1")->isEnabled());
    QVERIFY(m.action("Find1")->isEnabled());

    e.setFocus();
    // Column 6 lies just past "begin", so the typed text is added to the end of the line.
    e.setCaret(1, 6);
    QTest::keyClicks(&e, " end");
    QCOMPARE(e.lines(), QStringList{"begin end"});
    // The column panel updates through events, so QTRY_COMPARE retries. Column 10 is the position
    // after the 9 characters of "begin end".
    QTRY_COMPARE(m.studioStatusBar()->panelText(3), QString("Col : 10"));
    QVERIFY(m.action("Undo1")->isEnabled());
    m.action("SelectAll1")->trigger();
    QVERIFY(m.action("Cut1")->isEnabled() && m.action("Copy1")->isEnabled());
    // A single Undo removes the whole typed " end", and Redo brings it back.
    m.action("Undo1")->trigger();
    QCOMPARE(e.lines(), QStringList{"begin"});
    QVERIFY(m.action("Redo1")->isEnabled());
    m.action("Redo1")->trigger();
    QCOMPARE(e.lines(), QStringList{"begin end"});

    // While the script is read-only nothing in the menu changes it.
    m.action("SelectAll1")->trigger();
    m.setTestRunActive(true);
    emit m.menu("Edit1")->aboutToShow();
    QVERIFY(!m.action("Undo1")->isEnabled());
    QVERIFY(!m.action("Cut1")->isEnabled());
    QVERIFY(!m.action("Paste1")->isEnabled());
    QVERIFY(m.action("Copy1")->isEnabled());
    m.setTestRunActive(false);
}

// Projects made on a Russian and on a Japanese Windows hold their script in Windows-1251 and
// Shift-JIS: the editor shows it in the code page of the settings, and saving writes it as UTF-8.
void TestMainForm::windowsTextReadsInTheCodePageSetting()
{
    // Each row holds the code page to set, the script line as raw bytes in that code page, and the
    // text the editor must show.
    struct Row {
        int codePage;
        std::string line;
        QString shown;
    };
    const Row rows[] = {{1251, "  ShowMessage('\xCF\xF0\xE8\xE2\xE5\xF2'); // \xF2\xE5\xF1\xF2",
                         "  ShowMessage('Привет'); // тест"},
                        {932, "  ShowMessage('\x93\xFA\x96\x7B\x8C\xEA'); // \x83\x65\x83\x58\x83\x67",
                         "  ShowMessage('日本語'); // テスト"}};
    for (const Row& row : rows) {
        // The lambda writes the code page before the window is built, and ansiCodePage then
        // reports that value.
        Studio s([&] { platform::settings::general::CodePage.write(row.codePage); });
        shell::TMainForm& m = *s.main;
        QCOMPARE(platform::ansiCodePage(), row.codePage);
        // The project is written directly with the raw bytes as its second line, without going
        // through the editor, so the studio reads it as a file made elsewhere.
        project::Project p;
        auto form = vcl::Component::create("TForm");
        form->setName("Form1");
        p.formStream = vcl::writeComponentStream(*form);
        p.lines = {"begin", row.line, "end."};
        const QString path = s.path("Windows.lmb");
        project::Progress progress;
        project::writeProjectFile(path.toStdString(), p, "", project::SaveOptions{}, progress);

        // After the load, the second line must show as the decoded text.
        QVERIFY(m.LoadProject(path, true));
        QCOMPARE(m.codeEditor()->lines().value(1), row.shown);
        // Typing "{x}" into the first line marks the project modified. Save then writes the file,
        // and the dump's second line must equal the shown text.
        m.codeEditor()->setCaret(1, 1);
        QTest::keyClicks(m.codeEditor(), "{x}");
        m.Save();
        QCOMPARE(jsonLines(dump(path)).value(1), row.shown);
    }
}

// QTEST_MAIN creates the application object and runs the private slots of TestMainForm in the
// order they are declared.
QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"
