// The editor's services in the studio: no menu shortcut is also bound in the editor, bookmarks
// through the Edit menu and across a save and a reload, the settings written at close and read at
// the next start (search, completion window, Editor.opt without Ctrl+J), the export entries, and
// the search commands through the studio's dialogs.
#include "editor/code_completion.h"
#include "editor/code_editor.h"
#include "editor/code_templates.h"
#include "editor/completion_popup.h"
#include "editor/editor_feature.h"
#include "editor/editor_search.h"
#include "editor/search_dialogs.h"
#include "platform/settings.h"
#include "studio_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using lmbtest::Studio;

// Each slot builds its own Studio. settingsWrittenAtCloseAndReadAtStart also destroys the main
// window and creates a new one inside the same Studio, so both windows share the same home and
// settings.
class TestEditorServices : public QObject {
    Q_OBJECT
private slots:
    void noMenuShortcutIsBoundInTheEditor();
    void bookmarksThroughTheMenuAndAcrossSaveAndReload();
    void settingsWrittenAtCloseAndReadAtStart();
    void exportEntriesNeedAScript();
    void findThroughTheStudio();
};

// boundKeys holds the editor's key combinations as combined ints. Only the first chord of each
// action shortcut is compared against them.
void TestEditorServices::noMenuShortcutIsBoundInTheEditor()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    const QList<int> bound = m.codeEditor()->boundKeys();
    int shortcuts = 0;
    for (const QAction* a : m.findChildren<QAction*>()) {
        for (const QKeySequence& k : a->shortcuts()) {
            ++shortcuts;
            QVERIFY2(!bound.contains(k[0].toCombined()),
                     qPrintable(a->objectName() + " " + k.toString() + " is bound in the editor too"));
        }
    }
    // Requiring more than 15 shortcuts keeps the loop from passing vacuously on a window whose
    // actions have none.
    QVERIFY(shortcuts > 15);
    // Ctrl+T is the menu's (New from Template), not a swap of two script lines.
    editor::CodeEditor& e = *m.codeEditor();
    e.setLines({"first", "second"});
    // Window shortcuts fire only in the active window. Without activating it, Ctrl+T would never
    // reach the menu action, and the check below would prove nothing.
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    e.setFocus();
    e.setCaret(2, 1);
    QTest::keyClick(&e, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(e.lines(), (QStringList{"first", "second"}));
    // Ctrl+Z reaches the editor through the Edit menu's Undo.
    QTest::keyClicks(&e, "x");
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.lines(), (QStringList{"first", "second"}));
}

// Toggling bookmark 3 through its menu action marks the project modified. The Edit menu's
// aboutToShow refreshes the check marks of the Toggle and Goto items: bookmarks 3 and 0 are set, 1
// is not.
void TestEditorServices::bookmarksThroughTheMenuAndAcrossSaveAndReload()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    editor::CodeEditor& e = *m.codeEditor();
    e.setLines({"procedure A;", "begin", "end;", "", "procedure B;", "begin", "end;"});
    m.setModified(false);
    e.setCaret(5, 11);
    m.action("ToggleBookmark3")->trigger();
    QVERIFY(m.modified());
    e.setCaret(2, 1);
    m.action("ToggleBookmark0")->trigger();
    // The signal is emitted by hand because the menu is never opened; the check states are read
    // only after it.
    emit m.menu("Edit1")->aboutToShow();
    QVERIFY(m.action("ToggleBookmark3")->isChecked());
    QVERIFY(m.action("GotoBookmark0")->isChecked());
    QVERIFY(!m.action("ToggleBookmark1")->isChecked());
    // GotoBookmark3 restores both the line (5) and the column (11) where the bookmark was set.
    m.action("GotoBookmark3")->trigger();
    QCOMPARE(e.caretLine(), 5);
    QCOMPARE(e.caretColumn(), 11);

    const QString file = s.path("marks.lmb");
    QVERIFY(m.SaveProject(file));
    QCOMPARE(m.bookmarks()[3], (project::Bookmark{11, 5}));
    m.NewProject();
    QVERIFY(!e.isBookmarkSet(3));
    m.setModified(false);
    QVERIFY(m.LoadProject(file, true));
    QCOMPARE(e.bookmarkLine(3), 5);
    QCOMPARE(e.bookmarkColumn(3), 11);
    QCOMPARE(e.bookmarkLine(0), 2);
    // A toggle on a set bookmark clears it.
    m.action("ToggleBookmark3")->trigger();
    QVERIFY(!e.isBookmarkSet(3));
    QVERIFY(!m.action("ToggleBookmark3")->isChecked());
}

// Search and completion settings are changed, then the window is closed and destroyed so they are
// written. They are read back through platform settings, Editor.opt is checked, and s.create()
// builds a new window that must read them at start.
void TestEditorServices::settingsWrittenAtCloseAndReadAtStart()
{
    Studio s;
    {
        editor::EditorFeature& f = *s.main->editorServices();
        f.search().settings().searchText = "needle";
        f.search().settings().searchHistory = {"needle", "hay"};
        f.search().settings().wholeWords = true;
        f.completion().completionPopup()->setListWidth(333);
        f.completion().completionPopup()->setVisibleLines(12);
        s.main->setModified(false);
        s.main->close();
        // Destroying the window comes before any read of the settings, since they are checked as
        // written at close.
        s.main.reset();
    }
    namespace st = platform::settings::search;
    QCOMPARE(st::SearchText.read(), std::string("needle"));
    QVERIFY(st::WholeWords.read());
    QCOMPARE(st::CompletionWidth.read(), 333);
    QCOMPARE(st::CompletionLines.read(), 12);
    // Editor.opt is written without the Ctrl+J binding (16458).
    const std::string options = lmbtest::readFile(s.home.root() / "install" / "Editor.opt");
    // Position 0 means the file begins with the options container header.
    QVERIFY2(options.find("object SynEditOptions: TSynEditorOptionsContainer") == 0, options.c_str());
    QVERIFY(options.find("16458") == std::string::npos);

    s.create();
    editor::EditorFeature& f = *s.main->editorServices();
    QCOMPARE(f.search().settings().searchHistory, (QStringList{"needle", "hay"}));
    QCOMPARE(f.completion().completionPopup()->listWidth(), 333);
    QCOMPARE(f.completion().completionPopup()->visibleLines(), 12);
    // The shipped templates are live, and Ctrl+J inserts one.
    QVERIFY(f.templates().templates().find("trye") >= 0);
    editor::CodeEditor& e = *s.main->codeEditor();
    e.setLines({"  msg"});
    e.setFocus();
    // Column 6 is just after "msg" in "  msg" (two spaces and three letters). Ctrl+J expands it,
    // keeping the indent. The caret ends at column 16: "  ShowMessage('" is 15 characters, so the
    // caret sits between the quotes.
    e.setCaret(1, 6);
    QTest::keyClick(&e, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(e.lines(), QStringList{"  ShowMessage('');"});
    QCOMPARE(e.caretColumn(), 16);
}

// The ExportScriptTo1 submenu stays enabled, while its TBXItem106 entry is re-evaluated on
// aboutToShow: disabled with no lines, enabled once there is a script. Exporting asks for a file
// with suffix "htm" and an overwrite prompt, and writes HTML containing "<span".
void TestEditorServices::exportEntriesNeedAScript()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    QVERIFY(m.menu("ExportScriptTo1")->menuAction()->isEnabled());
    m.codeEditor()->setLines({});
    emit m.menu("ExportScriptTo1")->aboutToShow();
    QVERIFY(!m.action("TBXItem106")->isEnabled());
    m.codeEditor()->setLines({"begin end."});
    emit m.menu("ExportScriptTo1")->aboutToShow();
    QVERIFY(m.action("TBXItem106")->isEnabled());
    s.prompter.saveAnswers << s.path("script.htm");
    m.action("TBXItem106")->trigger();
    QCOMPARE(s.prompter.fileRequests.last().defaultSuffix, QString("htm"));
    QVERIFY(s.prompter.fileRequests.last().overwritePrompt);
    // s.path("script.htm") lies under s.home.root(), so the exported file is read back from there.
    QVERIFY(lmbtest::readFile(s.home.root() / "script.htm").find("<span") != std::string::npos);
}

// The queued dialog callback types "gamma" and accepts. Neither line contains it, so one box with
// caption "Information" reports it not found, and no dialog stays active afterwards.
void TestEditorServices::findThroughTheStudio()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    m.codeEditor()->setLines({"alpha beta", "beta"});
    s.prompter.dialogs << [](QDialog& d) {
        auto& dlg = static_cast<editor::TTextSearchDialog&>(d);
        dlg.setSearchText("gamma");
        return int(QDialog::Accepted);
    };
    m.action("Find1")->trigger();
    QCOMPARE(s.prompter.dialogNames, QStringList{"TextSearchDialog"});
    QVERIFY(!m.dialogActive());
    // Not found: the status bar and a box say so.
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text, QString("Search string \"gamma\" not found !"));
    QCOMPARE(s.prompter.boxes[0].caption, QString("Information"));
    // Replace is refused during a test run.
    m.setTestRunActive(true);
    QVERIFY(!m.action("Replace1")->isEnabled());
    m.setTestRunActive(false);
    QVERIFY(m.action("Replace1")->isEnabled());
}

QTEST_MAIN(TestEditorServices)
#include "tst_editor_services.moc"
