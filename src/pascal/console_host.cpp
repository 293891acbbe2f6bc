// Console bindings of Writeln, Readln and ExitProcess.
#include "pascal/console_host.h"

#include "pascal/runtime_error.h"

#include <istream>
#include <ostream>
#include <string>

namespace pascal {

// These declaration lines are what scripts compile against. Writeln, Readln and ExitProcess are
// the names bindConsole attaches host code to.
void declareConsole(Registrar& r)
{
    r.addRoutine("procedure Writeln(Msg:string);");
    r.addRoutine("function Readln(Msg:string):string;");
    r.addRoutine("procedure ExitProcess(ExitCode : integer)");
    // the engine's own Format, as the studio's script interface declares it
    r.addRoutine("function Format(const Fmt: String; const Args: array of const): String;");
}

void bindConsole(Bindings& b, std::ostream& out, std::istream& in)
{
    // Each lambda captures the streams by reference, so out and in must outlive every run that
    // uses these bindings.
    b.bindRoutine("Writeln", [&out](HostCall& c) {
        std::string_view s = c.arg(0).str();
        out.write(s.data(), static_cast<std::streamsize>(s.size()));
        out.put('\n');
    });
    b.bindRoutine("Readln", [&out, &in](HostCall& c) {
        std::string_view prompt = c.arg(0).str();
        out.write(prompt.data(), static_cast<std::streamsize>(prompt.size()));
        out.flush();
        std::string line;
        // At end of input, or when the read fails, Readln returns an empty string.
        if (!std::getline(in, line))
            line.clear();
        // Drops a trailing carriage return, so input with CRLF line ends gives the same text as LF
        // input.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        c.result = Value::string(line);
    });
    b.bindRoutine("ExitProcess", [&out](HostCall& c) {
        out.flush();
        // Output is flushed first. Halt is not routed to script try blocks: execute unwinds its
        // frames and rethrows it.
        throw Halt(static_cast<int>(c.arg(0).rawInt()));
    });
}

} // namespace pascal
