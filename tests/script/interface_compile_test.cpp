// The script interface through the compiler: what a script may use compiles, what it may not fails,
// with the form's components as imported variables.
#include "platform/text_encoding.h"
#include "script/compiler_host.h"
#include "script/form_info.h"
#include "script/list_generator.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

// Built once, on first use, from the generated studio lists, picked by relative path; a list that
// is not found stays empty. The function-local static outlives every compile that points at it.
const EventLists& generatedLists()
{
    static const EventLists lists = [] {
        std::vector<std::string> el, byName;
        for (const auto& l : generateStudioLists()) {
            if (l.relativePath == "ELEvents.lst")
                el = l.lines;
            if (l.relativePath == "EventsByNames.lst")
                byName = l.lines;
        }
        return EventLists(TwoLineList(el), TwoLineList(byName));
    }();
    return lists;
}

// Compiles against a form named Form1 that holds the given components, or against no form when
// withForm is false. Each call makes its own CompilerHost, so nothing carries from one case to the
// next.
CompileOutcome compileScript(const std::string& script, const std::vector<FormComponentRef>& components = {},
                             bool withForm = true)
{
    const DesignFormInfo form = describeForm("Form1", components);
    CompileRequest r;
    r.editorText = script;
    r.form = withForm ? &form : nullptr;
    r.lists = &generatedLists();
    r.includeFolder = "/nonexistent-include-folder";
    CompilerHost host;
    return host.compile(r);
}

// The first error's long text, or an empty string when there is none; used in failure messages.
std::string firstError(const CompileOutcome& o)
{
    return o.firstError ? o.firstError->longText : std::string();
}

// One table row. An expected error is matched as a substring of the first error's long text.
struct Case {
    const char* what;
    std::vector<FormComponentRef> components;
    const char* body;  // statements of a procedure with the local variables below
    const char* error; // nothing when it compiles, else the error it is refused with
};

const char* const kLocals = "var S: string; W: WideString; I: Integer; B: Boolean; L: TStrings;\r\n";

} // namespace

TEST(InterfaceCompile, MembersAndConstantsThatScriptsUse)
{
    // Expected texts name members as the compiler prints them: the row that writes BIDIMODE
    // expects 'BiDiMode'.
    const Case cases[] = {
        {"MsgBox with MB_OK", {}, "I := MsgBox('a', 'b', MB_OK);", nullptr},
        {"MsgBox with MB_ICONERROR", {}, "I := MsgBox('a', 'b', MB_ICONERROR or MB_YESNO);", nullptr},
        {"sfDesktop is an integer constant", {}, "I := sfDesktop + sfLocalAppData;", nullptr},
        {"TShellFolderID is an enumeration", {}, "I := Ord(High(TShellFolderID));", nullptr},
        {"HKCR and HKEY_CLASSES_ROOT", {}, "B := HKCR = HKEY_CLASSES_ROOT; B := HKCU = $80000001;", nullptr},
        {"PlayMusicLoop despite its leading blank", {}, "I := PlayMusicLoop('a.ogg');", nullptr},
        {"special folder twice registered", {}, "S := GetSpecialFolder(dwspfWindows);", nullptr},
        {"gradient Rotation",
         {{"Gradient1", "TGradient"}},
         "I := Ord(Gradient1.Rotation);",
         "Not a method or property of 'TGradient': 'Rotation'"},
        {"gradient Shift",
         {{"Gradient1", "TGradient"}},
         "I := Ord(Gradient1.Shift);",
         "Not a method or property of 'TGradient': 'Shift'"},
        {"gradient ColorBegin", {{"Gradient1", "TGradient"}}, "Gradient1.ColorBegin := clRed;", nullptr},
        {"label Constraints",
         {{"Label1", "TInteractiveLabel"}},
         "Label1.Constraints := nil;",
         "Not a method or property of 'TInteractiveLabel': 'Constraints'"},
        {"label BIDIMODE",
         {{"Label1", "TInteractiveLabel"}},
         "I := Ord(Label1.BIDIMODE);",
         "Not a method or property of 'TInteractiveLabel': 'BiDiMode'"},
        {"label OnMouseEnter", {{"Label1", "TInteractiveLabel"}}, "Label1.OnMouseEnter := nil;", nullptr},
        {"combo Items", {{"ComboBox1", "TComboBox"}}, "ComboBox1.Items.Add('x');", nullptr},
        {"combo ItemIndex", {{"ComboBox1", "TComboBox"}}, "ComboBox1.ItemIndex := 0;", nullptr},
        {"combo DroppedDown",
         {{"ComboBox1", "TComboBox"}},
         "ComboBox1.DroppedDown := True;",
         "Not a method or property of 'TComboBox': 'DroppedDown'"},
        {"combo SelLength",
         {{"ComboBox1", "TComboBox"}},
         "I := ComboBox1.SelLength;",
         "Not a method or property of 'TComboBox': 'SelLength'"},
        {"combo SelStart",
         {{"ComboBox1", "TComboBox"}},
         "I := ComboBox1.SelStart;",
         "Not a method or property of 'TComboBox': 'SelStart'"},
        {"combo SelText",
         {{"ComboBox1", "TComboBox"}},
         "S := ComboBox1.SelText;",
         "Not a method or property of 'TComboBox': 'SelText'"},
        {"combo Canvas",
         {{"ComboBox1", "TComboBox"}},
         "ComboBox1.Canvas.TextOut(0, 0, 'x');",
         "Not a method or property of 'TComboBox': 'Canvas'"},
        {"combo Clear",
         {{"ComboBox1", "TComboBox"}},
         "ComboBox1.Clear;",
         "Not a method or property of 'TComboBox': 'Clear'"},
        {"combo SelectAll",
         {{"ComboBox1", "TComboBox"}},
         "ComboBox1.SelectAll;",
         "Not a method or property of 'TComboBox': 'SelectAll'"},
        {"marquee scroll style", {}, "S := ''; if ssScroll = ssBlink then S := 'x'; ", nullptr},
        {"memo scroll bars keep the old type",
         {{"Memo1", "TMemo"}},
         "Memo1.ScrollBars := ssNone; Memo1.ScrollBars := ssHorizontal; Memo1.ScrollBars := ssVertical; "
         "Memo1.ScrollBars := ssBoth;",
         nullptr},
        {"memo scroll bars take no marquee style",
         {{"Memo1", "TMemo"}},
         "Memo1.ScrollBars := ssScroll;",
         "(4:21): Type mismatch"},
        {"browser Name is read-only",
         {{"WebBrowser1", "TWebBrowser"}},
         "WebBrowser1.Name := 'x';",
         "Property 'Name' is read-only"},
        {"browser Name reads as WideString",
         {{"WebBrowser1", "TWebBrowser"}},
         "W := WebBrowser1.Name;",
         nullptr},
        {"browser TabOrder is absent",
         {{"WebBrowser1", "TWebBrowser"}},
         "WebBrowser1.TabOrder := 1;",
         "Not a method or property of 'TWebBrowser': 'TabOrder'"},
        {"browser OnDocumentComplete",
         {{"WebBrowser1", "TWebBrowser"}},
         "WebBrowser1.OnDocumentComplete := nil;",
         nullptr},
        {"RTFText written",
         {{"RichEditViewer1", "TRichEditViewer"}},
         "RichEditViewer1.RTFText := 'x';",
         nullptr},
        {"RTFText read",
         {{"RichEditViewer1", "TRichEditViewer"}},
         "S := RichEditViewer1.RTFText;",
         "Property 'RTFText' is write-only"},
        {"common members",
         {{"Button1", "TButton"}, {"Memo1", "TMemo"}, {"Image1", "TImage"}},
         "Button1.Caption := 'OK'; Button1.Visible := True; Button1.SetFocus; Memo1.Lines.Add('x'); "
         "Memo1.Lines.Clear; I := Memo1.Lines.Count; S := Memo1.Lines.Strings[0]; S := Memo1.Lines[0]; "
         "Image1.Picture.LoadFromFile('a.bmp'); Form1.Caption := 'x'; Form1.Close; "
         "Application.ProcessMessages; Screen.Cursor := crHandPoint; Button1.Font.Color := clRed; "
         "if Form1.ShowModal = mrOk then Application.Terminate;",
         nullptr},
    };
    for (const auto& c : cases) {
        const std::string script =
            std::string("procedure Test;\r\n") + kLocals + "begin\r\n" + c.body + "\r\nend;\r\n";
        const auto out = compileScript(script, c.components);
        // A row without an error needs only to compile; when it does not, the first error is
        // shown.
        if (!c.error) {
            EXPECT_TRUE(out.success) << c.what << ": " << firstError(out);
            continue;
        }
        // Refused, and for the reason the row names: not for a mistake elsewhere in the script.
        EXPECT_FALSE(out.success) << c.what;
        // A substring match, so the position prefix and any surrounding text are checked only when
        // the row includes them.
        EXPECT_NE(firstError(out).find(c.error), std::string::npos) << c.what << ": " << firstError(out);
    }
}

TEST(InterfaceCompile, HandlerOfAnInteractiveLabelIsBound)
{
    // A handler named after the component and its event, with no separator, is bound in the
    // composed text.
    const auto out = compileScript("procedure Label1OnMouseEnter(Sender: TObject);\r\nbegin\r\nend;\r\n",
                                   {{"Label1", "TInteractiveLabel"}});
    EXPECT_TRUE(out.success) << firstError(out);
    // The leading space is part of the text searched for.
    EXPECT_NE(out.composedText.find(" Label1.OnMouseEnter:=@Label1OnMouseEnter;"), std::string::npos);
}

// Handlers written from the templates bind, the key handlers with their "var Key: Word" included.
TEST(InterfaceCompile, HandlersFromTheTemplatesBind)
{
    // One script holds handlers for components and for the form, plus procedure Y, which is no
    // handler; Form1 needs no component row because compileScript always describes a form named
    // Form1.
    const auto out = compileScript(
        "procedure Edit1OnKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\r\nbegin\r\n"
        "  if Key = VK_RETURN then Key := 0;\r\nend;\r\n"
        "procedure Edit1OnKeyPress(Sender: TObject; var Key: Char);\r\nbegin\r\nend;\r\n"
        "procedure Edit1OnMouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: "
        "Integer);"
        "\r\nbegin\r\n  if (Button = mbLeft) and (ssShift in Shift) then Edit1.Text := "
        "IntToStr(X);\r\nend;\r\n"
        "procedure Form1OnCloseQuery(Sender: TObject; var CanClose: Boolean);\r\nbegin\r\nend;\r\n"
        "procedure Form1OnMouseWheel(Sender: TObject; Shift: TShiftState; WheelDelta: Integer; "
        "MousePos: TPoint; var Handled: Boolean);\r\nbegin\r\nend;\r\n"
        "procedure Flash1OnFSCommand(Sender: TObject; const command: WideString; const args: WideString);"
        "\r\nbegin\r\nend;\r\n"
        "procedure Credits1OnShowCredit(Sender: TObject; CreditText: String);\r\nbegin\r\nend;\r\n"

        "procedure Y;\r\nvar Yr, Mo, Dy: Word;\r\nbegin\r\n  DecodeDate(Now, Yr, Mo, Dy);\r\nend;\r\n",
        {{"Edit1", "TEdit"}, {"Flash1", "TShockwaveFlash"}, {"Credits1", "TScrollingCredits"}});
    EXPECT_TRUE(out.success) << firstError(out);
    // Both sides are upper-cased, so differences in letter case do not matter. Edit1OnKeyPress
    // must compile, but its binding is not checked.
    for (const char* binding :
         {"Edit1.OnKeyDown:=@Edit1OnKeyDown;", "Edit1.OnMouseDown:=@Edit1OnMouseDown;",
          "Form1.OnCloseQuery:=@Form1OnCloseQuery;", "Form1.OnMouseWheel:=@Form1OnMouseWheel;",
          "Flash1.OnFSCommand:=@Flash1OnFSCommand;", "Credits1.OnShowCredit:=@Credits1OnShowCredit;"})
        EXPECT_NE(platform::toUpperAscii(out.composedText).find(platform::toUpperAscii(binding)),
                  std::string::npos)
            << binding;
}

// The form's OnHelp has the support library's THelpEvent, whose "Command: Word" names the built-in
// Word; the support library then declares WORD as an alias of integer, so the handler written from the
// template ("Command: Word") has an Integer parameter. The binding holds because the engine accepts a
// handler whose parameter is an integer type of another size.
TEST(InterfaceCompile, HelpHandlerFromTheTemplateBinds)
{
    const auto out =
        compileScript("function Form1OnHelp(Command: Word; Data: Longint; var CallHelp: Boolean): Boolean;"
                      "\r\nbegin\r\n  Result := False;\r\nend;\r\n");
    EXPECT_TRUE(out.success) << firstError(out);
    // Only the binding is checked here; the parameter types themselves are not inspected.
    EXPECT_NE(platform::toUpperAscii(out.composedText).find("FORM1.ONHELP:=@FORM1ONHELP;"), std::string::npos)
        << out.composedText;
}

TEST(InterfaceCompile, UnitsAndUnknownComponentClassesFail)
{
    // A uses clause is refused, with the unit reported as an unknown identifier.
    auto out = compileScript("uses Windows;\r\nprocedure P;\r\nbegin\r\nend;\r\n");
    EXPECT_FALSE(out.success);
    EXPECT_NE(firstError(out).find("Unknown identifier 'Windows'"), std::string::npos) << firstError(out);

    // A component whose class the script interface lacks fails on its imported variable, even with
    // an empty script.
    out = compileScript("", {{"StringGrid1", "TStringGrid"}});
    EXPECT_FALSE(out.success);
    EXPECT_NE(firstError(out).find("Invalid type for variable StringGrid1"), std::string::npos)
        << firstError(out);
}

TEST(InterfaceCompile, MessageRowsOfSuccessAndFailure)
{
    // On success the first row is the summary, with row and col at -1 for "no position"; its text
    // is compared exactly as the host writes it.
    auto out = compileScript("var X: Integer;\r\n");
    ASSERT_TRUE(out.success) << firstError(out);
    ASSERT_FALSE(out.rows.empty());
    EXPECT_EQ(out.rows[0].text, "Succesfully compiled");
    EXPECT_EQ(out.rows[0].row, -1);
    EXPECT_EQ(out.rows[0].col, -1);
    EXPECT_EQ(out.rows[0].icon, MessageIcon::Success);
    // A request made directly without a form also compiles, and afterwards the host holds both
    // compiled and debug output.
    CompilerHost host;
    CompileRequest request;
    request.editorText = "var X: Integer;\r\n";
    request.lists = &generatedLists();
    request.includeFolder = "/nonexistent-include-folder";
    EXPECT_TRUE(host.compile(request).success);
    EXPECT_FALSE(host.compiledOutput().empty());
    EXPECT_FALSE(host.debugOutput().empty());

    out = compileScript("procedure P;\r\nbegin\r\n  Foo;\r\nend;\r\n");
    ASSERT_FALSE(out.success);
    ASSERT_GE(out.rows.size(), 2u);
    EXPECT_EQ(out.rows[0].text, "Failed when compiling script.");
    EXPECT_EQ(out.rows[0].icon, MessageIcon::Error);
    EXPECT_EQ(out.rows[1].text, "[Error] (3:3): Unknown identifier 'Foo'");
    EXPECT_EQ(out.rows[1].row, 3);
    EXPECT_EQ(out.rows[1].col, 3);
    ASSERT_TRUE(out.firstError);
    EXPECT_EQ(out.firstError->row, 3);
}

TEST(InterfaceCompile, ACompileRequestedDuringACompileIsRefused)
{
    // The progress callback starts a compile on the same host while the outer one is running; only
    // the first callback does this, because nested is set afterwards.
    struct Reentrant : CompileProgress {
        CompilerHost* host = nullptr;
        const CompileRequest* request = nullptr;
        std::optional<CompileOutcome> nested;
        void processing(const std::string&) override
        {
            if (!nested)
                nested = host->compile(*request);
        }
    } progress;
    const DesignFormInfo form = describeForm("Form1", {{"Button1", "TButton"}});
    CompileRequest r;
    r.editorText = "procedure Button1OnClick(Sender: TObject);\r\nbegin\r\nend;\r\n";
    r.form = &form;
    r.lists = &generatedLists();
    r.progress = &progress;
    CompilerHost host;
    progress.host = &host;
    progress.request = &r;
    // The outer compile must still succeed, while the nested one comes back refused and not
    // successful.
    const auto out = host.compile(r);
    EXPECT_TRUE(out.success) << firstError(out);
    ASSERT_TRUE(progress.nested);
    EXPECT_TRUE(progress.nested->refused);
    EXPECT_FALSE(progress.nested->success);
    // A host that is not busy after returning has been released, so a further compile runs and
    // must compose the same text.
    EXPECT_FALSE(host.busy());
    // A second compile afterwards runs again and composes the same text.
    EXPECT_EQ(host.compile(r).composedText, out.composedText);
}
