// The design form as a user draws on it: inserting from the palette with a click or a dragged
// rectangle, moving and resizing with the mouse and the keys, the rubber band, the lock flags, what
// a screen reader finds, and what the surface draws.
#include "designer/align_dialog.h"
#include "designer_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

using namespace lmbtest;

namespace {

const std::string kTwoButtons = formWith("  object Button1: TButton\n    Left = 16\n    Top = 16\n"
                                         "    Width = 75\n    Height = 25\n  end\n"
                                         "  object Button2: TButton\n    Left = 16\n    Top = 64\n"
                                         "    Width = 75\n    Height = 25\n  end\n");

const std::string kPanel =
    formWith("  object Panel1: TPanel\n    Left = 40\n    Top = 40\n    Width = 200\n"
             "    Height = 160\n"
             "    object Button1: TButton\n      Left = 16\n      Top = 16\n"
             "      Width = 75\n      Height = 25\n    end\n"
             "    object Button2: TButton\n      Left = 16\n      Top = 64\n"
             "      Width = 75\n      Height = 25\n    end\n  end\n"
             "  object Label1: TLabel\n    Left = 300\n    Top = 20\n    Caption = 'Hi'\n  end\n");

int componentCount(const vcl::Component& form)
{
    return static_cast<int>(form.components().size());
}

} // namespace

class TestDesignerSurface : public QObject {
    Q_OBJECT
private slots:
    void insertionFollowsThePalette();
    void insertionGoesIntoTheContainerUnderTheMouse_data();
    void insertionGoesIntoTheContainerUnderTheMouse();
    void timerTileStays32By32();
    void dragMovesTheSelectionOnTheGrid();
    void handlesResize_data();
    void handlesResize();
    void rubberBandSelectsOnTheFormAndInsideAPanel();
    void keysMoveResizeAndWalk();
    void locksAreHonoured_data();
    void locksAreHonoured();
    void screenReaderFindsTheComponents();
    void whatTheSurfaceDraws();
};

void TestDesignerSurface::insertionFollowsThePalette()
{
    DesignerStudio s;
    const int before = componentCount(s.form());

    // On "Selector" a click only selects.
    s.click({50, 50});
    QCOMPARE(componentCount(s.form()), before);
    QCOMPARE(s.d().selection().front(), &s.form());

    QVERIFY(s.choose("TLabel"));
    s.click({50, 50});
    QCOMPARE(s.c("Label1").parent(), &s.form());
    QCOMPARE(s.bounds("Label1").topLeft(), QPoint(48, 48)); // snapped to the 8 x 8 grid
    QCOMPARE(s.palette().list()->currentRow(), 0);
    QCOMPARE(s.selectionNames(), QStringList{"Label1"});
    QVERIFY(s.main->modified());

    // One palette click inserted one component: a second click only selects.
    s.click({200, 200});
    QCOMPARE(componentCount(s.form()), before + 1);

    QVERIFY(s.choose("TLabel"));
    s.click({100, 150});
    QVERIFY(s.form().findComponent("Label2"));

    // A freed name is used again.
    s.click(s.rectOf("Label1").center());
    s.key(Qt::Key_Delete);
    QVERIFY(!s.form().findComponent("Label1"));
    QVERIFY(s.choose("TLabel"));
    s.click({300, 30});
    QCOMPARE(s.bounds("Label1").topLeft(), QPoint(304, 32));

    // The palette text "TNoteBook" inserts a TNotebook.
    QVERIFY(s.choose("TNoteBook"));
    s.click({20, 200});
    QCOMPARE(s.c("Notebook1").classInfo().name, std::string("TNotebook"));
}

void TestDesignerSurface::insertionGoesIntoTheContainerUnderTheMouse_data()
{
    QTest::addColumn<int>("panelLocks");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");
    // Panel1 is at (40, 40) on the form; its client area starts there.
    QTest::newRow("click in a panel") << 0 << false << "Panel1" << QRect(104, 104, 75, 25);
    QTest::newRow("rectangle in a panel") << 0 << true << "Panel1" << QRect(104, 104, 48, 32);
    QTest::newRow("panel with NoInsertIn")
        << int(vcl::NoInsertIn) << false << "Form1" << QRect(144, 144, 75, 25);
}

void TestDesignerSurface::insertionGoesIntoTheContainerUnderTheMouse()
{
    QFETCH(int, panelLocks);
    QFETCH(bool, dragged);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    DesignerStudio s;
    s.load(formWith("  object Panel1: TPanel\n    Left = 40\n    Top = 40\n    Width = 300\n"
                    "    Height = 240\n  end\n"));
    s.c("Panel1").setLocks(static_cast<vcl::DesignLocks>(panelLocks));
    QVERIFY(s.choose("TButton"));
    if (dragged)
        s.drag({145, 143}, {193, 176});
    else
        s.click({145, 143});
    vcl::Component& b = s.c("Button1");
    QCOMPARE(QString::fromStdString(b.parent()->name()), parent);
    QCOMPARE(s.bounds("Button1"), bounds);
}

void TestDesignerSurface::timerTileStays32By32()
{
    DesignerStudio s;
    QVERIFY(s.choose("TTimer"));
    s.click({100, 100});
    vcl::Component& timer = s.c("Timer1");
    QCOMPARE(s.bounds("Timer1"), QRect(104, 104, 32, 32));
    QVERIFY(s.d().hasFixedSize(timer));
    // A dragged handle, Shift+arrows and a typed width all leave it at 32 x 32.
    const QRect r = s.rectOf("Timer1");
    s.drag(r.bottomRight() + QPoint(1, 1), r.bottomRight() + QPoint(40, 40));
    s.key(Qt::Key_Right, Qt::ShiftModifier);
    s.d().changeProperties("Width", [&] { timer.setInteger("Width", 80); });
    QCOMPARE(s.bounds("Timer1").size(), QSize(32, 32));
    QCOMPARE(s.rectOf("Timer1").size(), QSize(32, 32));
}

void TestDesignerSurface::dragMovesTheSelectionOnTheGrid()
{
    DesignerStudio s;
    s.load(kTwoButtons);
    s.click(s.rectOf("Button1").center());
    s.click(s.rectOf("Button2").center(), Qt::ShiftModifier);
    QCOMPARE(s.selectionNames(), (QStringList{"Button1", "Button2"}));
    const std::string before = s.stream();

    // Button1 under the mouse lands on the grid (16 + 13 -> 32, 16 + 7 -> 24); Button2 keeps its
    // distance to it.
    const QPoint from = s.rectOf("Button1").center();
    s.drag(from, from + QPoint(13, 7));
    QCOMPARE(s.bounds("Button1"), QRect(32, 24, 75, 25));
    QCOMPARE(s.bounds("Button2"), QRect(32, 72, 75, 25));
    QCOMPARE(s.rectOf("Button2").topLeft(), QPoint(32, 72)); // the views followed
    QCOMPARE(s.d().undoStack()->count(), 1);
    s.d().undoStack()->undo();
    QCOMPARE(s.stream(), before);

    // Without snapping the drag moves by what the mouse moved.
    designer::GridSettings g = s.d().grid();
    g.snap = false;
    s.d().setGrid(g);
    s.drag(from, from + QPoint(13, 7));
    QCOMPARE(s.bounds("Button1"), QRect(29, 23, 75, 25));

    // Esc while dragging puts everything back.
    QTest::mousePress(&s.surface(), Qt::LeftButton, {}, s.rectOf("Button1").center());
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), QPointF(200, 200), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(&s.surface(), &move);
    QVERIFY(s.bounds("Button1").left() > 100);
    s.key(Qt::Key_Escape);
    QTest::mouseRelease(&s.surface(), Qt::LeftButton, {}, {200, 200});
    QCOMPARE(s.bounds("Button1"), QRect(29, 23, 75, 25));
}

void TestDesignerSurface::handlesResize_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QRect>("expected");
    // A panel at (40, 40, 80, 40); each handle dragged by (+11, +5), the moved edges snapped to 8.
    using H = designer::Handle;
    QTest::newRow("top left") << int(H::TopLeft) << QRect(48, 48, 72, 32);
    QTest::newRow("top") << int(H::Top) << QRect(40, 48, 80, 32);
    QTest::newRow("top right") << int(H::TopRight) << QRect(40, 48, 88, 32);
    QTest::newRow("right") << int(H::Right) << QRect(40, 40, 88, 40);
    QTest::newRow("bottom right") << int(H::BottomRight) << QRect(40, 40, 88, 48);
    QTest::newRow("bottom") << int(H::Bottom) << QRect(40, 40, 80, 48);
    QTest::newRow("bottom left") << int(H::BottomLeft) << QRect(48, 40, 72, 48);
    QTest::newRow("left") << int(H::Left) << QRect(48, 40, 72, 40);
}

void TestDesignerSurface::handlesResize()
{
    QFETCH(int, handle);
    QFETCH(QRect, expected);
    DesignerStudio s;
    s.load(formWith(
        "  object Panel1: TPanel\n    Left = 40\n    Top = 40\n    Width = 80\n    Height = 40\n  end\n"));
    s.click(s.rectOf("Panel1").center());
    const QPoint at =
        designer::handleRect(s.rectOf("Panel1"), static_cast<designer::Handle>(handle)).center();
    s.drag(at, at + QPoint(11, 5));
    QCOMPARE(s.bounds("Panel1"), expected);
    QCOMPARE(s.d().undoStack()->count(), 1);
}

void TestDesignerSurface::rubberBandSelectsOnTheFormAndInsideAPanel()
{
    DesignerStudio s;
    s.load(kPanel);
    // On the form's empty area: what the band touches among the form's controls.
    s.drag({380, 10}, {290, 60});
    QCOMPARE(s.selectionNames(), QStringList{"Label1"});
    // Shift adds.
    s.drag({30, 30}, {45, 45}, Qt::ShiftModifier);
    QCOMPARE(s.selectionNames(), (QStringList{"Label1", "Panel1"}));
    // Ctrl starts the band inside the panel, which selects among its controls.
    const QRect panel = s.rectOf("Panel1");
    s.drag(panel.topLeft() + QPoint(150, 8), panel.topLeft() + QPoint(30, 80), Qt::ControlModifier);
    QCOMPARE(s.selectionNames(), (QStringList{"Button1", "Button2"}));
    // A click on the empty form selects the form.
    s.click({380, 280});
    QCOMPARE(s.selectionNames(), QStringList{"Form1"});
}

void TestDesignerSurface::keysMoveResizeAndWalk()
{
    DesignerStudio s;
    s.load(kPanel);
    s.click(s.rectOf("Button1").center());
    s.key(Qt::Key_Right);
    s.key(Qt::Key_Right);
    s.key(Qt::Key_Down);
    QCOMPARE(s.bounds("Button1"), QRect(18, 17, 75, 25));
    // The three steps are one command.
    QCOMPARE(s.d().undoStack()->count(), 1);
    s.key(Qt::Key_Right, Qt::ShiftModifier);
    s.key(Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(s.bounds("Button1"), QRect(18, 17, 76, 24));
    s.key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(s.bounds("Button1").topLeft(), QPoint(10, 17));
    QCOMPARE(s.d().undoStack()->count(), 3);
    s.key(Qt::Key_Z, Qt::ControlModifier);
    s.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.bounds("Button1"), QRect(18, 17, 75, 25));
    s.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.bounds("Button1"), QRect(18, 17, 76, 24));

    // Esc climbs to the parent, Tab walks through the components in creation order.
    s.key(Qt::Key_Escape);
    QCOMPARE(s.selectionNames(), QStringList{"Panel1"});
    s.key(Qt::Key_Escape);
    QCOMPARE(s.selectionNames(), QStringList{"Form1"});
    s.key(Qt::Key_Tab);
    QCOMPARE(s.selectionNames(), QStringList{"Panel1"});
    s.key(Qt::Key_Backtab);
    s.key(Qt::Key_Backtab);
    QCOMPARE(s.selectionNames(), QStringList{"Label1"});
    s.key(Qt::Key_Delete);
    QVERIFY(!s.form().findComponent("Label1"));
    QCOMPARE(s.selectionNames(), QStringList{"Form1"});
    s.key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(s.selectionNames(), QStringList{"Panel1"});
}

void TestDesignerSurface::locksAreHonoured_data()
{
    QTest::addColumn<int>("lock");
    QTest::newRow("NoMove") << int(vcl::NoMove);
    QTest::newRow("NoResize") << int(vcl::NoResize);
    QTest::newRow("NoDelete") << int(vcl::NoDelete);
    QTest::newRow("NoCopy") << int(vcl::NoCopy);
    QTest::newRow("NoInsertIn") << int(vcl::NoInsertIn);
}

void TestDesignerSurface::locksAreHonoured()
{
    QFETCH(int, lock);
    DesignerStudio s;
    s.load(kPanel);
    s.click(s.rectOf("Panel1").topLeft() + QPoint(150, 120));
    QCOMPARE(s.selectionNames(), QStringList{"Panel1"});
    // The Misc command toggles the flag of selection index 0; no undo step, no change to the form.
    QAction* toggle = nullptr;
    for (const char* name : {"Nodelete1", "Nomove1", "Noresize1", "Noinsertin1", "Nocopy1"})
        if (s.menu().action(name)->data().toInt() == lock)
            toggle = s.menu().action(name);
    QVERIFY(toggle);
    const std::string before = s.stream();
    toggle->trigger();
    QCOMPARE(int(s.c("Panel1").locks()), lock);
    QCOMPARE(s.d().undoStack()->count(), 0);
    QVERIFY(!s.main->modified());
    QCOMPARE(s.stream(), before);

    const QRect start = s.bounds("Panel1");
    const QRect r = s.rectOf("Panel1");
    QApplication::clipboard()->clear();
    s.drag(r.topLeft() + QPoint(150, 120), r.topLeft() + QPoint(190, 150));
    s.key(Qt::Key_Down);
    const bool moved = s.bounds("Panel1").topLeft() != start.topLeft();
    const QPoint corner = designer::handleRect(s.rectOf("Panel1"), designer::Handle::BottomRight).center();
    s.drag(corner, corner + QPoint(24, 24));
    s.key(Qt::Key_Right, Qt::ShiftModifier);
    const bool resized = s.bounds("Panel1").size() != start.size();
    s.key(Qt::Key_C, Qt::ControlModifier);
    const bool copied = clipboardHasComponents();
    QVERIFY(s.choose("TButton"));
    s.click(s.rectOf("Panel1").topLeft() + QPoint(150, 120));
    const bool insertedInside = s.c("Button3").parent() == &s.c("Panel1");
    s.click(s.rectOf("Panel1").topLeft() + QPoint(190, 150));
    s.key(Qt::Key_Delete);
    const bool deleted = s.form().findComponent("Panel1") == nullptr;

    QCOMPARE(moved, lock != vcl::NoMove);
    QCOMPARE(resized, lock != vcl::NoResize);
    QCOMPARE(copied, lock != vcl::NoCopy);
    QCOMPARE(insertedInside, lock != vcl::NoInsertIn);
    QCOMPARE(deleted, lock != vcl::NoDelete);

    // Lock flags stay outside undo and the stored form, but survive a rebuild of the form by undo.
    if (!deleted) {
        s.d().undoStack()->undo(); // the inserted button
        QCOMPARE(int(s.c("Panel1").locks()), lock);
    }
}

void TestDesignerSurface::screenReaderFindsTheComponents()
{
    DesignerStudio s;
    s.load(kPanel);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(&s.surface());
    QVERIFY(pane);
    QCOMPARE(pane->role(), QAccessible::Pane);
    QCOMPARE(pane->childCount(), 4);
    QStringList names;
    for (int i = 0; i < pane->childCount(); ++i)
        names << pane->child(i)->text(QAccessible::Name);
    QCOMPARE(names,
             (QStringList{"Panel1: TPanel", "Button1: TButton", "Button2: TButton", "Label1: TLabel"}));
    QCOMPARE(pane->child(1)->role(), QAccessible::PushButton);
    QCOMPARE(pane->child(3)->role(), QAccessible::StaticText);

    s.click(s.rectOf("Button2").center());
    QVERIFY(pane->child(2)->state().selected);
    QVERIFY(!pane->child(1)->state().selected);
    QCOMPARE(pane->childAt(s.surface().mapToGlobal(s.rectOf("Button1").center()).x(),
                           s.surface().mapToGlobal(s.rectOf("Button1").center()).y()),
             pane->child(1));
    // The default action selects, for a reader that cannot click.
    pane->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(s.selectionNames(), QStringList{"Label1"});
    // A deleted component's entry is no longer offered.
    QAccessibleInterface* label = pane->child(3);
    s.key(Qt::Key_Delete);
    QCOMPARE(pane->childCount(), 3);
    QVERIFY(!label->isValid() || label->text(QAccessible::Name).isEmpty());
}

void TestDesignerSurface::whatTheSurfaceDraws()
{
    DesignerStudio s;
    s.load(kTwoButtons);
    const QString shots = qEnvironmentVariable("LMB_SCREENSHOT_DIR");
    auto grab = [&](const char* name) {
        QImage img = s.main->designForm()->grab().toImage();
        if (!shots.isEmpty())
            img.save(shots + "/" + name + ".png");
        return img;
    };
    // Grid dots on the empty form, black on the form's grey.
    QImage img = grab("designer_empty");
    QCOMPARE(img.pixelColor(200, 200), QColor(Qt::black));
    QVERIFY(img.pixelColor(204, 204) != QColor(Qt::black));

    // One selected control: eight black handles on its outline.
    s.click(s.rectOf("Button1").center());
    img = grab("designer_selection");
    const QRect b = s.rectOf("Button1");
    for (designer::Handle h : designer::kHandles)
        QCOMPARE(img.pixelColor(designer::handleRect(b, h).center()), QColor(Qt::black));

    // Two: grey corners, no edge handles.
    s.click(s.rectOf("Button2").center(), Qt::ShiftModifier);
    img = grab("designer_multiple");
    QCOMPARE(img.pixelColor(designer::handleRect(b, designer::Handle::TopLeft).center()),
             QColor(128, 128, 128));
    QVERIFY(img.pixelColor(designer::handleRect(b, designer::Handle::Top).center()) != QColor(128, 128, 128));

    // The rubber band while it is drawn.
    QTest::mousePress(&s.surface(), Qt::LeftButton, {}, {150, 150});
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 250), QPointF(300, 250), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(&s.surface(), &move);
    img = grab("designer_rubber_band");
    // Its dotted top edge: black dots between white on a row without grid dots.
    int black = 0, white = 0;
    for (int x = 201; x < 207; ++x) {
        black += img.pixelColor(x, 150) == QColor(Qt::black);
        white += img.pixelColor(x, 150) == QColor(Qt::white);
    }
    QVERIFY(black >= 1 && white >= 1);
    QTest::mouseRelease(&s.surface(), Qt::LeftButton, {}, {300, 250});

    // The context menu and the alignment dialog, for a look at them.
    if (!shots.isEmpty()) {
        s.d().select(&s.c("Button1"));
        QMenu* menu = s.menu().menu();
        emit s.surface().contextMenuRequested(s.surface().mapToGlobal(QPoint(60, 30)));
        QTest::qWait(100);
        menu->grab().save(shots + "/designer_menu.png");
        QMenu* misc = s.menu().submenus().at(3);
        misc->popup(menu->geometry().topRight());
        QTest::qWait(100);
        misc->grab().save(shots + "/designer_menu_misc.png");
        misc->hide();
        menu->hide();
        designer::TAlignForm* align = s.feature().alignForm();
        align->prepare();
        align->show();
        QTest::qWait(100);
        align->grab().save(shots + "/designer_align.png");
        align->hide();
    }

    // Inactive (a compile runs): no grid, no handles.
    s.main->setCompiling(true);
    s.main->updateCommandStates();
    img = grab("designer_inactive");
    QVERIFY(img.pixelColor(200, 200) != QColor(Qt::black));
    s.main->setCompiling(false);
    s.main->updateCommandStates();
}

QTEST_MAIN(TestDesignerSurface)
#include "tst_designer_surface.moc"
