// The Inspector panel driven as a user drives it: click a value cell, type, Enter; pick from a
// drop-down; toggle a set element; and the events page, the component list, the options and the
// splitters. Every change is checked in the model and through undo and redo.
#include "designer/inspector/inspector_panel.h"
#include "designer/inspector/text_dialogs.h"
#include "inspector_fixture.h"
#include "platform/settings.h"
#include "support/temp_home.h"
#include "vcl/property_editing.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace designer::inspector;
using lmbtest::FakeDesigner;

namespace {

// Fixture for one panel on one fake designer. Members are built in declaration order, so d must
// stay above panel: the panel's initializer takes d, and swapping the two would hand it a designer
// that does not exist yet.
struct Panel {
    FakeDesigner d;
    InspectorPanel panel{d};

    Panel()
    {
        // The panel is given a fixed size and shown so that the simulated mouse clicks below have
        // laid-out, visible cells to hit.
        panel.resize(340, 700);
        panel.show();
        panel.setForm(d.theForm.get());
    }
    // A destructor body runs before any member is destroyed, so the panel lets go of the form
    // while both the panel and the designer still exist.
    ~Panel() { panel.setForm(nullptr); }

    void select(std::vector<vcl::Component*> components) { panel.setSelection(components); }

    // The value cell of a row ("Font/Size" for a row below another), expanded to and shown.
    QModelIndex cell(PropertyGrid* grid, const QString& path)
    {
        const QStringList parts = path.split('/');
        // With one part, the path names a top-level row. For "Font/Size" the parts are "Font" and
        // "Size": the parent is found, expanded, and the child is then looked up by parent and
        // child name. A missing top-level row returns an invalid index, which callers check with
        // isValid.
        QModelIndex at = grid->gridModel()->find(parts[0]);
        if (!at.isValid())
            return {};
        if (parts.size() > 1) {
            // The parent is expanded before the child lookup so that the child row is shown in the
            // view and can be scrolled to and clicked.
            grid->expand(at);
            at = grid->gridModel()->find(parts[0], parts[1]);
        }
        // Scrolling first keeps the cell's visualRect inside the viewport, so a click at its
        // centre lands on the cell and not outside the widget.
        grid->scrollTo(at);
        // Column 0 holds the row name and column 1 the value. An invalid index stays invalid here,
        // so a missing child still fails the caller's isValid check.
        return at.siblingAtColumn(1);
    }

    // Clicks the centre of the cell in viewport coordinates, as a user would, and returns whatever
    // editor the grid opened. The result can be null; the data-driven test checks it with QVERIFY,
    // while the other tests use it directly.
    ValueEditor* clickValue(PropertyGrid* grid, const QModelIndex& value)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(value).center());
        return grid->currentEditor();
    }
};

// Enter in an editor commits once the key press is through.
void enter(QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    // Callers read the model right after this returns, so any work the key press queued must have
    // run before then.
    QCoreApplication::processEvents();
}

// Reads the value straight from the component through vcl::displayText with a dotted model path
// such as "Font.Size". This lets the tests compare the model with the grid without going through
// the grid.
QString shown(const vcl::Component& c, const QString& path)
{
    return QString::fromStdString(vcl::displayText(c, path.toStdString()));
}

} // namespace

class TestInspectorPanel : public QObject {
    Q_OBJECT
private slots:
    void editingEachKindAsAUser_data();
    void editingEachKindAsAUser();
    void aBadValueShowsTheModelsMessageAndKeepsTheOldOne();
    void leavingTheCellCommitsWhatWasTyped();
    void twoSelectedControlsShareTheirCommonProperties();
    void readOnlyRowsOnlyWithTheOption();
    void referencesExpandInline();

    void eventStubIsAppendedOnceThenFound();
    void handlerColoursFollowTheScript_data();
    void handlerColoursFollowTheScript();
    void unregisteredEventTypesShowUnknown();

    void componentListFollowsTheSelection();
    void aTestRunEmptiesTheInspector();
    void optionsDialogAndSettings();
    void splittersFollowEachOther();
};

// Each row gives: the class to drop, the grid path (a '/' marks a child row), how the user edits
// it, the typed text or the item to pick, the model's dotted path, and the expected display text.
// For example, "nested" clicks Font/Size in the grid but reads Font.Size from the model. "set
// element" expects akRight to be added to the button's starting anchors.
void TestInspectorPanel::editingEachKindAsAUser_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("how"); // type, pick, toggle, cycle
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("path"); // as the model names it
    QTest::addColumn<QString>("after");
    QTest::newRow("text") << "TLabel"
                          << "Caption"
                          << "type"
                          << "Hello there"
                          << "Caption"
                          << "Hello there";
    QTest::newRow("integer") << "TButton"
                             << "Left"
                             << "type"
                             << "40"
                             << "Left"
                             << "40";
    QTest::newRow("enumeration") << "TLabel"
                                 << "Alignment"
                                 << "pick"
                                 << "taCenter"
                                 << "Alignment"
                                 << "taCenter";
    QTest::newRow("colour") << "TPanel"
                            << "Color"
                            << "pick"
                            << "clRed"
                            << "Color"
                            << "clRed";
    QTest::newRow("colour typed") << "TPanel"
                                  << "Color"
                                  << "type"
                                  << "$00112233"
                                  << "Color"
                                  << "$00112233";
    QTest::newRow("cursor") << "TLabel"
                            << "Cursor"
                            << "type"
                            << "crHandPoint"
                            << "Cursor"
                            << "crHandPoint";
    QTest::newRow("reference") << "TLabel"
                               << "FocusControl"
                               << "pick"
                               << "Edit1"
                               << "FocusControl"
                               << "Edit1";
    QTest::newRow("set element") << "TButton"
                                 << "Anchors/akRight"
                                 << "toggle"
                                 << ""
                                 << "Anchors"
                                 << "[akLeft,akTop,akRight]";
    QTest::newRow("boolean") << "TButton"
                             << "Visible"
                             << "cycle"
                             << ""
                             << "Visible"
                             << "False";
    QTest::newRow("nested") << "TButton"
                            << "Font/Size"
                            << "type"
                            << "14"
                            << "Font.Size"
                            << "14";
    QTest::newRow("character") << "TEdit"
                               << "PasswordChar"
                               << "type"
                               << "*"
                               << "PasswordChar"
                               << "*";
    QTest::newRow("name") << "TButton"
                          << "Name"
                          << "type"
                          << "OkButton"
                          << "Name"
                          << "OkButton";
}

void TestInspectorPanel::editingEachKindAsAUser()
{
    QFETCH(QString, cls);
    QFETCH(QString, row);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, path);
    QFETCH(QString, after);
    Panel p;
    // A TEdit is dropped first, away from the tested control, so that an Edit1 exists for the
    // "reference" row to pick. For the "character" row this makes the tested edit the second TEdit
    // on the form.
    p.d.add("TEdit", 8, 300);
    vcl::Component& c = p.d.add(cls.toLatin1().constData(), 8, 8);
    // Captured before any selection or editing, so undo can be checked against the component's
    // real starting value.
    const QString before = shown(c, path);
    p.select({&c});
    PropertyGrid* grid = p.panel.properties();
    const QModelIndex value = p.cell(grid, row);
    QVERIFY2(value.isValid(), qPrintable(row));

    // Set elements are toggled with Space on the grid's current row. No editor is opened for them.
    if (how == "toggle") {
        grid->setCurrentIndex(value);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
    } else {
        ValueEditor* editor = p.clickValue(grid, value);
        QVERIFY(editor);
        if (how == "type") {
            editor->selectAll();
            QTest::keyClicks(editor, input);
            enter(editor);
        } else if (how == "pick") {
            // Alt+Down opens the drop-down. The wanted item must match exactly once, and clicking
            // it is expected to commit without Enter.
            QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
            QListWidget* list = editor->choiceList();
            QVERIFY(list && list->isVisible());
            const QList<QListWidgetItem*> items = list->findItems(input, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        } else if (how == "cycle") {
            // A double-click on a boolean editor cycles the value; for Visible the expected result
            // is False.
            QTest::mouseDClick(editor, Qt::LeftButton);
        }
    }
    // One edit must give exactly one undo step and raise the designer's modified count. A set
    // element's row shows no text in either role, so toggle rows are compared with an empty
    // string.
    QCOMPARE(shown(c, path), after);
    QCOMPARE(p.d.stack.count(), 1);
    QVERIFY(p.d.modified > 0);
    // The cell is looked up again rather than reusing value, so the check does not depend on the
    // earlier index surviving the change.
    QCOMPARE(grid->gridModel()->data(p.cell(grid, row), Qt::DisplayRole).toString(),
             how == "toggle" ? QString() : after);
    // Undo must restore both the component and the grid's edit text. Redo must then bring back the
    // edited value.
    p.d.stack.undo();
    QCOMPARE(shown(c, path), before);
    QCOMPARE(grid->gridModel()->data(p.cell(grid, row), Qt::EditRole).toString(),
             how == "toggle" ? QString() : before);
    p.d.stack.redo();
    QCOMPARE(shown(c, path), after);
}

// The fake designer records message boxes in answers.boxes instead of showing them. The rejected
// text must leave Width at its starting value of 75, add no undo step, and put "75" back in the
// grid.
void TestInspectorPanel::aBadValueShowsTheModelsMessageAndKeepsTheOldOne()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    PropertyGrid* grid = p.panel.properties();
    ValueEditor* editor = p.clickValue(grid, p.cell(grid, "Width"));
    editor->selectAll();
    QTest::keyClicks(editor, "wide");
    enter(editor);
    QCOMPARE(p.d.answers.boxes.size(), 1);
    QCOMPARE(p.d.answers.boxes[0].text, QString("'wide' is not a valid integer value"));
    QCOMPARE(b.integer("Width"), 75);
    QCOMPARE(p.d.stack.count(), 0);
    QCOMPARE(grid->gridModel()->data(p.cell(grid, "Width")).toString(), QString("75"));
}

void TestInspectorPanel::leavingTheCellCommitsWhatWasTyped()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    PropertyGrid* grid = p.panel.properties();
    ValueEditor* editor = p.clickValue(grid, p.cell(grid, "Caption"));
    editor->selectAll();
    QTest::keyClicks(editor, "Typed");
    // Down moves to the next row, committing on the way.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(b.text("Caption"), std::string("Typed"));
    QCOMPARE(grid->currentIndex(), p.cell(grid, "Constraints"));
    // Clicking another row commits too.
    editor = p.clickValue(grid, p.cell(grid, "Width"));
    editor->selectAll();
    QTest::keyClicks(editor, "99");
    // Clicking the Left row commits the Width typed in the open editor. Two commits give two undo
    // steps.
    p.clickValue(grid, p.cell(grid, "Left"));
    QCOMPARE(b.integer("Width"), 99);
    QCOMPARE(p.d.stack.count(), 2);
}

void TestInspectorPanel::twoSelectedControlsShareTheirCommonProperties()
{
    Panel p;
    vcl::Component& a = p.d.add("TButton", 8, 8);
    vcl::Component& b = p.d.add("TLabel", 8, 80);
    p.select({&a, &b});
    // With two components selected, the combo box has no current item and shows the count as
    // placeholder text. The events tab (index 1) is disabled, and page 0 is current.
    QCOMPARE(p.panel.componentList()->currentIndex(), -1);
    QCOMPARE(p.panel.componentList()->placeholderText(), QString("2 items selected."));
    QVERIFY(!p.panel.pages()->isTabEnabled(1));
    QCOMPARE(p.panel.pages()->currentIndex(), 0);
    PropertyGrid* grid = p.panel.properties();
    // Name is not a common row, since each component keeps its own name.
    QVERIFY(!grid->gridModel()->find("Name").isValid());
    QCOMPARE(grid->gridModel()->data(p.cell(grid, "Top")).toString(), QString()); // 8 and 80
    ValueEditor* editor = p.clickValue(grid, p.cell(grid, "Top"));
    // No selectAll is needed here because the Top cell starts blank: the two Top values differ.
    QTest::keyClicks(editor, "30");
    enter(editor);
    QCOMPARE(a.integer("Top"), 30);
    QCOMPARE(b.integer("Top"), 30);
    // The single undo puts each component back to its own old value, 8 and 80, and not to one
    // shared value.
    p.d.stack.undo(); // one step for both
    QCOMPARE(a.integer("Top"), 8);
    QCOMPARE(b.integer("Top"), 80);

    // Going back to one component re-enables the events tab and makes it current in the list.
    p.select({&a});
    QVERIFY(p.panel.pages()->isTabEnabled(1));
    QCOMPARE(p.panel.componentList()->currentText(), QString("Button1"));
}

void TestInspectorPanel::readOnlyRowsOnlyWithTheOption()
{
    Panel p;
    vcl::Component& fader = p.d.add("TTextFader");
    p.select({&fader});
    PropertyGridModel* model = p.panel.properties()->gridModel();
    // The row name is used as the model spells it. Without the readOnly option the row does not
    // appear at all.
    QVERIFY(!model->find("ReapeatedCount").isValid());
    InspectorOptions o = p.panel.options();
    o.readOnly = true;
    p.panel.setOptions(o);
    // The same model pointer is queried after setOptions, so the panel rebuilds the rows in place
    // rather than replacing the model.
    const QModelIndex row = model->find("ReapeatedCount");
    QVERIFY(row.isValid());
    // With the option on, the row appears, but its value cell carries no ItemIsEditable flag.
    QVERIFY(!(model->flags(row.siblingAtColumn(1)) & Qt::ItemIsEditable));
}

void TestInspectorPanel::referencesExpandInline()
{
    Panel p;
    p.d.add("TEdit", 8, 200);
    vcl::Component& label = p.d.add("TLabel");
    // The reference is set by name before selection, so the grid's first build already shows the
    // row expandable.
    label.setText("FocusControl", "Edit1");
    p.select({&label});
    PropertyGrid* grid = p.panel.properties();
    PropertyGridModel* model = grid->gridModel();
    const QModelIndex ref = model->find("FocusControl");
    QVERIFY(model->hasChildren(ref));
    QCOMPARE(model->data(ref, Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0, 0)); // maroon
    // A row of the referenced edit, in the sub-property colour, edits the edit.
    ValueEditor* editor = p.clickValue(grid, p.cell(grid, "FocusControl/Text"));
    QCOMPARE(model->data(model->find("FocusControl", "Text"), Qt::ForegroundRole).value<QColor>(),
             QColor(0, 0x80, 0));
    editor->selectAll();
    QTest::keyClicks(editor, "inside");
    enter(editor);
    // The edit goes to Edit1 itself, found on the form by name, and not to the label.
    QCOMPARE(p.d.theForm->findComponent("Edit1")->text("Text"), std::string("inside"));
    // Without "Expand inline" the reference is a plain row.
    InspectorOptions o = p.panel.options();
    o.expandInline = false;
    p.panel.setOptions(o);
    // The FocusControl row is looked up again because setOptions rebuilds the rows.
    QVERIFY(!model->hasChildren(model->find("FocusControl")));
}

void TestInspectorPanel::eventStubIsAppendedOnceThenFound()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    PropertyGrid* events = p.panel.events();
    PropertyGridModel* model = events->gridModel();
    // An event without a handler shows its type name in parentheses and is painted in the default
    // name colour.
    QCOMPARE(model->data(model->find("OnClick").siblingAtColumn(1)).toString(), QString("(TNotifyEvent)"));
    QCOMPARE(model->data(model->find("OnClick"), Qt::ForegroundRole).value<QColor>(),
             paintColor(InspectorOptions::defaults().nameColor));
    const int before = p.d.modified;
    // requestDialog stands for the user asking for the handler. processEvents lets the queued
    // handling finish before the script is checked.
    events->requestDialog(p.cell(events, "OnClick"));
    QCoreApplication::processEvents();
    // On an empty script, the whole stub is appended: a blank line, the procedure header named
    // from the component and event, begin, a blank line and end. shownLine records the line the
    // designer was asked to show.
    const std::vector<std::string> stub{"", "procedure Button1OnClick(Sender: TObject);", "begin", "",
                                        "end;"};
    QCOMPARE(p.d.script, stub);
    QCOMPARE(p.d.shownLine, 4);
    QVERIFY(p.d.modified > before);
    // Once the handler exists, the row is painted red.
    QCOMPARE(model->data(model->find("OnClick"), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Again: the caret moves to the handler, nothing is added.
    p.d.shownLine = 0;
    p.panel.pages()->setCurrentIndex(1);
    ValueEditor* editor = p.clickValue(events, p.cell(events, "OnClick"));
    // An event row's editor is read-only. Enter on it only jumps to the existing handler, and the
    // script must stay the same.
    QVERIFY(editor && editor->isReadOnly());
    enter(editor);
    QCOMPARE(p.d.script, stub);
    QCOMPARE(p.d.shownLine, 4);
}

// Header lines the panel should or should not accept as the handler of Button1's OnClick. Case and
// extra spaces are ignored. A tab, a trailing comment, or another component name means no match.
void TestInspectorPanel::handlerColoursFollowTheScript_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("found");
    QTest::newRow("as written") << "procedure Button1OnClick(Sender: TObject);" << true;
    QTest::newRow("capitals and spaces") << "PROCEDURE  Button1OnClick ( SENDER : TOBJECT ) ;" << true;
    QTest::newRow("a tab") << "procedure\tButton1OnClick(Sender: TObject);" << false;
    QTest::newRow("a comment") << "procedure Button1OnClick(Sender: TObject); // go" << false;
    QTest::newRow("renamed component") << "procedure OkButtonOnClick(Sender: TObject);" << false;
}

void TestInspectorPanel::handlerColoursFollowTheScript()
{
    QFETCH(QString, line);
    QFETCH(bool, found);
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    PropertyGridModel* model = p.panel.events()->gridModel();
    const QColor nameColor = paintColor(InspectorOptions::defaults().nameColor);
    p.d.script = {"", line.toStdString(), "begin", "", "end;"};
    // The test replaces d.script directly, so the panel is told to re-read it. OnEnter has no
    // handler in any row and must keep the name colour.
    p.panel.scriptChanged();
    QCOMPARE(model->data(model->find("OnClick"), Qt::ForegroundRole).value<QColor>(),
             found ? QColor(Qt::red) : nameColor);
    QCOMPARE(model->data(model->find("OnEnter"), Qt::ForegroundRole).value<QColor>(), nameColor);
    // Renaming the button leaves the handler unbound: the row loses its colour.
    if (found) {
        // The rename goes through the grid like any user edit. The header still says
        // Button1OnClick, so OnClick no longer matches.
        PropertyGrid* grid = p.panel.properties();
        ValueEditor* editor = p.clickValue(grid, p.cell(grid, "Name"));
        editor->selectAll();
        QTest::keyClicks(editor, "OkButton");
        enter(editor);
        QCOMPARE(b.name(), std::string("OkButton"));
        QCOMPARE(model->data(model->find("OnClick"), Qt::ForegroundRole).value<QColor>(), nameColor);
    }
}

void TestInspectorPanel::unregisteredEventTypesShowUnknown()
{
    Panel p;
    vcl::Component& viewer = p.d.add("TRichEdit"); // read from older forms; not on the palette
    p.select({&viewer});
    PropertyGridModel* model = p.panel.events()->gridModel();
    // TRichEdit has an event whose type is not registered. Its row is still listed, shows
    // "(Unknown)", and its value cell cannot be edited.
    const QModelIndex row = model->find("OnProtectChange");
    QVERIFY(row.isValid());
    QCOMPARE(model->data(row.siblingAtColumn(1)).toString(), QString("(Unknown)"));
    QVERIFY(!(model->flags(row.siblingAtColumn(1)) & Qt::ItemIsEditable));
}

void TestInspectorPanel::componentListFollowsTheSelection()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    vcl::Component& a = p.d.add("TLabel");
    p.select({&b});
    ComponentList* list = p.panel.componentList();
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The list holds every component on the form plus the form, sorted by name.
    QCOMPARE(items, (QStringList{"Button1", "Form1", "Label1"}));
    QCOMPARE(list->currentText(), QString("Button1"));
    // Choosing an item asks the designer to select it.
    emit list->activated(list->indexOf(&a));
    QCOMPARE(p.d.selected, std::vector<vcl::Component*>{&a});
    // A rename shows in the list at once, in its sorted place.
    b.setName("ZButton");
    QCOMPARE(list->itemText(list->count() - 1), QString("ZButton"));
    QCOMPARE(list->currentText(), QString("ZButton"));
    // A deleted component leaves the list and the inspector.
    vcl::Component::destroy(b);
    QCOMPARE(list->indexOf(&b), -1);
    QCOMPARE(p.panel.properties()->gridModel()->rowCount(), 0);
}

void TestInspectorPanel::aTestRunEmptiesTheInspector()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    // While a test run is active, both grids and the component list are empty.
    p.panel.setTestRunActive(true);
    QCOMPARE(p.panel.properties()->gridModel()->rowCount(), 0);
    QCOMPARE(p.panel.events()->gridModel()->rowCount(), 0);
    QCOMPARE(p.panel.componentList()->count(), 0);
    p.panel.setTestRunActive(false);
    // Afterwards the list holds Form1 and Button1 again, and the property rows are rebuilt for the
    // earlier selection.
    QCOMPARE(p.panel.componentList()->count(), 2);
    QVERIFY(p.panel.properties()->gridModel()->find("Caption").isValid());
}

void TestInspectorPanel::optionsDialogAndSettings()
{
    // TempHome lives for the whole test, so it covers the writes below and the second Panel's
    // reads.
    lmbtest::TempHome home;
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    // The dialog: change the value colour and a flag, then "Set Default" puts the defaults back
    // without closing; OK applies what the dialog shows.
    p.d.answers.dialogs << lmbtest::work<TInspectorOptions>([](TInspectorOptions& dlg) {
        dlg.valueBox()->setColor(0x0000FF);
        dlg.syncCheck()->setChecked(false);
        dlg.setDefaults();
        QCOMPARE(dlg.options(), InspectorOptions::defaults());
        dlg.readOnlyCheck()->setChecked(true);
        dlg.eventBox()->setColor(0x008000);
    });
    p.panel.showOptionsDialog();
    QVERIFY(p.panel.options().readOnly);
    QCOMPARE(p.panel.options().eventColor, 0x008000);
    // The value colour is back at its default because setDefaults ran after it was changed.
    QCOMPARE(p.panel.options().valueColor, InspectorOptions::defaults().valueColor);
    // Stored under the names other versions read, and read back by the next studio.
    p.panel.properties()->setSplitter(97);
    p.panel.writeSettings();
    namespace st = platform::settings;
    // read takes the fallback value returned when the key is absent.
    QCOMPARE(st::inspector::FontColor2.read(0), 0x008000);
    QVERIFY(st::inspector::ReadOnly.read());
    QCOMPARE(st::general::Inspector1Splitter.read(0), 97);
    // A second panel reading the same settings must get equal options and the stored splitter
    // position.
    Panel next;
    next.panel.readSettings();
    QCOMPARE(next.panel.options(), p.panel.options());
    QCOMPARE(next.panel.properties()->splitter(), 97);
    // "Draw Images" from the list's menu: the setting and the item height follow.
    std::unique_ptr<QMenu> menu = next.panel.makeListMenu();
    QAction* images = menu->findChild<QAction*>("DrawImages1");
    QVERIFY(images && images->isChecked());
    // Triggering it writes the setting straight away, without a writeSettings call, and shrinks
    // the list's row height.
    images->trigger();
    QVERIFY(!st::general::ShouldDrawImages.read());
    QCOMPARE(next.panel.componentList()->view()->sizeHintForRow(0) <= 18, true);
}

void TestInspectorPanel::splittersFollowEachOther()
{
    Panel p;
    vcl::Component& b = p.d.add("TButton");
    p.select({&b});
    PropertyGrid* grid = p.panel.properties();
    const int x = grid->splitter();
    QWidget* vp = grid->viewport();
    // The press is made on the splitter line itself, at the grid's current splitter x and a fixed
    // y of 10.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(x, 10));
    // A hand-built move event carries LeftButton in its buttons field, so the grid sees a drag
    // with the button held. The drag moves the splitter by 30 pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(x + 30, 10), vp->mapToGlobal(QPointF(x + 30, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(x + 30, 10));
    QCOMPARE(grid->splitter(), x + 30);
    // With "Synchronize splitters" on, which is the default here, the events grid follows the
    // drag.
    QCOMPARE(p.panel.events()->splitter(), x + 30);
    // Without "Synchronize splitters" the other page stays.
    InspectorOptions o = p.panel.options();
    o.syncSplitters = false;
    p.panel.setOptions(o);
    // The drag goes back from x + 30 to x. Only the dragged properties grid moves; the events grid
    // keeps x + 30.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(x + 30, 10));
    QMouseEvent back(QEvent::MouseMove, QPointF(x, 10), vp->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &back);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(x, 10));
    QCOMPARE(grid->splitter(), x);
    QCOMPARE(p.panel.events()->splitter(), x + 30);
}

QTEST_MAIN(TestInspectorPanel)
#include "tst_inspector_panel.moc"
