// The editor options dialog: the Code Insigth page's editing copy (add, edit, delete, the code of
// each row), OK and Cancel, the Designer page and its settings, and the other pages written back into
// the options.
#include "editor/code_editor.h"
#include "editor/editor_options.h"
#include "editor/editor_options_dialog.h"
#include "editor/editor_ui.h"
#include "platform/settings.h"
#include "support/temp_home.h"
#include "vcl/component.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <Qsci/qscicommand.h>
#include <functional>

using namespace editor;

// QTest runs each private slot below as one test case, and every case builds its own dialog, so no
// state passes from one case to the next.
class TestEditorOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void pagesInOrder();
    void templateRowsStopAtAnEmptyName();
    void templatesAddEditDelete();
    void okWritesTheTemplateFileAndCancelKeepsIt();
    void designerPage();
    void otherPagesWriteTheOptions();
};

namespace {

// Answers each dialog through onDialog instead of running it, and records the window title of
// every dialog it is given, so a test can check which dialog was opened; message boxes are
// dropped.
class ScriptedUi : public EditorUi {
public:
    // The default cancels, so any dialog opened before a test sets onDialog behaves as if the user
    // pressed Cancel.
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return QDialog::Rejected; };
    QStringList titles;
    void message(const QString&, const QString&, Icon) override {}
    int execDialog(QDialog& d) override
    {
        // The title is taken before onDialog runs, so it is recorded even when the answer changes
        // or closes the dialog.
        titles << d.windowTitle();
        return onDialog(d);
    }
};

// Answers the template name dialog with a name and a description.
std::function<int(QDialog&)> answerTemplate(const QString& name, const QString& description)
{
    return [name, description](QDialog& d) {
        // The cast is unchecked, so this answer may only be set while the dialog being run is the
        // template name editor.
        auto& t = static_cast<TCodeTempEditor&>(d);
        t.nameEdit()->setText(name);
        t.descriptionEdit()->setText(description);
        // Accepted makes the caller take the name and description just typed, including an empty
        // name.
        return QDialog::Accepted;
    };
}

// Collects the first column of every top-level row in list order; nested rows are not visited.
QStringList rows(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// Three named templates; the first one's code has two lines, so a test can see the code view split
// it into "A1" and "A2".
CodeTemplateList sampleTemplates()
{
    CodeTemplateList l;
    l.items = {{"a", "first", "A1\nA2"}, {"b", "second", "B"}, {"c", "third", "C"}};
    return l;
}

} // namespace

// Checks the tab captions exactly as they stand, in their order.
void TestEditorOptionsDialog::pagesInOrder()
{
    ScriptedUi ui;
    TEditorOptionsDialog d(ui);
    QStringList tabs;
    for (int i = 0; i < d.pages()->count(); ++i)
        tabs << d.pages()->tabText(i);
    QCOMPARE(tabs, (QStringList{"Display", "Keystrokes", "Color", "Code Insigth", "Designer"}));
}

void TestEditorOptionsDialog::templateRowsStopAtAnEmptyName()
{
    ScriptedUi ui;
    TEditorOptionsDialog d(ui);
    CodeTemplateList l = sampleTemplates();
    // An unnamed template at index 1 sits between "a" and the rest; the list stops at it, so only
    // "a" is shown.
    l.items.insert(1, {"", "no name", "X"});
    d.load(EditorOptions(), l, {});
    QCOMPARE(rows(d.templateList()), QStringList{"a"});
    // The first row is selected on load and its code is shown as separate lines.
    QCOMPARE(d.templateList()->currentIndex().row(), 0);
    QCOMPARE(d.templateCode()->lines(), (QStringList{"A1", "A2"}));
    // Four items: the three samples plus the unnamed one, all still in the editing copy.
    QCOMPARE(d.templates().items.size(), 4); // the rest is kept, only not listed
}

void TestEditorOptionsDialog::templatesAddEditDelete()
{
    ScriptedUi ui;
    TEditorOptionsDialog d(ui);
    // An empty grid is passed because this case only looks at the Code Insigth page.
    d.load(EditorOptions(), sampleTemplates(), {});

    // The code of a row is stored back when it changes and when the row is left.
    d.templateList()->setCurrentItem(d.templateList()->topLevelItem(1));
    // Selecting row 1 puts the code of "b" into the code view.
    QCOMPARE(d.templateCode()->lines(), QStringList{"B"});
    d.templateCode()->setText("B changed\n  |");
    // Leaving row 1 must have stored the text verbatim, leading blanks and the bar included.
    d.templateList()->setCurrentItem(d.templateList()->topLevelItem(0));
    QCOMPARE(d.templates().items[1].code, QString("B changed\n  |"));

    // Add: an empty name adds nothing; a name is appended and selected.
    ui.onDialog = answerTemplate("", "nothing");
    // With an empty name, nothing is added, and the count stays at the three samples.
    d.addTemplate();
    QCOMPARE(d.templates().items.size(), 3);
    ui.onDialog = answerTemplate("new", "a new one");
    d.addTemplate();
    // The title shows the dialog was opened as the add dialog.
    QCOMPARE(ui.titles.last(), QString("Add Code Template"));
    QCOMPARE(rows(d.templateList()), (QStringList{"a", "b", "c", "new"}));
    QCOMPARE(d.templateList()->currentItem()->text(0), QString("new"));
    // A new template starts with empty code.
    QCOMPARE(d.templates().items.last(), (CodeTemplate{"new", "a new one", ""}));
    // This code goes into the new, selected row, so the edit below can show that it survives a
    // rename.
    d.templateCode()->setText("begin end;");

    // Edit renames the selected row and keeps its code.
    ui.onDialog = answerTemplate("renamed", "desc");
    // Edit acts on the selected row, which is still "new" at index 3.
    d.editTemplate();
    QCOMPARE(ui.titles.last(), QString("Edit Code Template"));
    QCOMPARE(d.templates().items[3], (CodeTemplate{"renamed", "desc", "begin end;"}));
    QCOMPARE(d.templateList()->currentItem()->text(0), QString("renamed"));

    // Delete removes the selected row and shows the first.
    d.templateList()->setCurrentItem(d.templateList()->topLevelItem(1));
    // Row 1 is "b" at this point, so "b" is the one removed.
    d.deleteTemplate();
    QCOMPARE(rows(d.templateList()), (QStringList{"a", "c", "renamed"}));
    QCOMPARE(d.templates().items.size(), 3);
    // After a delete, row 0 is selected, and its two code lines are shown again.
    QCOMPARE(d.templateList()->currentIndex().row(), 0);
    QCOMPARE(d.templateCode()->lines(), (QStringList{"A1", "A2"}));
    // Cancelled dialogs change nothing.
    ui.onDialog = [](QDialog&) { return QDialog::Rejected; };
    // Both calls are answered with Rejected; neither the list nor the copy may change.
    d.addTemplate();
    d.editTemplate();
    QCOMPARE(rows(d.templateList()), (QStringList{"a", "c", "renamed"}));
}

void TestEditorOptionsDialog::okWritesTheTemplateFileAndCancelKeepsIt()
{
    // Every file of this case is written under home.root(), so the install folder below is private
    // to the test.
    lmbtest::TempHome home;
    const auto install = home.root() / "install";
    // The saved file's exact bytes are kept, so the cancelled run can be shown to leave the file
    // untouched.
    QVERIFY(sampleTemplates().save(codeTemplatesWritePath(install)));
    const std::string before = lmbtest::readFile(install / "data" / "CodeTemplates.dci");
    CodeEditor e;
    CodeTemplateCompletion live(&e);
    // The live completion holds the templates read from disk; the dialog must reach it only on OK.
    live.setTemplates(CodeTemplateList::load(codeTemplatesReadPath(install)));
    EditorOptions options;
    ScriptedUi ui;
    bool gridApplied = false;
    // Records whether runEditorOptions handed the grid on, which it must do only when the dialog
    // is accepted.
    const auto applyGrid = [&](const DesignerGrid&) { gridApplied = true; };

    // First run: "a" is deleted inside the dialog, and then the dialog is cancelled.
    ui.onDialog = [](QDialog& d) {
        auto* dlg = qobject_cast<TEditorOptionsDialog*>(&d);
        dlg->templateList()->setCurrentItem(dlg->templateList()->topLevelItem(0));
        dlg->deleteTemplate();
        return int(QDialog::Rejected);
    };
    // A cancelled run returns false and leaves the file bytes, the three live templates and the
    // grid as they were.
    QVERIFY(!runEditorOptions(ui, e, options, live, install, applyGrid));
    QCOMPARE(lmbtest::readFile(install / "data" / "CodeTemplates.dci"), before);
    QCOMPARE(live.templates().items.size(), 3);
    QVERIFY(!gridApplied);

    // Second run: the same delete, but this time the dialog is accepted.
    ui.onDialog = [](QDialog& d) {
        auto* dlg = qobject_cast<TEditorOptionsDialog*>(&d);
        dlg->templateList()->setCurrentItem(dlg->templateList()->topLevelItem(0));
        dlg->deleteTemplate();
        return int(QDialog::Accepted);
    };
    QVERIFY(runEditorOptions(ui, e, options, live, install, applyGrid));
    // With "a" gone, two templates are left, and "b" is now the first.
    QCOMPARE(live.templates().items.size(), 2);
    QCOMPARE(live.templates().items.first().name, QString("b"));
    // OK wrote the file, and reading it back gives exactly the live list.
    QCOMPARE(CodeTemplateList::load(install / "data" / "CodeTemplates.dci").items, live.templates().items);
    QVERIFY(gridApplied);
}

void TestEditorOptionsDialog::designerPage()
{
    // A fresh temporary home starts with nothing stored, so the settings that the clicks write
    // here stay inside this case.
    lmbtest::TempHome home;
    ScriptedUi ui;
    TEditorOptionsDialog d(ui);
    // The fields are visible, snap, x step and y step, as the checks below read them back through
    // grid().
    d.load(EditorOptions(), {}, DesignerGrid{true, false, 10, 12});
    auto* show = d.findChild<QCheckBox*>("CheckBox1");
    auto* snap = d.findChild<QCheckBox*>("CheckBox2");
    QVERIFY(show->isChecked());
    QVERIFY(!snap->isChecked());
    QCOMPARE(d.grid().x, 10);
    QCOMPARE(d.grid().y, 12);
    // A click writes at once.
    QVERIFY(platform::settings::general::ShowGrid.read());
    show->click();
    QVERIFY(!platform::settings::general::ShowGrid.read());
    snap->click();
    QVERIFY(platform::settings::general::SnapToGrid.read());
    // Steps are kept within 2..32.
    d.findChild<QSpinBox*>("SpinEdit1")->setValue(1);
    d.findChild<QSpinBox*>("SpinEdit2")->setValue(40);
    QCOMPARE(d.grid().x, 2);
    QCOMPARE(d.grid().y, 32);
    // grid() follows the two clicks above: the grid is no longer shown, and snap is now on.
    QVERIFY(!d.grid().visible);
    QVERIFY(d.grid().snap);
}

void TestEditorOptionsDialog::otherPagesWriteTheOptions()
{
    ScriptedUi ui;
    TEditorOptionsDialog d(ui);
    EditorOptions options;
    // The dialog is loaded with default options, no templates and a default grid.
    d.load(options, {}, {});
    d.findChild<QSpinBox*>("eTabWidth")->setValue(3);
    d.findChild<QCheckBox*>("ckShowSpecialChars")->setChecked(true);
    // Keystrokes: give "Delete current line" Ctrl+K.
    auto* keys = d.findChild<QTreeWidget*>("KeyList");
    // row stays at -1 if no entry carries this name, and the QVERIFY below then stops the case
    // before the row is used.
    int row = -1;
    for (int i = 0; i < keys->topLevelItemCount(); ++i) {
        if (keys->topLevelItem(i)->text(0) == "Delete current line")
            row = i;
    }
    QVERIFY(row >= 0);
    keys->setCurrentItem(keys->topLevelItem(row));
    const int ctrlK = combinedKey(Qt::ControlModifier, Qt::Key_K);
    d.findChild<QKeySequenceEdit*>("hkKey1")->setKeySequence(QKeySequence(ctrlK));
    // The update button assigns the sequence in hkKey1 to the row selected in KeyList.
    d.findChild<QPushButton*>("btnUpdateKey")->click();
    // Color: reserved words underlined, not bold.
    d.findChild<QListWidget*>("lbElements")->setCurrentRow(CodeEditor::Keyword);
    d.findChild<QCheckBox*>("ckBold")->setChecked(false);
    d.findChild<QCheckBox*>("ckUnderline")->setChecked(true);

    // store writes the dialog's state into options, and applyTo then sets up a new editor from it,
    // so every check below goes through the stored form.
    d.store(options);
    QCOMPARE(options.container().integer("TabWidth"), 3);
    CodeEditor e;
    options.applyTo(e);
    QCOMPARE(e.tabWidth(), 3);
    // Ticking ckShowSpecialChars turns into visible whitespace in the editor.
    QCOMPARE(e.whitespaceVisibility(), QsciScintilla::WsVisible);
    QCOMPARE(e.keysOf(QsciCommand::LineDelete).key, ctrlK);
    // Ctrl+J for template completion is still present, although this binding was never touched.
    QCOMPARE(e.keysOf(kTemplateCompletionCommand).key, combinedKey(Qt::ControlModifier, Qt::Key_J));
    QVERIFY(e.textStyle(CodeEditor::Keyword).underline);
    QVERIFY(!e.textStyle(CodeEditor::Keyword).bold);
    // Only the bold and underline boxes changed, so the keyword colour keeps its value.
    QCOMPARE(e.textStyle(CodeEditor::Keyword).foreground, QColor(0x00, 0x00, 0x80));
    // Only the changed binding is stored, beside Ctrl+J.
    QCOMPARE(readKeystrokes(options.container()).size(), 2);
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEditorOptionsDialog)
#include "tst_editor_options_dialog.moc"
