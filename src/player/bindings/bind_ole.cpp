// What this system has no counterpart of: the Flash player, agent characters and COM objects. Their
// components show their placeholder on the form; every member a script calls raises the run-time error
// "<Name> is not available on this system". CoFreeUnusedLibraries has nothing to free here (no COM
// library is ever loaded), so it does nothing and lets scripts that tidy up with it go on.
#include "player/bindings/binding_table.h"
#include "player/bindings/not_available.h"
#include "player/bindings/runtime.h"

namespace player {
namespace {

using pascal::HostCall;

// Every TShockwaveFlash row in kRows uses this handler, including every getter and setter. Being
// noreturn, it never sets a result.
[[noreturn]] void flash(Runtime&, HostCall&)
{
    notAvailable("TShockwaveFlash");
}
// This handler raises the same way for each TMSAgent method in kRows.
[[noreturn]] void agent(Runtime&, HostCall&)
{
    notAvailable("TMSAgent");
}
[[noreturn]] void createOleObject(Runtime&, HostCall& c)
{
    // The requested class name is quoted inside the message, so the error shows the script which
    // object it asked for. For example, CreateOleObject('X.Y') is reported as that exact call.
    notAvailable("CreateOleObject('" + c.arg(0).asString() + "')");
}
[[noreturn]] void getActiveOleObject(Runtime&, HostCall& c)
{
    // This raises the same way as createOleObject, naming the argument the script passed.
    notAvailable("GetActiveOleObject('" + c.arg(0).asString() + "')");
}
// The body is empty and the result is left untouched, so a script calling it simply goes on.
void coFreeUnusedLibraries(Runtime&, HostCall&)
{}

// Getter and setter rows for the same property both map to flash, so reading and writing raise
// alike. The last three rows are free routines rather than class members.
constexpr BindingRow kRows[] = {
    method("TShockwaveFlash", "SetZoomRect", flash),
    method("TShockwaveFlash", "Zoom", flash),
    method("TShockwaveFlash", "Pan", flash),
    method("TShockwaveFlash", "Play", flash),
    method("TShockwaveFlash", "Stop", flash),
    method("TShockwaveFlash", "Back", flash),
    method("TShockwaveFlash", "Forward", flash),
    method("TShockwaveFlash", "Rewind", flash),
    method("TShockwaveFlash", "StopPlay", flash),
    method("TShockwaveFlash", "GotoFrame", flash),
    method("TShockwaveFlash", "CurrentFrame", flash),
    method("TShockwaveFlash", "IsPlaying", flash),
    method("TShockwaveFlash", "PercentLoaded", flash),
    method("TShockwaveFlash", "FrameLoaded", flash),
    method("TShockwaveFlash", "FlashVersion", flash),
    method("TShockwaveFlash", "LoadMovie", flash),
    method("TShockwaveFlash", "TGotoFrame", flash),
    method("TShockwaveFlash", "TGotoLabel", flash),
    method("TShockwaveFlash", "TCurrentFrame", flash),
    method("TShockwaveFlash", "TCurrentLabel", flash),
    method("TShockwaveFlash", "TPlay", flash),
    method("TShockwaveFlash", "TStopPlay", flash),
    method("TShockwaveFlash", "SetVariable", flash),
    method("TShockwaveFlash", "GetVariable", flash),
    method("TShockwaveFlash", "TSetProperty", flash),
    method("TShockwaveFlash", "TGetProperty", flash),
    method("TShockwaveFlash", "TCallFrame", flash),
    method("TShockwaveFlash", "TCallLabel", flash),
    method("TShockwaveFlash", "TSetPropertyNum", flash),
    method("TShockwaveFlash", "TGetPropertyNum", flash),
    method("TShockwaveFlash", "TGetPropertyAsNumber", flash),
    getter("TShockwaveFlash", "ControlInterface", flash),
    getter("TShockwaveFlash", "DefaultInterface", flash),
    getter("TShockwaveFlash", "ReadyState", flash),
    getter("TShockwaveFlash", "TotalFrames", flash),
    getter("TShockwaveFlash", "Playing", flash),
    getter("TShockwaveFlash", "Quality", flash),
    getter("TShockwaveFlash", "ScaleMode", flash),
    getter("TShockwaveFlash", "AlignMode", flash),
    getter("TShockwaveFlash", "FrameNum", flash),
    getter("TShockwaveFlash", "WMode", flash),
    getter("TShockwaveFlash", "SAlign", flash),
    getter("TShockwaveFlash", "DeviceFont", flash),
    getter("TShockwaveFlash", "EmbedMovie", flash),
    getter("TShockwaveFlash", "BGColor", flash),
    getter("TShockwaveFlash", "SWRemote", flash),
    getter("TShockwaveFlash", "FlashVars", flash),
    getter("TShockwaveFlash", "AllowScriptAccess", flash),
    getter("TShockwaveFlash", "MovieData", flash),
    getter("TShockwaveFlash", "Loop", flash),
    getter("TShockwaveFlash", "Movie", flash),
    getter("TShockwaveFlash", "Menu", flash),
    getter("TShockwaveFlash", "Base", flash),
    getter("TShockwaveFlash", "Scale", flash),
    getter("TShockwaveFlash", "Quality2", flash),
    getter("TShockwaveFlash", "BackgroundColor", flash),
    setter("TShockwaveFlash", "Playing", flash),
    setter("TShockwaveFlash", "Quality", flash),
    setter("TShockwaveFlash", "ScaleMode", flash),
    setter("TShockwaveFlash", "AlignMode", flash),
    setter("TShockwaveFlash", "FrameNum", flash),
    setter("TShockwaveFlash", "WMode", flash),
    setter("TShockwaveFlash", "SAlign", flash),
    setter("TShockwaveFlash", "DeviceFont", flash),
    setter("TShockwaveFlash", "EmbedMovie", flash),
    setter("TShockwaveFlash", "BGColor", flash),
    setter("TShockwaveFlash", "SWRemote", flash),
    setter("TShockwaveFlash", "FlashVars", flash),
    setter("TShockwaveFlash", "AllowScriptAccess", flash),
    setter("TShockwaveFlash", "MovieData", flash),
    setter("TShockwaveFlash", "Loop", flash),
    setter("TShockwaveFlash", "Movie", flash),
    setter("TShockwaveFlash", "Menu", flash),
    setter("TShockwaveFlash", "Base", flash),
    setter("TShockwaveFlash", "Scale", flash),
    setter("TShockwaveFlash", "Quality2", flash),
    setter("TShockwaveFlash", "BackgroundColor", flash),
    method("TMSAgent", "IsLoaded", agent),
    method("TMSAgent", "LoadAgent", agent),
    method("TMSAgent", "Speak", agent),
    method("TMSAgent", "MoveTo", agent),
    method("TMSAgent", "Hide", agent),
    method("TMSAgent", "Show", agent),
    method("TMSAgent", "Stop", agent),
    method("TMSAgent", "Play", agent),
    method("TMSAgent", "GetCurrentAgentName", agent),
    method("TMSAgent", "GetCurrentAgentDescription", agent),
    method("TMSAgent", "PropertySheet", agent),
    routine("CreateOleObject", createOleObject),
    routine("GetActiveOleObject", getActiveOleObject),
    routine("CoFreeUnusedLibraries", coFreeUnusedLibraries),
};

} // namespace

// Gives out the whole static table. Its storage lasts for the program, so the returned span stays
// valid.
std::span<const BindingRow> oleBindings()
{
    return kRows;
}

} // namespace player
