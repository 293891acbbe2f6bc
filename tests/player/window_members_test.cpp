// The window members of controls, forms, the application and the screen, run by scripts on the
// component model without windows: what the model alone decides (positions, scaling, handles, drag
// events, the application's help and hint settings).
#include "runtime_fixture.h"

#include <gtest/gtest.h>

using namespace playertest;

namespace {

const char* const kForm = R"(object Form1: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    object Button1: TButton
      Left = 20
      Top = 20
      Width = 60
      Height = 20
    end
    object Button2: TButton
      Left = 50
      Top = 30
      Width = 60
      Height = 20
      Enabled = False
    end
  end
  object ListBox1: TListBox
    Left = 220
    Top = 10
    Width = 100
    Height = 80
    ItemHeight = 16
    Items.Strings = (
      'a'
      'b'
      'c')
  end
end
)";

struct Case {
    const char* script; // statements; ShowMessage what to compare
    std::vector<std::string> shown;
};

class WindowMembers : public ::testing::TestWithParam<Case> {};

TEST_P(WindowMembers, AnswerAsTheClassLibraryDoes)
{
    const Case& c = GetParam();
    ScriptRun r(kForm, std::string("var Log: string;\n"
                                   "procedure StartDrag(Sender: TObject; var DragObject: TDragObject);\n"
                                   "begin Log := Log + 'start '; end;\n"
                                   "procedure EndDrag(Sender, Target: TObject; X, Y: Integer);\n"
                                   "begin Log := Log + 'end'; end;\n"
                                   "begin\n") +
                           c.script + "\nend.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    EXPECT_EQ(r.host().shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMembers,
    ::testing::Values(
        // The topmost control under a point; a disabled one only when allowed.
        Case{"ShowMessage(Panel1.ControlAtPos(Point(55, 35), False).Name);\n"
             "ShowMessage(Panel1.ControlAtPos(Point(55, 35), True).Name);\n"
             "if Panel1.ControlAtPos(Point(150, 90), True) = nil then ShowMessage('nil');",
             {"Button1", "Button2", "nil"}},
        // Scaling multiplies the size and the children's bounds; scrolling moves the children.
        Case{"Panel1.ScaleBy(3, 2);\n"
             "ShowMessage(IntToStr(Panel1.Width) + ' ' + IntToStr(Button1.Left) + ' ' + "
             "IntToStr(Button1.Width));\n"
             "Panel1.ScrollBy(-5, 7);\n"
             "ShowMessage(IntToStr(Button1.Left) + ',' + IntToStr(Button1.Top));",
             {"300 30 90", "25,37"}},
        // Handles: never 0, stable, one per window.
        Case{"if (Panel1.Handle <> 0) and (Panel1.Handle = Panel1.Handle) and (Panel1.Handle <> Form1.Handle)"
             " and (Application.Handle <> 0) then ShowMessage('ok');\n"
             "if not Panel1.HandleAllocated then ShowMessage('no window');",
             {"ok", "no window"}},
        // Dragging by the script raises OnStartDrag and OnEndDrag once each.
        Case{"Button1.OnStartDrag := @StartDrag; Button1.OnEndDrag := @EndDrag;\n"
             "Button1.BeginDrag(True); Button1.BeginDrag(True);\n"
             "ShowMessage(BoolToStr(Button1.Dragging));\n"
             "Button1.EndDrag(False); Button1.EndDrag(False);\n"
             "ShowMessage(Log + ' ' + BoolToStr(Button1.Dragging));",
             {"True", "start end False"}},
        // Messages with a meaning here; the brush is the control's colour.
        Case{"Panel1.Perform(10, 0, 0);\n"
             "ShowMessage(BoolToStr(Panel1.Enabled) + ' ' + IntToStr(Panel1.Perform(1234, 0, 0)));\n"
             "Panel1.Brush.Color := clRed;\n"
             "ShowMessage(IntToStr(Panel1.Color));\n"
             "Panel1.DoubleBuffered := True; ShowMessage(BoolToStr(Panel1.DoubleBuffered));",
             {"False 0", "255", "True"}},
        // List boxes without a view count their items by ItemHeight.
        Case{"ShowMessage(IntToStr(ListBox1.Count) + ' ' + IntToStr(ListBox1.TopIndex) + ' ' +\n"
             "  IntToStr(ListBox1.ItemAtPos(Point(5, 20), True)) + ' ' +\n"
             "  IntToStr(ListBox1.ItemAtPos(Point(5, 70), True)) + ' ' +\n"
             "  IntToStr(ListBox1.ItemAtPos(Point(5, 70), False)) + ' ' +\n"
             "  IntToStr(ListBox1.ItemRect(2).Top) + ' ' + IntToStr(ListBox1.ItemRect(2).Bottom));",
             {"3 0 1 -1 3 32 48"}},
        // The application's help and hint settings; help without a help file answers False.
        Case{"Application.HintPause := 700; Application.HelpFile := '';\n"
             "ShowMessage(IntToStr(Application.HintPause) + ' ' + IntToStr(Application.HintHidePause) + ' ' "
             "+\n"
             "  BoolToStr(Application.HelpContext(5)) + ' ' + BoolToStr(Application.ShowMainForm));\n"
             "if Screen.HintFont.Name <> '' then ShowMessage('font');\n"
             "Screen.Cursors[1] := 77; ShowMessage(IntToStr(Screen.Cursors[1]));",
             {"700 2500 False True", "font", "77"}},
        // Scroll bars and scroll boxes made by the script.
        Case{"with TScrollBar.Create(Form1) do begin\n"
             "  Parent := Form1; SetParams(150, 10, 120); Kind := sbVertical;\n"
             "  ShowMessage(IntToStr(Position) + ' ' + IntToStr(Min) + ' ' + IntToStr(Ord(Kind)));\n"
             "end;\n"
             "with TScrollBox.Create(Form1) do begin\n"
             "  Parent := Form1; BorderStyle := bsNone; ShowMessage(IntToStr(Width) + ' ' + "
             "IntToStr(ControlCount));\n"
             "end;",
             {"120 10 1", "185 0"}},
        // The canvas of a form and of a list box keep what is drawn on them.
        Case{"with Form1.Canvas do begin Brush.Color := clRed; FillRect(Rect(0, 0, 5, 5)); end;\n"
             "ShowMessage(IntToStr(Form1.Canvas.Pixels[2, 2]));\n"
             "ListBox1.Canvas.Pixels[1, 1] := clLime; ShowMessage(IntToStr(ListBox1.Canvas.Pixels[1, 1]));",
             {"255", "65280"}},
        // The form's picture is drawn without a window too.
        Case{"with Form1.GetFormImage do ShowMessage(IntToStr(Width) + 'x' + IntToStr(Height));",
             {"400x300"}}));

} // namespace
