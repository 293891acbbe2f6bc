// The host bindings on the component model: scripts compiled against the real script interface read
// and write the form's components, call the core routines, and have their handlers called.
#include "components/picture_data.h"
#include "pascal/runtime_error.h"
#include "platform/path_macros.h"
#include "platform/registry.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/model_values.h"
#include "player/bindings/timer_driver.h"
#include "runtime_fixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace playertest;
namespace fs = std::filesystem;

namespace {

// Form shared by every test in this file. Its ten child components, in this order, give the counts
// and indexes the cases expect: ComponentCount is 10, Components[1] is Button1, and ControlCount
// is 9 because Timer1 is not a control. Adding, removing or reordering components changes those
// expectations, as does changing sizes, since values like Button1's BoundsRect.Right of 83 are
// Left 8 plus Width 75.
const char* const kForm = R"(object Form1: TForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  Caption = 'Test'
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = 'Hello'
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 0
  end
  object Edit1: TEdit
    Left = 8
    Top = 80
    Text = 'abc'
    TabOrder = 1
  end
  object Memo1: TMemo
    Left = 8
    Top = 120
    Lines.Strings = (
      'one'
      'two')
    TabOrder = 2
  end
  object ListBox1: TListBox
    Left = 200
    Top = 8
    Items.Strings = (
      'b'
      'a')
    TabOrder = 3
  end
  object CheckBox1: TCheckBox
    Left = 200
    Top = 120
    Caption = 'Check'
    TabOrder = 4
  end
  object Panel1: TPanel
    Left = 200
    Top = 160
    Width = 100
    Height = 50
    TabOrder = 5
  end
  object ProgressBar1: TProgressBar
    Left = 200
    Top = 220
    Max = 10
    Step = 4
    TabOrder = 6
  end
  object Timer1: TTimer
    Interval = 10
  end
  object Image1: TImage
    Left = 300
    Top = 8
    Width = 40
    Height = 30
  end
end
)";

// The main block's statements, and what it showed.
struct Case {
    const char* statements;
    // Every ShowMessage text in order, then, only if the run failed, one last entry made of
    // "error: " and the run's error message.
    std::vector<std::string> shown;
};

std::vector<std::string> runStatements(const std::string& statements, const std::string& declarations = {})
{
    ScriptRun r(kForm, declarations + "\nbegin\n  " + statements + "\nend.");
    // An empty result means the run succeeded; on failure the messages shown before the error are
    // still returned, ahead of the error entry.
    const std::string error = r.run();
    std::vector<std::string> out = r.host().shown();
    if (!error.empty())
        out.push_back("error: " + error);
    return out;
}

TEST(Bindings, ComponentsReadAndWriteTheModel)
{
    // Each statement changes the form's model, and the checks below read the model directly rather
    // than through the script.
    ScriptRun r(kForm, "begin\n"
                       "  Label1.Caption := Label1.Caption + ' world';\n"
                       "  Label1.Font.Size := 14;\n"
                       "  Label1.Font.Style := [fsBold, fsItalic];\n"
                       "  Label1.Left := Label1.Left + 2;\n"
                       "  Button1.SetBounds(1, 2, 30, 40);\n"
                       "  Edit1.Text := UpperCase(Edit1.Text);\n"
                       "  CheckBox1.Checked := True;\n"
                       "  Panel1.Visible := False;\n"
                       "  Memo1.Lines.Add('three');\n"
                       "  Memo1.Lines[0] := 'ONE';\n"
                       "  ListBox1.Items.Insert(0, 'c');\n"
                       "  Form1.Caption := 'Runs';\n"
                       "  ProgressBar1.StepIt; ProgressBar1.StepIt;\n"
                       "  Button1.Parent := Panel1;\n"
                       "end.");
    // The compile errors are printed only to explain a failed run.
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    EXPECT_EQ(r.component("Label1").text("Caption"), "Hello world");
    // Setting Font.Size stores the font's height instead: 14 becomes -19, which matches -14 × 96 /
    // 72 = -18.67 rounded away from zero.
    EXPECT_EQ(r.component("Label1").integer("Font.Height"), -19);
    EXPECT_EQ(r.component("Label1").value("Font.Style").elements,
              (std::vector<std::string>{"fsBold", "fsItalic"}));
    // Changing a font property clears ParentFont.
    EXPECT_FALSE(r.component("Label1").boolean("ParentFont"));
    // The Left of 8 read back, plus 2.
    EXPECT_EQ(r.component("Label1").integer("Left"), 10);
    // SetBounds(1, 2, 30, 40) sets all four bounds; only the height is checked here.
    EXPECT_EQ(r.component("Button1").integer("Height"), 40);
    EXPECT_EQ(r.component("Edit1").text("Text"), "ABC");
    // Writing Checked changes the stored State.
    EXPECT_EQ(r.component("CheckBox1").text("State"), "cbChecked");
    EXPECT_FALSE(r.component("Panel1").boolean("Visible"));
    // Add appends 'three' after the two lines loaded from the form, then index 0 is replaced.
    EXPECT_EQ(r.component("Memo1").strings("Lines"), (std::vector<std::string>{"ONE", "two", "three"}));
    EXPECT_EQ(r.component("ListBox1").strings("Items"), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(r.form().text("Caption"), "Runs");
    // Step 4 applied twice from position 0 gives 8, still under Max 10.
    EXPECT_EQ(r.component("ProgressBar1").integer("Position"), 8);
    // Assigning Parent moves the model component under Panel1.
    EXPECT_EQ(r.component("Button1").parent(), &r.component("Panel1"));
}

TEST(Bindings, ScriptsSeeTheModelAndTheCoreRoutines)
{
    // Each case runs in a fresh ScriptRun. "Hello75True" joins Label1's caption, Button1's Width
    // of 75 and the default Visible. Lines.Text ends every line with CR LF. Values['KEY'] finds
    // the 'key=v' line regardless of case, and Names[2] is its name because it is the third line.
    // MsgBox records its prompt as shown, and since the expectation holds no 'yes' the host's
    // answer is not IDYES. Each error case reports (3:3), the start of the statement line.
    const Case cases[] = {
        {"ShowMessage(Label1.Caption + IntToStr(Button1.Width) + BoolToStr(Label1.Visible));",
         {"Hello75True"}},
        {"ShowMessage(IntToStr(Memo1.Lines.Count) + Memo1.Lines.Text);", {"2one\r\ntwo\r\n"}},
        {"ShowMessage(TButton(Self.FindComponent('Button1')).Caption);", {"Go"}},
        {"ShowMessage(IntToStr(Form1.ComponentCount) + Form1.Components[1].Name);", {"10Button1"}},
        {"ShowMessage(IntToStr(Button1.BoundsRect.Right) + ',' + IntToStr(Button1.ClientToScreen(Point(1, "
         "1)).X));",
         {"83,101"}},
        {"ShowMessage(Button1.Parent.Name + IntToStr(Form1.ControlCount));", {"Form19"}},
        {"Memo1.Lines.Values['key'] := 'v'; ShowMessage(Memo1.Lines.Values['KEY'] + Memo1.Lines.Names[2]);",
         {"vkey"}},
        {"if Screen.Fonts.Count > 0 then ShowMessage('fonts');", {"fonts"}},
        {"ShowMessage(Application.ExeName + '|' + Application.Title + '|' + ParamStr(0));",
         {"/opt/menu/player|player|/opt/menu/player"}},
        {"ShowMessage(IntToStr(ParamCount) + '[' + ParamStr(1) + ']');", {"0[]"}},
        {"if MsgBox('Sure?', 'Ask', MB_YESNO or MB_ICONQUESTION) = IDYES then ShowMessage('yes');",
         {"Sure?"}},
        {"Label1.Alignment := TAlignment(7);", {"error: Runtime error at (3:3): Invalid property value"}},
        {"Memo1.Lines.Delete(7);", {"error: Runtime error at (3:3): List index out of bounds (7)"}},
        {"TTS_Speak('hi');", {"error: Runtime error at (3:3): TTS_Speak is not implemented yet"}},
        {"Form1.Print;", {"error: Runtime error at (3:3): TForm.Print is not implemented yet"}},
        {"ExitProcess(7);", {"error: Halt 7"}},
    };
    // The statement is printed with a failed expectation so the case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(runStatements(c.statements), c.shown) << c.statements;
}

TEST(Bindings, StringLists)
{
    const Case cases[] = {
        {"L := TStringList.Create; L.Sorted := True; L.Add('b'); L.Add('A'); L.Add('c'); L.Add('a');"
         " ShowMessage(L.CommaText + IntToStr(L.IndexOf('C')));",
         {"A,b,c2"}}, // sorted, duplicates ignored without regard to case; IndexOf of a sorted list
        {"L := TStringList.Create; L.Duplicates := dupError; L.Sorted := True; L.Add('x'); L.Add('x');",
         {"error: Runtime error at (3:84): String list does not allow duplicates"}},
        {"L := TStringList.Create; L.CommaText := 'a, \"b c\",\"d\"\"e\" ,, f'; "
         "ShowMessage(IntToStr(L.Count) + '|' +"
         " L[1] + '|' + L[2] + '|' + L[3] + '|' + L.CommaText);",
         {"5|b c|d\"e||a,\"b c\",\"d\"\"e\",,f"}},
        {"L := TStringList.Create; L.Text := 'x'#13#10'y'#10'z'; ShowMessage(IntToStr(L.Count) + L[2]);",
         {"3z"}},
        {"L := TStringList.Create; L.Add('k=v'); if L.Find('k=v', I) then ShowMessage(IntToStr(I));", {"0"}},
        {"L := TStringList.Create; L.Sorted := True; L.Insert(0, 'x');",
         {"error: Runtime error at (3:46): Operation not allowed on sorted string list"}},
        {"L := TStringList.Create; L.Add('a'); L.Add('b'); L.Exchange(0, 1); L.Move(0, 1);"
         " ShowMessage(L[0] + L[1]); L.Free; L.Add('c');",
         {"ab", "error: Runtime error at (3:118): Object already freed"}},
        {"ListBox1.Items.Assign(Memo1.Lines); ShowMessage(ListBox1.Items.Text);", {"one\r\ntwo\r\n"}},
    };
    // Text splits on CR LF and on a lone LF, giving x, y and z. Find reports index 0 for the only
    // entry. Insert on a sorted list is refused. Exchange followed by Move restores a, b. After
    // Free, any further call reports "Object already freed", while the earlier ShowMessage text is
    // still kept.
    for (const Case& c : cases)
        EXPECT_EQ(runStatements(c.statements, "var L: TStringList; I: Integer;"), c.shown) << c.statements;
}

TEST(Bindings, HandlersGetTheClassLibrarysParameters)
{
    // The handlers are only assigned in the main block. The calls after the run go through
    // Runtime::fire, which returns whether a handler ran.
    ScriptRun r(kForm,
                "procedure Button1OnClick(Sender: TObject);\n"
                "begin\n"
                "  Label1.Caption := TButton(Sender).Caption + ' clicked';\n"
                "end;\n"
                "procedure Edit1OnKeyPress(Sender: TObject; var Key: Char);\n"
                "begin\n"
                "  if Key = 'a' then Key := 'b';\n"
                "end;\n"
                "procedure Label1OnMouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, "
                "Y: Integer);\n"
                "begin\n"
                "  if (Button = mbRight) and (ssCtrl in Shift) then Label1.Caption := IntToStr(X + Y);\n"
                "end;\n"
                "procedure Memo1OnKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\n"
                "begin\n"
                "  Key := Key + 1;\n"
                "  Memo1.Lines.Add(IntToStr(10 div (Key - 14)));\n"
                "end;\n"
                "begin\n"
                "  Button1.OnClick := @Button1OnClick;\n"
                "  Edit1.OnKeyPress := @Edit1OnKeyPress;\n"
                "  Label1.OnMouseDown := @Label1OnMouseDown;\n"
                "  Memo1.OnKeyDown := @Memo1OnKeyDown;\n"
                "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    player::Runtime& rt = r.runtime();
    EXPECT_TRUE(rt.fire(r.component("Button1"), "OnClick"));
    EXPECT_EQ(r.component("Label1").text("Caption"), "Go clicked");
    // Panel1 has no OnClick, so fire reports false and nothing runs.
    EXPECT_FALSE(rt.fire(r.component("Panel1"), "OnClick")) << "no handler assigned";

    // The var Key parameter is passed through this vector, and the handler's assignment is written
    // back into its element.
    std::vector<pascal::Value> key{pascal::Value::character('a')};
    EXPECT_TRUE(rt.fire(r.component("Edit1"), "OnKeyPress", key));
    EXPECT_EQ(key[0].asInt(), 'b');

    // After Sender the arguments follow the handler's parameters: button, shift set, X, Y. The
    // caption "7" (3 + 4) shows that button ordinal 1 and set element 2 pass the handler's mbRight
    // and ssCtrl test.
    std::vector<pascal::Value> mouse{pascal::Value::integer(1), player::makeSet({2}),
                                     pascal::Value::integer(3), pascal::Value::integer(4)};
    EXPECT_TRUE(rt.fire(r.component("Label1"), "OnMouseDown", mouse));
    EXPECT_EQ(r.component("Label1").text("Caption"), "7");

    // Key 12 becomes 13, and 10 div (13 - 14) is -10, so this call succeeds and no failure is
    // recorded.
    std::vector<pascal::Value> down{pascal::Value::integer(12), player::makeSet({})};
    EXPECT_TRUE(rt.fire(r.component("Memo1"), "OnKeyDown", down));
    EXPECT_EQ(down[0].asInt(), 13);
    EXPECT_EQ(r.failure(), "");
    // A run-time error inside a handler goes to the failure handler with its position and ends the
    // handlers of the run.
    std::vector<pascal::Value> fatal{pascal::Value::integer(13), player::makeSet({})};
    rt.fire(r.component("Memo1"), "OnKeyDown", fatal);
    EXPECT_EQ(r.failure(), "Runtime error at (16:31): Division by zero");
    // After that failure the button's handler no longer runs, so fire returns false even though
    // OnClick is still assigned.
    EXPECT_FALSE(rt.fire(r.component("Button1"), "OnClick"));
}

TEST(Bindings, ComponentsMadeAndFreedByScripts)
{
    ScriptRun r(kForm, "var B: TButton;\n"
                       "begin\n"
                       "  B := TButton.Create(Form1);\n"
                       "  B.Parent := Panel1;\n"
                       "  B.Caption := 'New';\n"
                       "  ShowMessage(B.ClassName + IntToStr(Panel1.ControlCount));\n"
                       "  Memo1.Free;\n"
                       "  B.Free;\n"
                       "  ShowMessage(IntToStr(Form1.ComponentCount));\n"
                       "  B.Caption := 'gone';\n"
                       "end.");
    // The run stops at the use of the freed button, and the messages shown before it remain.
    EXPECT_EQ(r.run(), "Runtime error at (10:3): Object already freed");
    // Panel1 holds only the new button, giving "TButton" plus 1. Freeing Memo1 and B leaves 10 + 1
    // - 2 = 9 components.
    EXPECT_EQ(r.host().shown(), (std::vector<std::string>{"TButton1", "9"}));
    // Freeing a form component from the script removes it from the model.
    EXPECT_EQ(r.form().findComponent("Memo1"), nullptr);
}

TEST(Bindings, TimersTickWhileEnabledWithAHandler)
{
    // The handler stops the timer itself on its third tick by clearing Enabled.
    ScriptRun r(kForm, "var Ticks: Integer;\n"
                       "procedure Timer1OnTimer(Sender: TObject);\n"
                       "begin\n"
                       "  Ticks := Ticks + 1;\n"
                       "  if Ticks = 3 then Timer1.Enabled := False;\n"
                       "  Label1.Caption := IntToStr(Ticks);\n"
                       "end;\n"
                       "begin\n"
                       "  Timer1.OnTimer := @Timer1OnTimer;\n"
                       "end.");
    // The driver is made before the run so that it sees the handler being assigned. The timer does
    // not run until the main block has assigned OnTimer.
    player::TimerDriver timers(r.runtime());
    EXPECT_FALSE(timers.running(r.component("Timer1")));
    ASSERT_EQ(r.run(), "");
    EXPECT_TRUE(timers.running(r.component("Timer1")));
    QElapsedTimer clock;
    clock.start();
    // Ticks come only from the event loop, so the test pumps events in 20 ms slices with a 5 s
    // limit and stops as soon as the timer stops.
    while (clock.elapsed() < 5000 && timers.running(r.component("Timer1")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(timers.running(r.component("Timer1")));
    // Exactly three ticks ran; the caption would be higher if ticking had gone on after Enabled
    // was cleared.
    EXPECT_EQ(r.component("Label1").text("Caption"), "3");
}

// Drawing on an image's canvas becomes its picture in the model once control is back in the event
// loop; a bitmap's canvas keeps its pen and brush between calls.
TEST(Bindings, CanvasDrawsOnThePicture)
{
    // Pixels read back during the run reflect the drawing done earlier in the same run.
    ScriptRun r(
        kForm,
        "var B: TBitmap;\n"
        "begin\n"
        "  with Image1.Canvas do begin\n"
        "    Brush.Color := clRed;\n"
        "    FillRect(Rect(0, 0, 20, 30));\n"
        "    Pen.Color := clBlue;\n"
        "    MoveTo(25, 0); LineTo(25, 30);\n"
        "    Pixels[39, 29] := clLime;\n"
        "  end;\n"
        "  ShowMessage(IntToStr(Image1.Canvas.Pixels[5, 5]) + ' ' + IntToStr(ColorToRGB(clBtnFace)));\n"
        "  B := TBitmap.Create;\n"
        "  B.Assign(Image1.Picture);\n"
        "  ShowMessage(IntToStr(B.Width) + 'x' + IntToStr(B.Height));\n"
        "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // Pixels[5, 5] reads 255, which is clRed's value because red sits in the low byte of a colour.
    // The second number is what ColorToRGB returns for clBtnFace. B takes Image1's 40 × 30 size.
    EXPECT_EQ(r.host().shown(), (std::vector<std::string>{"255 13160660", "40x30"}));
    // Lets the pending write of the canvas into Picture happen before the model is read.
    QCoreApplication::processEvents();
    // The Picture property is stored as text and is decoded as a picture to check its class and
    // pixels.
    const components::StoredPicture p = components::decodePicture(r.component("Image1").value("Picture").text,
                                                                  components::GraphicData::Picture);
    ASSERT_TRUE(p.isDecoded());
    EXPECT_EQ(p.graphicClass, "TBitmap");
    EXPECT_EQ(p.image.size(), QSize(40, 30));
    // The red fill covers x 0 to 19.
    EXPECT_EQ(p.image.pixelColor(5, 5), QColor(Qt::red));
    // The blue line runs down x 25.
    EXPECT_EQ(p.image.pixelColor(25, 10), QColor(Qt::blue));
    // clLime set at the corner compares equal to Qt's pure green.
    EXPECT_EQ(p.image.pixelColor(39, 29), QColor(Qt::green));
    // x 30 lies outside every drawing and keeps the white background.
    EXPECT_EQ(p.image.pixelColor(30, 10), QColor(Qt::white));
}

TEST(Bindings, DialogsAreAnsweredByTheHost)
{
    ScriptRun r(
        kForm,
        "var S: string; Done: Boolean;\n"
        "begin\n"
        "  S := 'old';\n"
        "  if InputQuery('Title', 'Name?', S) then ShowMessage(S);\n"
        "  if not InputQuery('Title', 'Again?', S) then ShowMessage('cancelled ' + S);\n"
        "  ShowMessage(InputBox('T', 'Box?', 'default'));\n"
        "  ShowMessage(GetOpenFileName('Pick', 'a.txt', '', '', '', True, False, Done) + BoolToStr(Done));\n"
        "  S := '/tmp'; if SelectDirectoryEX('Where?', S) then ShowMessage(S);\n"
        "  SendCommandToDebugger(DC_WARNING, 'careful');\n"
        "end.");
    // Answers consumed in order by the input dialogs. "Ann" accepts the first InputQuery. The
    // first nullopt cancels the second, so S keeps "Ann". The second nullopt makes InputBox return
    // its default. The file and directory dialogs get the host's own replies, shown in the
    // expected list.
    r.host().inputs = {std::string("Ann"), std::nullopt, std::nullopt};
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    EXPECT_EQ(r.host().shown(), (std::vector<std::string>{"Ann", "cancelled Ann", "default",
                                                          "/picked/a.txtTrue", "/tmp/chosen"}));
    // The debugger command is recorded as its code and text; the test expects 2 for DC_WARNING.
    EXPECT_EQ(r.host().debugger, (std::vector<std::pair<int, std::string>>{{2, "careful"}}));
}

TEST(Bindings, TextAndDateRoutines)
{
    // AddQuotes quotes only text that holds a space, and RemoveQuotes strips the leading and
    // trailing quotes. 'Readme.TXT' matches '*.t?t' regardless of case. The third message joins
    // MCMXCIV, 255 and 5, which is the position of the x outside the braces. %41 is decoded to A.
    // StringChange replaces every a. RemoveAccelChar drops a single & and turns && into &.
    const Case cases[] = {
        {"ShowMessage(AddQuotes('a b') + AddQuotes('ab') + RemoveQuotes('\"\"x\"'));", {"\"a b\"abx"}},
        {"ShowMessage(BoolToStr(WildcardMatch('Readme.TXT', '*.t?t')) + BoolToStr(WildcardMatch('a', "
         "'b*')));",
         {"TrueFalse"}},
        {"ShowMessage(DecToRoman(1994) + IntToStr(HexToInt('$FF')) + IntToStr(ConstPos('x', '{x}ax')));",
         {"MCMXCIV2555"}},
        {"S := 'a%41b'; if ConvertPercentStr(S) then ShowMessage(S); S := 'a.b.a'; StringChange(S, 'a', "
         "'xy');"
         " ShowMessage(S + RemoveAccelChar('&Save && exit'));",
         {"aAb", "xy.b.xySave & exit"}},
        {"ShowMessage(BoolToStr(ISVersionOlder('1.2.9', '1.10')) + IntToKBStr(1500000) + "
         "SecondsToString(3725));",
         {"True1,465 KB01:02:05"}},
        {"ShowMessage(EncodeStr(ctBase64, 'hello!') + DecodeStr(ctHex, '414243'));", {"aGVsbG8hABC"}},
        {"ShowMessage(ColorToString(clRed) + ColorToString($123456) + IntToStr(StringToColor('clBlue')));",
         {"clRed$00123456" + std::to_string(0xFF0000)}},
        {"D := EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0); DecodeDate(D, Y, M, Dd);"
         " ShowMessage(IntToStr(Y * 10000 + M * 100 + Dd) + ' ' + IntToStr(DayOfWeek(D)) + ' ' +"
         " FormatDateTime('yyyy-mm-dd hh:nn:ss ddd mmm', D) + ' ' + IntToStr(DayOfYear(D)));",
         {"20240229 5 2024-02-29 13:05:09 Thu Feb 60"}},
        {"D := IncMonth(EncodeDate(2023, 1, 31), 1); ShowMessage(FormatDateTime('d/m/yy', D) + ' ' +"
         " IntToStr(DateTimeToUnix(EncodeDate(1970, 1, 2))) + ' ' + IntToStr(DaysBetween(D, EncodeDate(2023, "
         "1, 1))));",
         {"28/2/23 86400 58"}},
        {"ShowMessage(FormatDateTime('h:n am/pm', EncodeTime(0, 7, 0, 0)));", {"12:7 am"}},
        {"D := EncodeDate(2023, 2, 30);", {"error: Runtime error at (3:8): Invalid argument to date encode"}},
        {"D := StrToDate(DateToStr(EncodeDate(1999, 12, 31))); ShowMessage(FormatDateTime('yyyymmdd', D));",
         {"19991231"}},
    };
    // 1.2.9 is older than 1.10 because the parts compare as numbers. 1500000 bytes is 1464.8 KB,
    // shown rounded with a thousands separator. 3725 s is 1 h 2 min 5 s. 29 February 2024 is a
    // Thursday: DayOfWeek gives 5 because Sunday counts as 1, and it is day 60 of the year (31 +
    // 29). IncMonth from 31 January clamps to 28 February. One day after the epoch is 86400 s. 28
    // February is 58 days after 1 January. Hour 0 shows as 12 am. 30 February fails at column 8,
    // where the EncodeDate call starts.
    for (const Case& c : cases)
        EXPECT_EQ(runStatements(c.statements, "var S: string; D: TDateTime; Y, M, Dd: Integer;"), c.shown)
            << c.statements;
}

TEST(Bindings, FilesIniAndRegistry)
{
    // Every file the script writes lives under this scratch home's data directory.
    lmbtest::TempHome home;
    const std::string dir = (home.root() / "data").string();
    // Some calls name a file with backslashes and others name the same file with slashes, so the
    // runtime must accept both as separators. The C++ escapes leave single backslashes in the
    // script.
    const std::string script =
        "  ShowMessage(ExtractFileName('C:\\dir\\a.txt') + ExtractFileExt('/x/b.tar.gz') + "
        "ExtractFileDir('/x/y/z.txt')"
        " + ChangeFileExt('a\\b.c', '.d'));\n"
        "  if ForceDirectories('" +
        dir +
        "\\sub\\deeper') then ShowMessage('made');\n"
        "  SaveStringToFile('" +
        dir +
        "\\sub\\f.txt', 'one', False);\n"
        "  SaveStringToFile('" +
        dir +
        "/sub/f.txt', 'two', True);\n"
        "  ShowMessage(ReadStringFromFile('" +
        dir + "/sub/f.txt') + IntToStr(GetFileSize('" + dir +
        "/sub/f.txt')));\n"
        "  L := ListFilesRecursive('" +
        dir +
        "', '*.TXT', False); ShowMessage(L.Text);\n"
        "  SetIniString('Main', 'Key', 'Value', '" +
        dir +
        "/a.ini');\n"
        "  ShowMessage(GetIniString('MAIN', 'key', 'none', '" +
        dir +
        "/a.ini') +"
        " GetIniString('Main', 'Other', 'none', '" +
        dir +
        "/a.ini'));\n"
        "  if RegWriteStringValue(HKCU, 'Software\\Test', 'Name', 'Stored') then ShowMessage('written');\n"
        "  if not RegWriteStringValue(HKLM, 'Software\\Test', 'Name', 'x') then ShowMessage('no HKLM');\n"
        "  ShowMessage(ReadFromRegistry(HKEY_CURRENT_USER, 'Software\\Test', 'Name', 'def') +"
        " ReadFromRegistry(HKCU, 'Software\\Test', 'Missing', 'def'));\n"
        "  if RegGetValueNames(HKCU, 'Software\\Test', L) then ShowMessage(L.Text);\n"
        "  ShowMessage(RepConst('%TMPAPPDIR%|%n|'));\n";
    // RepConst replaces %TMPAPPDIR% with this directory. It is set before the run and cleared at
    // the end so later tests do not see it.
    platform::setTmpAppDir(home.root() / "tmpapp");
    const std::vector<std::string> shown = runStatements(script, "var L: TStrings;");
    // ExtractFileExt keeps only .gz, and ChangeFileExt keeps the backslash path. Appending after
    // the first write gives "onetwo", 6 bytes. '*.TXT' finds f.txt regardless of case, and a.ini
    // does not exist yet when the list is made. INI section and key lookups ignore case. The HKLM
    // write is refused. %n becomes CR LF.
    const std::vector<std::string> want = {"a.txt.gz/x/ya\\b.d",
                                           "made",
                                           "onetwo6",
                                           "f.txt\r\n",
                                           "Valuenone",
                                           "written",
                                           "no HKLM",
                                           "Storeddef",
                                           "Name\r\n",
                                           (home.root() / "tmpapp").string() + "|\r\n|"};
    EXPECT_EQ(shown, want);
    // The HKCU write reached the platform registry, where it can be read outside the script.
    EXPECT_EQ(platform::Registry::currentUser()->value("Software\\Test", "Name")->text, "Stored");
    platform::setTmpAppDir({});
}

} // namespace
