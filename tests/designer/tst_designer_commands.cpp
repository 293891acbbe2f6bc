// The designer's commands as a user reaches them: the context menu and its state, the clipboard and
// its key rule, undo and redo of every change, form files, the palette's categories and drawing,
// the designer's modes, where the keyboard goes, the grid settings and placeholders kept through a
// saved project.
#include "designer/align_dialog.h"
#include "designer/inspector/quick_edit_menu.h"
#include "designer_fixture.h"
#include "editor/code_editor.h"
#include "platform/settings.h"
#include "vcl/property_editing.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <functional>

using namespace lmbtest;
using shell::BoxAnswer;

namespace {

// Form shared by most cases. Panel1 at (40, 40), 200 x 160, holds Button1 near its top left, so
// the panel's lower right part is empty and a click there selects the panel. Label1's FocusControl
// points at Edit1, so deleting Edit1 has to clear a reference as well. The point (380, 280) lies
// on none of the controls and so hits the bare form.
const std::string kForm =
    formWith("  object Panel1: TPanel\n    Left = 40\n    Top = 40\n    Width = 200\n"
             "    Height = 160\n"
             "    object Button1: TButton\n      Left = 16\n      Top = 16\n"
             "      Width = 75\n      Height = 25\n    end\n  end\n"
             "  object Label1: TLabel\n    Left = 300\n    Top = 20\n    Caption = 'Hi'\n"
             "    FocusControl = Edit1\n  end\n"
             "  object Edit1: TEdit\n    Left = 260\n    Top = 60\n    Width = 121\n"
             "    Height = 21\n  end\n");

using Command = std::function<void(DesignerStudio&)>;

} // namespace
// Lets a std::function travel through a QTest data column; without it, addColumn<Command> and
// QFETCH(Command, ...) cannot compile.
Q_DECLARE_METATYPE(Command)

class TestDesignerCommands : public QObject {
    Q_OBJECT
private slots:
    void contextMenuFollowsTheSelection_data();
    void contextMenuFollowsTheSelection();
    void menuCommandsThatMarkTheProjectModified();
    void clipboardKeysNeedExactlyCtrl();
    void pastedTextFromAnEditorIsRead();
    void everyChangeUndoesToTheSameBytes_data();
    void everyChangeUndoesToTheSameBytes();
    void newAndOpenStartANewHistory();
    void savingAFormFile();
    void loadingAFormFile();
    void paletteCategories();
    void paletteDrawing();
    void designerModes();
    void keyboardStaysInTheEditor();
    void undoFollowsTheUsersAttention();
    void gridSettingsReadAndWritten();
    void placeholdersKeepTheirProperties();
};

// ---------------------------------------------------------------------------------------------------

void TestDesignerCommands::contextMenuFollowsTheSelection_data()
{
    // The select column lists component names. An empty list selects nothing, so the menu
    // describes the form itself.
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<int>("locks"); // of the first selected control
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("controlCommands");
    QTest::addColumn<QStringList>("checkedLocks");
    QTest::addColumn<bool>("visibleChecked");
    // Nothing is chosen, so no locks are set and every control command is disabled; the header
    // names the form.
    QTest::newRow("the form") << QStringList{} << 0 << "Form1: TForm" << false << QStringList{} << true;
    // NoMove and NoCopy on the single Label1 appear as the checked Nomove1 and Nocopy1 entries,
    // and NoCopy also disables Copy111.
    QTest::newRow("one label") << QStringList{"Label1"} << int(vcl::NoMove | vcl::NoCopy) << "Label1: TLabel"
                               << true << QStringList{"Nomove1", "Nocopy1"} << true;
    // Label1 carries NoMove, yet no lock entry is checked once two controls are selected, and the
    // header only counts them.
    QTest::newRow("two controls") << QStringList{"Label1", "Edit1"} << int(vcl::NoMove) << "2 items selected."
                                  << true << QStringList{} << true;
    // Edit1 was hidden before selection, so the Visible submenu's mark is off only in this row.
    // The "two controls" row also holds Edit1, after Label1, and still expects it on.
    QTest::newRow("a hidden edit") << QStringList{"Edit1"} << 0 << "Edit1: TEdit" << true << QStringList{}
                                   << false;
}

void TestDesignerCommands::contextMenuFollowsTheSelection()
{
    QFETCH(QStringList, select);
    QFETCH(int, locks);
    QFETCH(QString, header);
    QFETCH(bool, controlCommands);
    QFETCH(QStringList, checkedLocks);
    QFETCH(bool, visibleChecked);
    DesignerStudio s;
    s.load(kForm);
    // Hidden for every row, so the Visible mark is meant to react only where the hidden control is
    // selected.
    s.c("Edit1").setBoolean("Visible", false);
    std::vector<vcl::Component*> chosen;
    for (const QString& name : select)
        chosen.push_back(&s.c(name.toLatin1().constData()));
    s.d().setSelection(chosen);
    // Locks go on the first selected control only, and after setSelection, so the menu prepared
    // below sees them.
    if (!chosen.empty())
        chosen.front()->setLocks(static_cast<vcl::DesignLocks>(locks));
    // Called after the selection and locks are set, so the header, enabled states and checks
    // reflect them.
    s.menu().prepare(s.d());

    QCOMPARE(s.menu().header()->text(), header);
    // These three TBXItem commands and the five lock entries are enabled exactly when a control,
    // not the form, is selected.
    for (const char* name : {"TBXItem26", "TBXItem31", "TBXItem30", "Nodelete1", "Nomove1", "Noresize1",
                             "Noinsertin1", "Nocopy1"})
        QCOMPARE(s.menu().action(name)->isEnabled(), controlCommands);
    // Checked lock entries are gathered in this fixed order, so the expected list must use the
    // same order.
    QStringList checked;
    for (const char* name : {"Nodelete1", "Nomove1", "Noresize1", "Noinsertin1", "Nocopy1"})
        if (s.menu().action(name)->isChecked())
            checked << name;
    QCOMPARE(checked, checkedLocks);
    QCOMPARE(s.menu().visibleMenu()->menuAction()->isChecked(), visibleChecked);
    // Copy and cut follow what may be copied; paste what the clipboard holds.
    const bool copyable = !chosen.empty() && (chosen.size() > 1 || !(locks & vcl::NoCopy));
    QCOMPARE(s.menu().action("Copy111")->isEnabled(), copyable);
    // The quick edit menu has entries for one selected component only (the form alone counts).
    emit s.menu().menu()->aboutToShow();
    // The "(Empty)" entry exists precisely when the selection size differs from one.
    QCOMPARE(s.feature().quickEdit()->entry("(Empty)") != nullptr, s.d().selection().size() != 1);
}

// Align to grid, the z-order and Visible mark the project modified even where nothing changed;
// the lock flags never do.
void TestDesignerCommands::menuCommandsThatMarkTheProjectModified()
{
    DesignerStudio s;
    // Edit1 sits at (8, 8) with size 120 x 24, all multiples of 8, so aligning to the grid moves
    // nothing and the modified flag is the only effect.
    s.load(formWith("  object Edit1: TEdit\n    Left = 8\n    Top = 8\n    Width = 120\n    Height = 24\n"
                    "  end\n"));
    s.d().select(&s.c("Edit1"));
    // The flag is cleared and the menu prepared again before each command, so every trigger is
    // judged alone.
    for (const char* name : {"TBXItem27", "TBXItem31", "TBXItem30", "TBXItem28", "Nomove1", "Nocopy1"}) {
        s.main->setModified(false);
        s.menu().prepare(s.d());
        s.menu().action(name)->trigger();
        // Names starting with "TBX" are expected to set the modified flag; Nomove1 and Nocopy1
        // must leave it clear.
        QCOMPARE(s.main->modified(), QByteArray(name).startsWith("TBX"));
    }
    // None of the six commands may push an undo step.
    QCOMPARE(s.d().undoStack()->count(), 0);
}

void TestDesignerCommands::clipboardKeysNeedExactlyCtrl()
{
    DesignerStudio s;
    s.load(kForm);
    // Emptied first, so the check below cannot pass on an earlier copy.
    QApplication::clipboard()->clear();
    s.click(s.rectOf("Edit1").center());
    // Ctrl with Shift does not copy, and Ctrl with Alt does not cut; only a bare Ctrl modifier
    // counts.
    s.key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!clipboardHasComponents());
    s.key(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(s.form().findComponent("Edit1"));

    s.key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // The copy carries the components format and also plain text in the form's own "object ...
    // end" syntax.
    QVERIFY(mime->hasFormat(designer::kComponentsMimeType));
    QVERIFY(mime->text().startsWith("object Edit1: TEdit"));
    s.key(Qt::Key_V, Qt::ControlModifier);
    // The copy gets the next free name and is selected.
    QCOMPARE(s.selectionNames(), QStringList{"Edit2"});
    // With the form selected, the paste keeps the source bounds rather than moving to the mouse.
    QCOMPARE(s.bounds("Edit2"), s.bounds("Edit1"));

    // Cutting the selected Edit2 frees its name again, so the next paste reuses it.
    s.key(Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!s.form().findComponent("Edit2"));
    // Pasting with a container selected puts the components into it.
    s.click(s.rectOf("Panel1").topLeft() + QPoint(150, 120));
    s.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.c("Edit2").parent(), &s.c("Panel1"));
    // Paste, cut and paste make three undo steps; copying adds none.
    QCOMPARE(s.d().undoStack()->count(), 3);
}

void TestDesignerCommands::pastedTextFromAnEditorIsRead()
{
    DesignerStudio s;
    s.load(kForm);
    // A snippet edited in a text editor, its name colliding with one on the form.
    QApplication::clipboard()->setText(
        "object Label1: TLabel\r\n  Left = 8\r\n  Top = 200\r\n  Caption = 'Edited'\r\nend\r\n");
    QVERIFY(s.d().canPaste());
    // Selects the bare form, so the snippet goes onto the form itself.
    s.click({380, 280});
    s.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.selectionNames(), QStringList{"Label2"});
    QCOMPARE(s.c("Label2").text("Caption"), std::string("Edited"));

    // Text that is no form: nothing changes and the user is told.
    QApplication::clipboard()->setText("object Label1: TLabel\n  Left = \nend\n");
    const std::string before = s.stream();
    s.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.stream(), before);
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes.front().caption, QString("Error"));
    QApplication::clipboard()->setText("plain words");
    // Text that does not begin like a form object is not offered for pasting at all.
    QVERIFY(!s.d().canPaste());
}

// ---------------------------------------------------------------------------------------------------

void TestDesignerCommands::everyChangeUndoesToTheSameBytes_data()
{
    QTest::addColumn<Command>("command");
    // Helper that selects the named components in the given order; a name that is not on the form
    // fails inside s.c.
    auto select = [](DesignerStudio& s, std::initializer_list<const char*> names) {
        std::vector<vcl::Component*> chosen;
        for (const char* n : names)
            chosen.push_back(&s.c(n));
        s.d().setSelection(chosen);
    };
    QTest::newRow("insert") << Command([](DesignerStudio& s) {
        s.choose("TCheckBox");
        s.click({100, 250});
    });
    // Dragging a rectangle sets the size of the new memo as well as its place.
    QTest::newRow("insert a rectangle") << Command([](DesignerStudio& s) {
        s.choose("TMemo");
        s.drag({300, 200}, {380, 280});
    });
    // Deleting Edit1 clears Label1's FocusControl; undo brings both back.
    QTest::newRow("delete") << Command([select](DesignerStudio& s) {
        select(s, {"Edit1", "Panel1"});
        s.d().deleteSelection();
    });
    // A cut removes Edit1 and so also touches Label1's FocusControl.
    QTest::newRow("cut") << Command([select](DesignerStudio& s) {
        select(s, {"Edit1"});
        s.d().cut();
    });
    QTest::newRow("paste") << Command([select](DesignerStudio& s) {
        select(s, {"Panel1"});
        // The copy leaves no undo step, so the single step counted later is the paste of the panel
        // with its button.
        s.d().copy();
        s.d().paste();
    });
    QTest::newRow("drag") << Command([](DesignerStudio& s) {
        const QPoint at = s.rectOf("Edit1").center();
        // Subtracting (100, -50) moves Edit1 100 pixels left and 50 down.
        s.drag(at, at - QPoint(100, -50));
    });
    QTest::newRow("resize a panel") << Command([](DesignerStudio& s) {
        // Selects Panel1 through its empty area first, since handles are drawn only for a
        // selection.
        s.click(s.rectOf("Panel1").topLeft() + QPoint(150, 120));
        const QPoint corner =
            designer::handleRect(s.rectOf("Panel1"), designer::Handle::BottomRight).center();
        s.drag(corner, corner + QPoint(30, 20));
    });
    // A plain Left moves Edit1 and Shift+Up resizes it; the shared check afterwards expects
    // exactly one undo step for the pair.
    QTest::newRow("arrow keys") << Command([](DesignerStudio& s) {
        s.click(s.rectOf("Edit1").center());
        s.key(Qt::Key_Left);
        s.key(Qt::Key_Up, Qt::ShiftModifier);
    });
    QTest::newRow("bring to front") << Command([select](DesignerStudio& s) {
        select(s, {"Panel1"});
        s.d().bringToFront();
    });
    QTest::newRow("send to back") << Command([select](DesignerStudio& s) {
        select(s, {"Edit1"});
        s.d().sendToBack();
    });
    QTest::newRow("visible") << Command([select](DesignerStudio& s) {
        select(s, {"Edit1", "Label1"});
        // The Visible command applied to two controls at once.
        s.menu().action("TBXItem29")->trigger();
    });
    QTest::newRow("align") << Command([select](DesignerStudio& s) {
        select(s, {"Label1", "Edit1", "Panel1"});
        // Three controls aligned on both axes in one command.
        s.d().align(designer::HAlign::RightSides, designer::VAlign::Centers);
    });
    QTest::newRow("align to grid") << Command([select](DesignerStudio& s) {
        select(s, {"Edit1", "Label1"}); // Edit1 at (260, 60) goes to (264, 64)
        s.d().alignToGrid();
    });
    // What the inspector does: several values of several components as one command.
    QTest::newRow("property change") << Command([](DesignerStudio& s) {
        // The whole lambda runs inside one changeProperties call, so the form's Color, Label1's
        // Caption and Panel1's Font.Style become a single undo step.
        s.d().changeProperties("Color", [&] {
            vcl::setFromText(s.form(), "Color", "clRed");
            vcl::setFromText(s.c("Label1"), "Caption", "Changed");
            vcl::setFromText(s.c("Panel1"), "Font.Style", "[fsBold]");
        });
    });
    // Renaming goes through the same property command path and must restore the old name on undo.
    QTest::newRow("renamed") << Command(
        [](DesignerStudio& s) { s.d().changeProperties("Name", [&] { s.c("Edit1").setName("Answer"); }); });
    QTest::newRow("load form from file") << Command([](DesignerStudio& s) {
        // Written into the fixture's home folder. The open dialog returns it, and Yes answers the
        // confirmation box.
        const auto file = s.home.writeFile("other.dfm", formWith("  object Shape1: TShape\n  end\n"));
        s.prompter.openAnswers = {QString::fromStdString(file.string())};
        s.prompter.answers = {BoxAnswer::Yes};
        s.menu().action("TBXItem35")->trigger();
    });
}

void TestDesignerCommands::everyChangeUndoesToTheSameBytes()
{
    QFETCH(Command, command);
    DesignerStudio s;
    s.load(kForm);
    // The component stream serves as the byte-exact picture of the form, before and after.
    const std::string original = s.stream();
    command(s);
    const std::string changed = s.stream();
    QVERIFY(changed != original);
    // Every row, however many components it touches, must produce exactly one undo step.
    QCOMPARE(s.d().undoStack()->count(), 1);
    // Cleared here so the check after the undo proves that undoing marks the project modified.
    s.main->setModified(false);

    s.d().undoStack()->undo();
    QCOMPARE(s.stream(), original);
    QVERIFY(s.main->modified());
    // Redo must reproduce the changed bytes, and a second undo must return to the original again.
    s.d().undoStack()->redo();
    QCOMPARE(s.stream(), changed);
    s.d().undoStack()->undo();
    QCOMPARE(s.stream(), original);
    // The form is usable after all that: the views show the model.
    QCOMPARE(s.rectOf("Label1").topLeft(), s.bounds("Label1").topLeft());
}

void TestDesignerCommands::newAndOpenStartANewHistory()
{
    DesignerStudio s;
    // Works on the blank project that the fixture starts with, no form loaded.
    s.choose("TButton");
    s.click({40, 40});
    QCOMPARE(s.d().undoStack()->count(), 1);
    const QString path = s.path("one.lmb");
    s.prompter.saveAnswers = {path};
    // The save dialog is answered from saveAnswers, and afterwards the project counts as
    // unmodified.
    s.main->SaveAs();
    QVERIFY(!s.main->modified());
    // A new project empties the history while the designer stays attached to the new form.
    s.main->NewProject();
    QCOMPARE(s.d().undoStack()->count(), 0);
    QVERIFY(s.d().isAttached());
    s.choose("TButton");
    s.click({40, 40});
    // The second insert made the project modified, so loading asks whether to save; No discards
    // that change.
    s.prompter.answers = {BoxAnswer::No};
    QVERIFY(s.main->LoadProject(path, true));
    QCOMPARE(s.d().undoStack()->count(), 0);
    // Button1 comes from the saved file, and the history starts again from zero.
    QVERIFY(s.form().findComponent("Button1"));
    QVERIFY(s.d().isActive());
}

// ---------------------------------------------------------------------------------------------------

void TestDesignerCommands::savingAFormFile()
{
    DesignerStudio s;
    s.load(kForm);
    const QString path = s.path("saved.dfm");
    // Each call answers the save dialog with the same path, the chosen filter and the message box
    // answers, then returns the bytes written.
    auto save = [&](int filter, QList<BoxAnswer> answers) {
        s.prompter.saveAnswers = {path};
        s.prompter.filterAnswers = {filter};
        s.prompter.answers = answers;
        s.prompter.boxes.clear();
        s.menu().action("TBXItem34")->trigger();
        return readFile(path.toStdString());
    };
    // The text filter answered No writes a binary form resource.
    std::string bytes = save(1, {BoxAnswer::No});
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].caption, QString("Warning"));
    QVERIFY(s.prompter.boxes[0].text.startsWith("Saving the form as Text DFM"));
    QCOMPARE(vcl::detectFormFileFormat(bytes), vcl::FormFileFormat::Resource);
    // The save dialog opens on filter index 0 with the form's name, the dfm suffix and an
    // overwrite prompt.
    const frame::FileDialogRequest& r = s.prompter.fileRequests.last();
    QCOMPARE(r.initialName, QString("Form1"));
    QCOMPARE(r.filterIndex, 0);
    QCOMPARE(r.defaultSuffix, QString("dfm"));
    QVERIFY(r.overwritePrompt);

    bytes = save(1, {BoxAnswer::Yes});
    QCOMPARE(vcl::detectFormFileFormat(bytes), vcl::FormFileFormat::Text);
    QVERIFY(bytes.find("object Label1: TLabel") != std::string::npos);
    // Filter 0 shows no warning and writes a resource, and that resource reads back to the same
    // stream.
    bytes = save(0, {});
    QVERIFY(s.prompter.boxes.isEmpty());
    QCOMPARE(vcl::detectFormFileFormat(bytes), vcl::FormFileFormat::Resource);
    QCOMPARE(vcl::writeComponentStream(*vcl::readFormFileBytes(bytes)), s.stream());
    // Saving changes nothing of the form.
    QCOMPARE(s.d().undoStack()->count(), 0);
}

void TestDesignerCommands::loadingAFormFile()
{
    DesignerStudio s;
    s.load(kForm);
    const std::string original = s.stream();
    // Each call writes the file, queues the open answer and the box answer, and clears the boxes
    // and the modified flag, so each case starts fresh.
    auto loadFile = [&](const std::string& name, const std::string& bytes, BoxAnswer answer) {
        const auto file = s.home.writeFile(name, bytes);
        s.prompter.openAnswers = {QString::fromStdString(file.string())};
        s.prompter.answers = {answer};
        s.prompter.boxes.clear();
        s.main->setModified(false);
        s.menu().action("TBXItem35")->trigger();
    };
    // "No" to the question changes nothing.
    loadFile("other.dfm", formWith("  object Shape1: TShape\n  end\n"), BoxAnswer::No);
    QCOMPARE(s.stream(), original);
    QVERIFY(!s.main->modified());
    // The first box is always the confirmation question, with a CRLF inside its text.
    QCOMPARE(s.prompter.boxes[0].text,
             QString("Load form from file. This can not be undone.\r\nAre you sure ?"));

    // Neither a binary nor a text form, a class no form may hold, a root that is no form: the error
    // box, and the old form stays in the designer, editable.
    const std::string bad[] = {"just some words", formWith("  object Grid1: TStringGrid\n  end\n"),
                               "object Button1: TButton\nend\n"};
    // Each bad file gives the question and then the error, two boxes in all. The stream is
    // unchanged, yet the flag, cleared by loadFile, is set again.
    for (const std::string& bytes : bad) {
        loadFile("bad.dfm", bytes, BoxAnswer::Yes);
        QCOMPARE(s.prompter.boxes.size(), 2);
        QCOMPARE(s.prompter.boxes[1].text, QString("An error occured while loading the selected form."));
        QCOMPARE(s.prompter.boxes[1].caption, QString("Error"));
        QCOMPARE(s.stream(), original);
        QVERIFY(s.main->modified());
        QVERIFY(s.d().isActive() && s.main->designForm()->isVisible());
        // After the error no modal dialog is left open that would block the designer.
        QVERIFY(!s.main->dialogActive());
    }
    s.choose("TButton");
    s.click({380, 280});
    // kForm already holds Button1, so a working insert on the kept form yields Button2.
    QVERIFY(s.form().findComponent("Button2"));

    // A text form replaces the design form, and the project counts as modified.
    loadFile("other.dfm",
             "object Menu: TForm\r\n  Caption = 'Loaded'\r\n  object Shape1: TShape\r\n  end\r\nend\r\n",
             BoxAnswer::Yes);
    QCOMPARE(s.form().name(), std::string("Menu"));
    QVERIFY(s.form().findComponent("Shape1"));
    QCOMPARE(s.main->designForm()->windowTitle(), QString("Loaded"));
    // After loading, the new root is the selection, and the main window designs that form.
    QCOMPARE(s.selectionNames(), QStringList{"Menu"});
    QVERIFY(s.main->modified());
    QCOMPARE(s.main->designedForm(), &s.form());
}

// ---------------------------------------------------------------------------------------------------

void TestDesignerCommands::paletteCategories()
{
    DesignerStudio s;
    designer::PalettePanel& p = s.palette();
    QCOMPARE(p.currentCategory(), QString("All Controls"));
    // All Controls lists 38 rows, row 0 being the selector entry.
    QCOMPARE(p.list()->count(), 38);
    QCOMPARE(p.list()->currentRow(), 0);
    QMenu* menu = p.categoryMenu();
    auto item = [menu](const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    QVERIFY(item("All Controls")->isChecked());

    // A control is chosen before switching category, to show that the switch drops the choice.
    s.choose("TButton");
    item("ActiveX")->trigger();
    // Five rows, but the info text says four controls, because the selector row is no control.
    QCOMPARE(p.list()->count(), 5);
    QCOMPARE(p.list()->currentRow(), 0);
    QVERIFY(item("ActiveX")->isChecked() && !item("All Controls")->isChecked());
    emit menu->aboutToShow();
    QCOMPARE(p.infoText(), QString("Showing 4 controls."));
    // The category change put the list back on the selector, so nothing waits to be inserted.
    QVERIFY(!p.insertingClass());

    item("Extra")->trigger();
    // The row reads "TNoteBook" while the class it inserts is named TNotebook.
    QCOMPARE(p.list()->item(1)->text(), QString("TNoteBook"));
    p.list()->setCurrentRow(1);
    QCOMPARE(QString::fromStdString(p.insertingClass()->name), QString("TNotebook"));
    // Enter on an entry inserts it into the form from the keyboard.
    emit p.list()->itemActivated(p.list()->item(1));
    QVERIFY(s.form().findComponent("Notebook1"));
    QCOMPARE(p.list()->currentRow(), 0);
}

void TestDesignerCommands::paletteDrawing()
{
    DesignerStudio s;
    designer::PalettePanel& p = s.palette();
    // A distinct theme colour, so sampled pixels can tell the ordinary background apart from other
    // colours.
    p.setThemeColor(QColor(0xEE, 0xDD, 0xCC));
    p.resize(180, 300);
    // No current row and no selection, so highlight colours cannot affect the sampled pixels.
    p.list()->setCurrentRow(-1);
    p.list()->clearSelection();
    const QImage img = p.list()->viewport()->grab().toImage();
    // Screenshots are written only when this variable names a folder; the checks below run either
    // way.
    const QString shots = qEnvironmentVariable("LMB_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        img.save(shots + "/palette_all.png");
    const QRect selector = p.list()->visualItemRect(p.list()->item(0));
    const QRect label = p.list()->visualItemRect(p.list()->item(1));
    // The selector row is 26 pixels high with a white background; ordinary rows use the theme
    // colour.
    QCOMPARE(selector.height(), 26);
    QCOMPARE(img.pixelColor(selector.right() - 2, selector.top() + 3), QColor(Qt::white));
    QCOMPARE(img.pixelColor(label.right() - 2, label.top() + 3), QColor(0xEE, 0xDD, 0xCC));
    // A silver line under every entry, across the whole list.
    QCOMPARE(img.pixelColor(2, label.bottom()), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(img.pixelColor(img.width() - 1, label.bottom()), QColor(0xC0, 0xC0, 0xC0));
    // The picture at the left, then the text after it.
    auto inked = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += img.pixelColor(x, y) != QColor(0xEE, 0xDD, 0xCC);
        return n;
    };
    // More than 30 inked pixels in the 24 x 24 box at the left, and again where the text starts,
    // 30 pixels in.
    QVERIFY(inked(QRect(label.left() + 1, label.top() + 1, 24, 24)) > 30);
    QVERIFY(inked(QRect(label.left() + 30, label.top() + 4, 40, 18)) > 30);
    if (!shots.isEmpty()) {
        // Extra pictures of the Win32 category, taken only when screenshots are asked for.
        p.chooseCategory("Win32");
        p.list()->setCurrentRow(2);
        p.list()->viewport()->grab().save(shots + "/palette_win32.png");
    }
}

// ---------------------------------------------------------------------------------------------------

void TestDesignerCommands::designerModes()
{
    DesignerStudio s;
    s.load(kForm);
    // A compile makes the designer inactive: clicks neither select nor insert.
    s.main->setCompiling(true);
    s.main->updateCommandStates();
    QVERIFY(s.d().isAttached() && !s.d().isActive());
    s.choose("TButton");
    s.click(s.rectOf("Edit1").center());
    // The click on Edit1 selects nothing new, and the chosen TButton is not inserted.
    QCOMPARE(s.selectionNames(), QStringList{"Form1"});
    QVERIFY(!s.form().findComponent("Button2"));
    // The locks of Edit1 stay untouched while inactive.
    QCOMPARE(s.d().locks(s.c("Edit1")), vcl::DesignLocks{0});
    // Closing the form is refused, during a compile and otherwise.
    QVERIFY(!s.main->designForm()->close());
    s.main->setCompiling(false);
    s.main->updateCommandStates();
    QVERIFY(!s.main->designForm()->close());
    QCOMPARE(s.prompter.captions(), (QStringList{"Not now ...", "Not now ..."}));
    QCOMPARE(s.prompter.boxes[0].text, QString("This will close the application at runtime."));
    QVERIFY(s.d().isActive());

    // A test run detaches the designer and hides the form until it ends.
    s.main->setTestRunActive(true);
    QVERIFY(!s.d().isAttached());
    QVERIFY(!s.main->designForm()->isVisible());
    QVERIFY(!s.feature().undoStack());
    s.main->setTestRunActive(false);
    QVERIFY(s.d().isActive());
    QVERIFY(s.main->designForm()->isVisible());
    // The TButton chosen before the compile is still pending, so this click inserts Button2.
    s.click(s.rectOf("Edit1").center());
    QVERIFY(s.form().findComponent("Button2"));
}

void TestDesignerCommands::keyboardStaysInTheEditor()
{
    DesignerStudio s;
    editor::CodeEditor& e = *s.main->codeEditor();
    s.main->activateWindow();
    // Only an active window can give its widgets keyboard focus, so this waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(s.main.get()));
    e.setFocus();
    // Focus changes arrive through events, so QTRY keeps polling until the editor holds focus.
    QTRY_COMPARE(QApplication::focusWidget(), &e);
    // A save hides the form while it runs and shows it again: the typing goes on in the editor.
    s.prompter.saveAnswers = {s.path("kept.lmb")};
    s.main->SaveAs();
    // Right after the save the main window still records the editor as its focus widget.
    QCOMPARE(s.main->focusWidget(), &e);
    // A short wait lets the form's hide and show events be processed before the application-wide
    // focus is checked.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeWindow(), s.main.get());
    QCOMPARE(QApplication::focusWidget(), &e);
    // So does the end of a test run, which hid the form while it ran.
    s.main->setTestRunActive(true);
    s.main->setTestRunActive(false);
    QTest::qWait(50);
    QVERIFY(s.main->designForm()->isVisible());
    QCOMPARE(QApplication::activeWindow(), s.main.get());
    QCOMPARE(QApplication::focusWidget(), &e);

    // Edited Form (F12) gives the form the keyboard; F12 there goes back to the editor.
    s.main->action("EditedForm1")->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(s.main->designForm()));
    QCOMPARE(QApplication::focusWidget(), &s.surface());
    // F12 goes to the focused design surface and sends the keyboard back to the editor.
    s.key(Qt::Key_F12);
    QTRY_COMPARE(QApplication::activeWindow(), s.main.get());
    QCOMPARE(QApplication::focusWidget(), &e);
}

void TestDesignerCommands::undoFollowsTheUsersAttention()
{
    DesignerStudio s;
    editor::CodeEditor& e = *s.main->codeEditor();
    e.setLines({"begin"});
    e.setFocus();
    // The caret goes after "begin", so typing " end" gives the line "begin end".
    e.setCaret(1, 6);
    QTest::keyClicks(&e, " end");
    // Inserting a button leaves the focus on the design surface, so Undo1 applies to the form, not
    // to the editor.
    s.choose("TButton");
    s.click({40, 40});
    QAction* undo = s.main->action("Undo1");
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QVERIFY(!s.form().findComponent("Button1"));
    QCOMPARE(e.lines(), QStringList{"begin end"});
    QVERIFY(s.main->action("Redo1")->isEnabled());
    s.main->action("Redo1")->trigger();
    QVERIFY(s.form().findComponent("Button1"));

    // Back in the editor, the same command undoes the typing.
    QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, {5, 5});
    undo->trigger();
    QVERIFY(s.form().findComponent("Button1"));
    QVERIFY(e.lines() != QStringList{"begin end"});
}

void TestDesignerCommands::gridSettingsReadAndWritten()
{
    // The settings are written before the studio starts, so the designer reads them at startup.
    DesignerStudio s([] {
        platform::settings::general::GridX.write(40);
        platform::settings::general::GridY.write(1);
        platform::settings::general::SnapToGrid.write(false);
    });
    const designer::GridSettings g = s.d().grid();
    // The stored 40 and 1 come back as 32 and 2, held within a range; snapping is off and the grid
    // stays visible.
    QCOMPARE(g.x, 32);
    QCOMPARE(g.y, 2);
    QVERIFY(!g.snap && g.visible);
    // The editor options' Designer page: its OK gives the designer the new grid at once.
    s.prompter.dialogs = {[](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("SpinEdit1")->setValue(12);
        dialog.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        return int(QDialog::Accepted);
    }};
    s.main->action("EditorOptions1")->trigger();
    QCOMPARE(s.d().grid().x, 12);
    QVERIFY(!s.d().grid().visible);
    // Cleared so that closing asks no save question.
    s.main->setModified(false);
    s.main->close();
    // The grid is stored on close, with y still the held value 2.
    QCOMPARE(platform::settings::general::GridX.read(), 12);
    QCOMPARE(platform::settings::general::GridY.read(), 2);
}

void TestDesignerCommands::placeholdersKeepTheirProperties()
{
    DesignerStudio s;
    // Four non-visual or embedded classes, with properties that must survive a save and load
    // unchanged.
    s.load(formWith(
        "  object Timer1: TTimer\n    Left = 24\n    Top = 200\n    Enabled = False\n"
        "    Interval = 250\n  end\n"
        "  object WebBrowser1: TWebBrowser\n    Left = 80\n    Top = 16\n    Width = 216\n"
        "    Height = 70\n    Offline = True\n    Silent = True\n    RegisterAsDropTarget = True\n  end\n"
        "  object ShockwaveFlash1: TShockwaveFlash\n    Left = 80\n    Top = 100\n  end\n"
        "  object MSAgent1: TMSAgent\n    Left = 64\n    Top = 200\n  end\n"));
    const std::string before = s.stream();
    const QString path = s.path("placeholders.lmb");
    s.prompter.saveAnswers = {path};
    s.main->SaveAs();
    // A new project first, so the load below really rebuilds the form from the file.
    s.main->NewProject();
    s.prompter.answers = {BoxAnswer::No};
    QVERIFY(s.main->LoadProject(path, true));
    QCOMPARE(s.stream(), before);
    QCOMPARE(s.c("Timer1").classInfo().name, std::string("TTimer"));
    // The timer's size was never written in the source, yet it reads back as the fixed 32 x 32
    // tile.
    QCOMPARE(s.bounds("Timer1"), QRect(24, 200, 32, 32));
    QCOMPARE(s.c("Timer1").integer("Interval"), 250);
    QVERIFY(!s.c("Timer1").boolean("Enabled"));
    QVERIFY(s.c("WebBrowser1").boolean("Offline") && s.c("WebBrowser1").boolean("Silent"));
    QCOMPARE(s.bounds("MSAgent1").topLeft(), QPoint(64, 200));
    // The tile is shown while designing although it is hidden after reading.
    QVERIFY(s.rectOf("MSAgent1").isValid());
}

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDesignerCommands)
#include "tst_designer_commands.moc"
