// Every routine, method and property accessor the script interface declares either has an
// implementation or fails loudly with "<Name> is not implemented yet": never silence, never a crash.
// The test lists the names still without an implementation, per family, in its output.
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>

using namespace playertest;

namespace {

// An empty form is enough, because the stubs are called directly rather than from a script.
const char* const kForm = "object Form1: TForm\nend\n";

TEST(InterfaceEnumeration, UnboundNamesFailLoudly)
{
    // The run only supplies the runtime and VM that the bindings are called with.
    ScriptRun r(kForm, "begin end.");
    player::Runtime& rt = r.runtime();
    // std::map keeps the printed report sorted by family name.
    std::map<std::string, std::pair<int, int>> families; // family -> bound, unbound
    std::map<std::string, std::vector<std::string>> unbound;
    for (const player::InterfaceName& n : player::declaredInterfaceNames()) {
        auto& f = families[n.family];
        // Implemented names are only counted; the stub check below runs for the rest.
        if (player::isImplemented(n.key)) {
            ++f.first;
            continue;
        }
        ++f.second;
        unbound[n.family].push_back(n.name);
        // The stub names the declared name and fails.
        const pascal::HostFn fn = player::resolveBinding(rt, n.key);
        ASSERT_TRUE(fn) << n.key;
        pascal::Value result, self = pascal::Value::nilObject();
        // The stub is called with a nil object as Self and no argument data, so it must raise
        // before it reads any arguments.
        pascal::HostCall call{r.vm(), &self, nullptr, 0, result, {}};
        // The expected message uses the declared name up to its first space.
        std::string member = n.name.substr(0, n.name.find(' '));
        try {
            // A stub that returns counts as silence and fails. Exceptions other than RuntimeError
            // are not caught here.
            fn(call);
            ADD_FAILURE() << n.name << " did nothing";
        } catch (const pascal::RuntimeError& e) {
            EXPECT_EQ(std::string(e.what()), member + " is not implemented yet");
        }
    }
    for (const auto& [family, counts] : families)
        std::cout << family << ": " << counts.first << " bound, " << counts.second
                  << " not implemented yet\n";
    for (const auto& [family, names] : unbound) {
        std::cout << "not implemented yet (" << family << "):";
        for (const std::string& n : names)
            std::cout << ' ' << n;
        std::cout << '\n';
    }
    // More than 200 routines must be bound.
    EXPECT_GT(families["routine"].first, 200);
}

// The core of the interface that runs today.
TEST(InterfaceEnumeration, CoreNamesAreBound)
{
    // Upper-case keys: a routine's name, or a class and member joined by a dot, with :GET or :SET
    // naming a property accessor.
    const char* const keys[] = {
        "SHOWMESSAGE",
        "MSGBOX",
        "MESSAGEBOX",
        "INPUTBOX",
        "INPUTQUERY",
        "GETOPENFILENAME",
        "GETSAVEFILENAME",
        "SELECTDIRECTORY",
        "FILEEXISTS",
        "FORCEDIRECTORIES",
        "EXTRACTFILENAME",
        "GETINISTRING",
        "SETINISTRING",
        "REGWRITESTRINGVALUE",
        "READFROMREGISTRY",
        "REPCONST",
        "APPEXEC",
        "EXECANDWAIT",
        "COPYTEXTTOCLIPBOARD",
        "GETTEXTFROMCLIPBOARD",
        "SCREENWIDTH",
        "MOUSEX",
        "SLEEP",
        "EXITPROCESS",
        "ISDEBUGGERATTACHED",
        "SENDCOMMANDTODEBUGGER",
        "PARAMCOUNT",
        "PARAMSTR",
        "NOW",
        "FORMATDATETIME",
        "ENCODEDATE",
        "INTTOHEX",
        "FORMAT",
        "TSTRINGS.ADD",
        "TSTRINGS.STRINGS:GET",
        "TSTRINGS.TEXT:SET",
        "TSTRINGLIST.SORTED:SET",
        "TCONTROL.LEFT:GET",
        "TCONTROL.VISIBLE:SET",
        "TCONTROL.PARENT:SET",
        "TLABEL.CAPTION:SET",
        "TLABEL.FONT:GET",
        "TFONT.SIZE:SET",
        "TCUSTOMEDIT.TEXT:GET",
        "TCUSTOMEDIT.SELTEXT:SET",
        "TCUSTOMMEMO.LINES:GET",
        "TCHECKBOX.CHECKED:SET",
        "TCUSTOMLISTBOX.ITEMS:GET",
        "TCOMBOBOX.ITEMINDEX:SET",
        "TTIMER.ONTIMER:SET",
        "TTIMER.INTERVAL:SET",
        "TFORM.SHOWMODAL",
        "TFORM.CLOSE",
        "TFORM.CAPTION:SET",
        "TBUTTON.CLICK",
        "TBUTTON.ONCLICK:SET",
        "TAPPLICATION.PROCESSMESSAGES",
        "TAPPLICATION.TITLE:SET",
        "TSCREEN.WIDTH:GET",
        "TPICTURE.LOADFROMFILE",
        "TIMAGE.PICTURE:GET",
        "TSHAPE.BRUSH:GET",
        "TBRUSH.COLOR:SET",
        "TPEN.WIDTH:SET",
        "TPROGRESSBAR.STEPIT",
        "TTRACKBAR.POSITION:SET",
        "TRADIOGROUP.ITEMINDEX:GET",
        "TNOTEBOOK.PAGEINDEX:SET",
        "TCOMPONENT.FINDCOMPONENT",
        "TOBJECT.CREATE",
        "TCOMPONENT.CREATE",
    };
    // Each key is only looked up with isImplemented; none is called.
    for (const char* key : keys)
        EXPECT_TRUE(player::isImplemented(key)) << key;
}

} // namespace
