// Message boxes and dialogs of the support library; the host answers them (a window for the user, a
// scripted answer in tests).
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <filesystem>

namespace player {
namespace {

using pascal::HostCall;
using pascal::RuntimeError;
using pascal::Value;

// The program file's name without folder or extension: "scripts/demo.pas" gives "demo". It is the
// caption for ShowMessage and the title of Readln's prompt.
std::string appTitle(Runtime& rt)
{
    return std::filesystem::path(rt.host().programFile()).stem().string();
}

void showMessage(Runtime& rt, HostCall& c)
{
    // ShowMessage and Writeln both end here, and the host's answer is dropped.
    rt.host().messageBox(str(c, 0), appTitle(rt), 0x40 /* MB_ICONINFORMATION */);
}
void msgBox(Runtime& rt, HostCall& c)
{
    // MsgBox(Text, Caption, Flags): the flags reach the host unchanged, and the host's answer,
    // such as the button pressed, becomes the result.
    c.result = Value::integer(rt.host().messageBox(str(c, 0), str(c, 1), static_cast<int>(c.arg(2).asInt())));
}
void inputBox(Runtime& rt, HostCall& c)
{
    std::string value = str(c, 2);
    // The value starts as the default (argument 2). On cancel, the default is returned again
    // instead of whatever the host left in value, so default "5" plus cancel gives "5".
    c.result = Value::string(rt.host().inputQuery(str(c, 0), str(c, 1), value) ? value : str(c, 2));
}
void inputQuery(Runtime& rt, HostCall& c)
{
    std::string value = c.var(2).asString();
    const bool ok = rt.host().inputQuery(str(c, 0), str(c, 1), value);
    // The var parameter is written only on success, so a cancelled query leaves the script's
    // variable as it was.
    if (ok)
        c.var(2) = Value::string(value);
    c.result = Value::boolean(ok);
}
void readln(Runtime& rt, HostCall& c)
{
    std::string value;
    // The success flag is ignored, and the result is whatever the host leaves in value, which
    // starts empty.
    rt.host().inputQuery(appTitle(rt), str(c, 0), value);
    c.result = Value::string(value);
}

// Argument order shared by GetOpenFileName and GetSaveFileName: Title, FileName, InitialDir,
// Filter, DefaultExt, MustExist, OverwritePrompt.
FileDialogRequest fileRequest(const HostCall& c)
{
    FileDialogRequest r;
    r.title = str(c, 0);
    r.fileName = str(c, 1);
    r.initialDir = str(c, 2);
    r.filter = str(c, 3);
    r.defaultExt = str(c, 4);
    r.mustExist = c.arg(5).asBool();
    r.overwritePrompt = c.arg(6).asBool();
    return r;
}
void getOpenFileName(Runtime& rt, HostCall& c)
{
    const auto file = rt.host().openFileName(fileRequest(c));
    // The eighth argument is a var flag telling whether a file was chosen. On cancel the result is
    // "".
    c.var(7) = Value::boolean(file.has_value());
    c.result = Value::string(file.value_or(""));
}
void getSaveFileName(Runtime& rt, HostCall& c)
{
    const auto file = rt.host().saveFileName(fileRequest(c));
    c.var(7) = Value::boolean(file.has_value());
    c.result = Value::string(file.value_or(""));
}
// PromptForFileName(var AFileName; AFilter, ADefaultExt, ATitle, AInitialDir; SaveDialog).
void promptForFileName(Runtime& rt, HostCall& c)
{
    FileDialogRequest r;
    r.fileName = c.var(0).asString();
    r.filter = str(c, 1);
    r.defaultExt = str(c, 2);
    r.title = str(c, 3);
    r.initialDir = str(c, 4);
    const bool save = c.arg(5).asBool();
    // An open dialog requires the file to exist, and a save dialog asks before overwriting.
    // Neither is taken from the script.
    r.mustExist = !save;
    r.overwritePrompt = save;
    const auto file = save ? rt.host().saveFileName(r) : rt.host().openFileName(r);
    // The var file name changes only when a file was chosen.
    if (file)
        c.var(0) = Value::string(*file);
    c.result = Value::boolean(file.has_value());
}
void selectDirectory(Runtime& rt, HostCall& c)
{
    // SelectDirectory starts with no initial folder and gives "" on cancel.
    c.result = Value::string(rt.host().selectDirectory(str(c, 0), "").value_or(""));
}
void selectDirectoryEx(Runtime& rt, HostCall& c)
{
    // The var parameter is both the starting folder and the place for the chosen one. It is left
    // unchanged on cancel.
    const auto dir = rt.host().selectDirectory(str(c, 0), c.var(1).asString());
    if (dir)
        c.var(1) = Value::string(*dir);
    c.result = Value::boolean(dir.has_value());
}
void selectStringFromList(Runtime& rt, HostCall& c)
{
    auto* list = c.arg(3).objectAs<StringsObject>();
    // When argument 3 yields no strings object, the host is shown an empty list instead of raising
    // an error.
    const std::vector<std::string> items = list ? list->lines() : std::vector<std::string>{};
    // Arguments 0 to 2 go to the host in order, and cancelling gives "".
    c.result = Value::string(rt.host().selectFromList(str(c, 0), str(c, 1), str(c, 2), items).value_or(""));
}
// AboutMe(App, OtherStuff, WindowHandle): the program's about box.
void aboutMe(Runtime& rt, HostCall& c)
{
    // The app name is both the caption and the first line: App "Demo" with OtherStuff "v1" shows
    // "Demo", a blank line and "v1" under "About Demo".
    rt.host().messageBox(str(c, 0) + "\n\n" + str(c, 1), "About " + str(c, 0), 0x40);
}

void selectColor(Runtime& rt, HostCall& c)
{
    const int def = static_cast<int>(c.arg(0).asInt());
    // The incoming color is also the answer on cancel, so cancelling returns it unchanged.
    c.result = Value::integer(rt.host().selectColor(def).value_or(def));
}

// Some names share one handler: SelectColor and SelectColorEX, ShowMessage and Writeln, MsgBox and
// MessageBox.
constexpr BindingRow kRows[] = {
    routine("SelectColor", selectColor),
    routine("SelectColorEX", selectColor),
    routine("ShowMessage", showMessage),
    routine("Writeln", showMessage),
    routine("Readln", readln),
    routine("MsgBox", msgBox),
    routine("MessageBox", msgBox),
    routine("InputBox", inputBox),
    routine("InputQuery", inputQuery),
    routine("GetOpenFileName", getOpenFileName),
    routine("GetSaveFileName", getSaveFileName),
    routine("PromptForFileName", promptForFileName),
    routine("SelectDirectory", selectDirectory),
    routine("SelectDirectoryEX", selectDirectoryEx),
    routine("SelectStringFromList", selectStringFromList),
    routine("AboutMe", aboutMe),
};

} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const BindingRow> dialogBindings()
{
    return kRows;
}

} // namespace player
