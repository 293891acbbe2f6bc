// The program itself: its parameters, its end, its version and the debugger link.
#include "pascal/runtime_error.h"
#include "platform/version.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/runtime.h"

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

void exitProcess(Runtime&, HostCall& c)
{
    // The code is cast to int and thrown as pascal::Halt, so the script's stack unwinds from this
    // call instead of returning.
    throw pascal::Halt(static_cast<int>(c.arg(0).asInt()));
}
void isDebuggerAttached(Runtime& rt, HostCall& c)
{
    c.result = Value::boolean(rt.host().debuggerAttached());
}
// The command's ordinal selects the message: DC_HINT = 0, DC_ERROR = 1, DC_WARNING = 2.
void sendCommandToDebugger(Runtime& rt, HostCall& c)
{
    const std::int64_t command = c.arg(0).asInt();
    // Only the three commands above are accepted. Anything else raises a runtime error before the
    // host is contacted.
    if (command < 0 || command > 2)
        throw pascal::RuntimeError("Invalid debugger command");
    rt.host().sendToDebugger(static_cast<int>(command), c.arg(1).asString());
}
void paramCount(Runtime& rt, HostCall& c)
{
    c.result = Value::integer(static_cast<std::int64_t>(rt.host().parameters().size()));
}
void paramStr(Runtime& rt, HostCall& c)
{
    const std::int64_t i = c.arg(0).asInt();
    const auto& params = rt.host().parameters();
    // Index 0 is the program file, and 1..count map to parameters[i-1]. With parameters {"a","b"},
    // 2 gives "b" while 3 or -1 gives an empty string.
    if (i == 0)
        c.result = Value::string(rt.host().programFile());
    else if (i > 0 && static_cast<std::size_t>(i) <= params.size())
        c.result = Value::string(params[static_cast<std::size_t>(i - 1)]);
    else
        c.result = Value::string("");
}
void cmdTail(Runtime& rt, HostCall& c)
{
    std::string tail;
    for (const std::string& p : rt.host().parameters()) {
        if (!tail.empty())
            tail += ' ';
        // Parameters that contain a space are wrapped in double quotes, so {"x","a b"} gives x "a
        // b" and the tail splits back into the same words.
        tail += p.find(' ') != std::string::npos ? '"' + p + '"' : p;
    }
    c.result = Value::string(tail);
}
void exeVersion(Runtime&, HostCall& c)
{
    c.result = Value::string(platform::programVersion());
}

// NewParamCount and NewParamStr are plain aliases of ParamCount and ParamStr.
constexpr BindingRow kRows[] = {
    routine("ExitProcess", exitProcess),
    routine("IsDebuggerAttached", isDebuggerAttached),
    routine("SendCommandToDebugger", sendCommandToDebugger),
    routine("ParamCount", paramCount),
    routine("ParamStr", paramStr),
    routine("NewParamCount", paramCount),
    routine("NewParamStr", paramStr),
    routine("GetCmdTail", cmdTail),
    routine("GetExeVersionString", exeVersion),
};

} // namespace

std::span<const BindingRow> programBindings()
{
    return kRows;
}

} // namespace player
