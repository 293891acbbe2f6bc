// Menus built by scripts: the items' tree and its rules, and a main menu shown as the running form's
// menu bar, changed by the script and clicked by the user.
#include "components/form_view.h"
#include "platform/temp_files.h"
#include "player/exit_codes.h"
#include "player/player_session.h"
#include "runtime_fixture.h"
#include "support/packed_project.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace playertest;

namespace {

// A bare 300 by 200 form that the menu tests run their scripts against.
const char* const kForm = "object Form1: TForm\n  ClientWidth = 300\n  ClientHeight = 200\nend\n";

TEST(Menus, ItemsFormATreeAsTheClassLibraryKeepsIt)
{
    ScriptRun r(
        kForm,
        "var M: TMainMenu; F, A, B, C: TMenuItem; Log: string;\n"
        "procedure Clicked(Sender: TObject);\n"
        "begin Log := Log + TMenuItem(Sender).Caption + ' '; end;\n"
        "begin\n"
        "  M := TMainMenu.Create(Form1);\n"
        "  F := TMenuItem.Create(Form1); F.Caption := '&File'; M.Items.Add(F);\n"
        "  A := TMenuItem.Create(Form1); A.Caption := 'Alpha'; F.Add(A);\n"
        "  B := TMenuItem.Create(Form1); B.Caption := 'Beta'; F.Insert(0, B);\n"
        "  C := TMenuItem.Create(Form1); C.Caption := '-'; F.Add(C);\n"
        "  ShowMessage(IntToStr(F.Count) + ' ' + F.Items[0].Caption + ' ' + IntToStr(F.IndexOf(A)) +\n"
        "    ' ' + BoolToStr(C.IsLine) + ' ' + M.Items.Find('file').Items[1].Caption);\n"
        "  A.MenuIndex := 0; B.Free;\n"
        "  ShowMessage(IntToStr(F.Count) + ' ' + F.Items[0].Caption + ' ' + BoolToStr(A.Parent = F));\n"
        "  A.RadioItem := True; A.AutoCheck := True; A.OnClick := @Clicked;\n"
        "  C.Caption := 'Gamma'; C.RadioItem := True; C.AutoCheck := True; C.OnClick := @Clicked;\n"
        "  A.Click; C.Click;\n"
        "  ShowMessage(Log + BoolToStr(A.Checked) + ' ' + BoolToStr(C.Checked));\n"
        "  ShowMessage(BoolToStr(M.DispatchCommand(A.Command)) + ' ' + Log);\n"
        "  F.Add(A);\n"
        "end.");
    // The run must end in that runtime error; on failure, the compile errors are printed so a
    // script that never compiled is easy to tell apart.
    EXPECT_EQ(r.run(), "Runtime error at (19:3): Menu inserted twice") << r.compileErrors();
    // One entry for each ShowMessage call, in order; nothing after the failing F.Add is reached.
    EXPECT_EQ(r.host().shown(),
              (std::vector<std::string>{"3 Beta 1 True Alpha", "2 Alpha True", "Alpha Gamma False True",
                                        "True Alpha Gamma Alpha "}));
}

// Null when the window's layout holds no menu bar; otherwise the layout's menu widget is taken to
// be a QMenuBar.
QMenuBar* barOf(player::PlayerSession& s)
{
    return s.window()->layout()->menuBar() ? static_cast<QMenuBar*>(s.window()->layout()->menuBar())
                                           : nullptr;
}

// Top-level captions of the bar in left-to-right order, which is how the tests compare menus.
QStringList titles(QMenuBar* bar)
{
    QStringList out;
    for (QAction* a : bar->actions())
        out << a->text();
    return out;
}

// Polls the event loop in 10 ms slices for up to 5000 ms. The final check means a condition that
// turns true right at the limit still counts.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The script's main menu is the window's menu bar; a click on an item runs its handler, which changes
// the menu, and the bar follows. The form keeps its client size.
TEST(Menus, AScriptBuiltMenuShowsOnTheRunningForm)
{
    // The Qt application must exist before any session or widget is built.
    qtApp();
    lmbtest::TempHome home;
    // The packed project is unpacked into the app dir under the temporary home; removeAll at the
    // end deletes it.
    platform::TemporaryFiles::instance().createAppDir();
    const char* script =
        "var M: TMainMenu; F, Q: TMenuItem;\n"
        "procedure QuitClick(Sender: TObject);\n"
        "var H: TMenuItem;\n"
        "begin\n"
        "  H := TMenuItem.Create(Form1); H.Caption := 'Help'; M.Items.Add(H);\n"
        "  Q.Caption := 'Done';\n"
        "end;\n"
        "procedure Form1OnCreate(Sender: TObject);\n"
        "begin\n"
        "  M := TMainMenu.Create(Form1);\n"
        "  F := TMenuItem.Create(Form1); F.Caption := 'File'; M.Items.Add(F);\n"
        "  Q := TMenuItem.Create(Form1); Q.Caption := 'Quit'; Q.OnClick := @QuitClick; F.Add(Q);\n"
        "  Form1.Menu := M;\n"
        "end;\n";
    // The menu is built in Form1OnCreate, so it is already in place when the shown hook runs.
    const auto file = lmbtest::packProject(home.root(), "menu", {kForm, script, {}});
    player::PlayerSession session(true);
    session.setOffscreen(true);
    ASSERT_TRUE(session.load({file, 0, false, {}}));
    ASSERT_TRUE(session.compile());
    session.prepare();
    // Runs once the form is on screen; everything checked here happens inside the running main
    // block.
    session.setShownHook([&](player::FormWindow& w) {
        QMenuBar* bar = barOf(session);
        ASSERT_TRUE(bar);
        EXPECT_EQ(titles(bar), QStringList{"File"});
        // The form view keeps the form's ClientWidth and ClientHeight even though the bar now
        // takes space in the window.
        EXPECT_EQ(session.formView()->size(), QSize(300, 200));
        QMenu* file = bar->actions().front()->menu();
        ASSERT_TRUE(file);
        ASSERT_EQ(file->actions().size(), 1);
        // Triggering the Quit action runs QuitClick, which adds a Help item and renames Quit to
        // Done.
        file->actions().front()->trigger();
        // The bar is rebuilt only after queued events run, so the test waits for the second title
        // rather than checking at once.
        EXPECT_TRUE(waitFor([&] { return barOf(session) && titles(barOf(session)).size() == 2; }));
        EXPECT_EQ(titles(barOf(session)), (QStringList{"File", "Help"}));
        EXPECT_EQ(barOf(session)->actions().front()->menu()->actions().front()->text(), "Done");
        // Closing the window lets runMainBlock return, which gives the exit code checked below.
        w.requestClose();
    });
    EXPECT_EQ(session.runMainBlock(), player::kExitNormal);
    platform::TemporaryFiles::instance().removeAll();
}

} // namespace
