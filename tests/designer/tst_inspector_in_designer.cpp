// The inspector inside the studio, on the real designer: it follows the designer's selection, its
// changes are commands on the designer's undo stack that mark the project modified, an event's
// handler goes into the code editor, the quick edit menu sits in the designer's context menu, and a
// test run empties it.
#include "designer/inspector/inspector_panel.h"
#include "designer/inspector/quick_edit_menu.h"
#include "designer_fixture.h"
#include "editor/code_editor.h"
#include "vcl/property_editing.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

using namespace lmbtest;
using designer::inspector::PropertyGrid;
using designer::inspector::ValueEditor;

namespace {

const std::string kForm =
    formWith("  object Button1: TButton\n    Left = 16\n    Top = 16\n    Width = 75\n    Height = 25\n"
             "    Caption = 'Go'\n  end\n"
             "  object Label1: TLabel\n    Left = 200\n    Top = 20\n    Caption = 'Hi'\n  end\n"
             "  object Timer1: TTimer\n    Left = 300\n    Top = 200\n  end\n");

struct InspectorStudio : DesignerStudio {
    InspectorStudio()
    {
        load(kForm);
        panel().resize(320, 700);
    }
    designer::inspector::InspectorPanel& panel() const { return *feature().inspector(); }
    PropertyGrid* grid() const { return panel().properties(); }

    QModelIndex cell(PropertyGrid* g, const QString& name) const
    {
        const QModelIndex at = g->gridModel()->find(name);
        g->scrollTo(at);
        return at.siblingAtColumn(1);
    }
    // Types into a value cell as a user does: click, select all, type, Enter.
    void type(const QString& row, const QString& text) const
    {
        const QModelIndex value = cell(grid(), row);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(value).center());
        ValueEditor* editor = grid()->currentEditor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString shownValue(const QString& row) const
    {
        return grid()->gridModel()->data(cell(grid(), row)).toString();
    }
};

} // namespace

class TestInspectorInDesigner : public QObject {
    Q_OBJECT
private slots:
    void followsTheDesignersSelection();
    void aChangeIsOneUndoCommandOfTheDesigner();
    void aRenameUndoneReadsTheFormBack();
    void eventHandlerGoesIntoTheScript();
    void quickEditInTheDesignersMenu();
    void aTestRunEmptiesTheInspector();
};

void TestInspectorInDesigner::followsTheDesignersSelection()
{
    InspectorStudio s;
    s.click(s.rectOf("Button1").center());
    QCOMPARE(s.panel().selection(), std::vector<vcl::Component*>{&s.c("Button1")});
    QCOMPARE(s.panel().componentList()->currentText(), QString("Button1"));
    QCOMPARE(s.shownValue("Caption"), QString("Go"));

    s.click(s.rectOf("Label1").center(), Qt::ShiftModifier);
    QCOMPARE(s.panel().selection().size(), std::size_t(2));
    QCOMPARE(s.panel().componentList()->placeholderText(), QString("2 items selected."));
    QVERIFY(!s.panel().pages()->isTabEnabled(1));

    // Choosing in the component list selects in the designer, a non-visual component too, which
    // then stays in the inspector through a change.
    designer::inspector::ComponentList* list = s.panel().componentList();
    auto choose = [&](const char* name) {
        const int at = list->indexOf(&s.c(name));
        QVERIFY(at >= 0);
        list->setCurrentIndex(at);
        emit list->activated(at);
    };
    choose("Label1");
    QCOMPARE(s.selectionNames(), QStringList{"Label1"});
    QCOMPARE(s.shownValue("Caption"), QString("Hi"));
    choose("Timer1");
    QCOMPARE(s.selectionNames(), QStringList{"Timer1"});
    s.type("Interval", "250");
    QCOMPARE(s.c("Timer1").integer("Interval"), 250);
    QCOMPARE(s.panel().selection(), std::vector<vcl::Component*>{&s.c("Timer1")});

    // The list's menu repeats the designer's submenus under "Popup Menu".
    std::unique_ptr<QMenu> menu = s.panel().makeListMenu();
    QMenu* popup = menu->findChild<QMenu*>("PopupMenu1");
    QVERIFY(popup);
    QStringList items;
    for (QAction* a : popup->actions())
        items << a->text();
    QCOMPARE(items.first(), QString("Timer1: TTimer"));
    for (QMenu* sub : s.menu().submenus())
        QVERIFY(popup->actions().contains(sub->menuAction()));
}

void TestInspectorInDesigner::aChangeIsOneUndoCommandOfTheDesigner()
{
    InspectorStudio s;
    s.click(s.rectOf("Button1").center());
    s.click(s.rectOf("Label1").center(), Qt::ShiftModifier);
    const std::string before = s.stream();
    // The user was in the code editor last: Undo is the editor's until the inspector changes the form.
    QTest::mouseClick(s.main->editor().viewport(), Qt::LeftButton);
    QCOMPARE(s.feature().undoStack(), nullptr);
    s.type("Top", "60");
    QCOMPARE(s.c("Button1").integer("Top"), 60);
    QCOMPARE(s.c("Label1").integer("Top"), 60);
    QCOMPARE(s.d().undoStack()->count(), 1);
    QVERIFY(s.main->modified());
    QCOMPARE(s.feature().undoStack(), s.d().undoStack()); // Edit > Undo takes it back
    // The design form shows the change at once.
    QCOMPARE(s.rectOf("Button1").top(), s.d().rectInForm(s.c("Label1")).top());

    s.d().undoStack()->undo();
    QCOMPARE(s.stream(), before);
    QCOMPARE(s.shownValue("Top"), QString()); // 16 and 20 again
    s.d().undoStack()->redo();
    QCOMPARE(s.shownValue("Top"), QString("60"));

    // Typed, then the keyboard goes elsewhere: the value is committed.
    QApplication::setActiveWindow(s.main.get());
    const QModelIndex caption = s.cell(s.grid(), "Caption");
    QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {}, s.grid()->visualRect(caption).center());
    ValueEditor* editor = s.grid()->currentEditor();
    QVERIFY(editor);
    editor->setFocus();
    QCOMPARE(QApplication::focusWidget(), editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Left");
    s.main->editor().setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(s.c("Button1").text("Caption"), std::string("Left"));
    QCOMPARE(s.c("Label1").text("Caption"), std::string("Left"));
    QCOMPARE(s.d().undoStack()->count(), 2);

    // A value the model refuses: its message, the old value kept, nothing recorded.
    s.type("Width", "wide");
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.c("Button1").integer("Width"), 75);
    QCOMPARE(s.d().undoStack()->count(), 2);
}

void TestInspectorInDesigner::aRenameUndoneReadsTheFormBack()
{
    InspectorStudio s;
    s.click(s.rectOf("Button1").center());
    s.type("Name", "OkButton");
    QVERIFY(s.form().findComponent("OkButton"));
    QCOMPARE(s.panel().componentList()->currentText(), QString("OkButton"));
    // Undo rebuilds the form from its stream: the inspector shows the new tree.
    s.d().undoStack()->undo();
    vcl::Component& again = s.c("Button1");
    QCOMPARE(s.panel().selection(), std::vector<vcl::Component*>{&again});
    QCOMPARE(s.shownValue("Name"), QString("Button1"));
    s.type("Caption", "Again");
    QCOMPARE(s.c("Button1").text("Caption"), std::string("Again"));
}

void TestInspectorInDesigner::eventHandlerGoesIntoTheScript()
{
    InspectorStudio s;
    s.main->editor().setLines({"program Test;", "", "begin", "end."});
    s.click(s.rectOf("Button1").center());
    PropertyGrid* events = s.panel().events();
    const QModelIndex onClick = events->gridModel()->find("OnClick");
    const QColor absent = events->gridModel()->data(onClick, Qt::ForegroundRole).value<QColor>();
    events->requestDialog(s.cell(events, "OnClick"));
    QCoreApplication::processEvents();
    const QStringList lines = s.main->editor().lines();
    QCOMPARE(lines.mid(4),
             (QStringList{"", "procedure Button1OnClick(Sender: TObject);", "begin", "", "end;"}));
    QCOMPARE(s.main->editor().caretLine(), 8);
    QVERIFY(s.main->modified());
    // The name now shows in the "present" colour; asked again, the handler is found, not added.
    QVERIFY(
        events->gridModel()->data(events->gridModel()->find("OnClick"), Qt::ForegroundRole).value<QColor>() !=
        absent);
    s.main->editor().setCaret(1, 1);
    events->requestDialog(s.cell(events, "OnClick"));
    QCoreApplication::processEvents();
    QCOMPARE(s.main->editor().lines().size(), lines.size());
    QCOMPARE(s.main->editor().caretLine(), 8);
    // Deleting the handler in the editor takes the colour back.
    s.main->editor().setLines(lines.mid(0, 4));
    QCOMPARE(
        events->gridModel()->data(events->gridModel()->find("OnClick"), Qt::ForegroundRole).value<QColor>(),
        absent);
}

void TestInspectorInDesigner::quickEditInTheDesignersMenu()
{
    InspectorStudio s;
    s.click(s.rectOf("Label1").center());
    QMenu* menu = s.menu().menu();
    emit menu->aboutToShow();
    designer::inspector::QuickEditMenu* quick = s.feature().quickEdit();
    QVERIFY(menu->actions().contains(quick->menuAction()));
    QAction* transparent = quick->entry("Transparent");
    QVERIFY(transparent);
    const bool was = s.c("Label1").boolean("Transparent");
    transparent->trigger();
    QCOMPARE(s.c("Label1").boolean("Transparent"), !was);
    QCOMPARE(s.d().undoStack()->count(), 1);
    s.d().undoStack()->undo();
    QCOMPARE(s.c("Label1").boolean("Transparent"), was);

    // Two selected controls: "(Empty)".
    s.click(s.rectOf("Button1").center(), Qt::ShiftModifier);
    emit menu->aboutToShow();
    QVERIFY(quick->entry("(Empty)"));
    QVERIFY(!quick->entry("Transparent"));
}

void TestInspectorInDesigner::aTestRunEmptiesTheInspector()
{
    InspectorStudio s;
    s.click(s.rectOf("Button1").center());
    s.main->setTestRunActive(true);
    QCOMPARE(s.panel().componentList()->count(), 0);
    QCOMPARE(s.grid()->gridModel()->rowCount(), 0);
    s.main->setTestRunActive(false);
    QVERIFY(s.panel().componentList()->count() > 0);
    QVERIFY(s.grid()->gridModel()->rowCount() > 0);
}

QTEST_MAIN(TestInspectorInDesigner)
#include "tst_inspector_in_designer.moc"
