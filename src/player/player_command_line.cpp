// Reading the runtime's command line; see player_command_line.h.
#include "player/player_command_line.h"

#include "platform/text_encoding.h"
#include "platform/version.h"

#include <charconv>

namespace player {
namespace {

// Compares only the first prefix.size() characters without regard to case; the size check keeps a
// text shorter than the prefix from matching.
bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           platform::equalsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

// Returns the link number of a "DEBUGER:<n>" argument. For example "debuger:12" gives 12, while
// "DEBUGER:", "DEBUGER:12x" and "DEBUGER:-1" give nothing and so stay ordinary arguments.
std::optional<std::uint64_t> debuggerNumber(const std::string& arg)
{
    constexpr std::string_view prefix = "DEBUGER:";
    if (!startsWithNoCase(arg, prefix))
        return std::nullopt;
    std::uint64_t n = 0;
    const char* first = arg.data() + prefix.size();
    const char* last = arg.data() + arg.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // Rejects no digits, trailing characters after the digits and a number too large for 64 bits.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return n;
}

} // namespace

PlayerCommandLine parsePlayerCommandLine(const std::vector<std::string>& args)
{
    PlayerCommandLine cmd;
    // Only the first argument can be a switch: a later "/ABOUT" is a run parameter. An empty list
    // runs.
    if (!args.empty()) {
        const std::string& first = args.front();
        if (first == "/?" || first == "-h" || first == "--help")
            cmd.action = PlayerAction::Usage;
        else if (platform::equalsNoCase(first, "/ABOUT"))
            cmd.action = PlayerAction::About;
        else if (platform::equalsNoCase(first, "/DFP"))
            cmd.action = PlayerAction::Dfp;
        if (cmd.action != PlayerAction::Run)
            return cmd;
    }
    // Only the first valid link number is taken; any later one stays in arguments in its place.
    // For example ["a.lmb","DEBUGER:7","x"] gives debugger 7 and arguments ["a.lmb","x"].
    for (const std::string& a : args) {
        if (auto n = debuggerNumber(a); n && !cmd.debugger)
            cmd.debugger = n;
        else
            cmd.arguments.push_back(a);
    }
    return cmd;
}

std::string playerUsageText()
{
    return "Lumeni Zarerud runtime " + platform::programVersion() +
           "\n\n"
           "player [PROJECT] [PARAMETERS ...]\n"
           "    runs a project: the one named, else the one appended to the program,\n"
           "    else <program name>.lmb beside the program\n"
           "player /ABOUT    shows the runtime's about box\n"
           "player /?        shows this text\n"
           "player /SNAPSHOT=OUT.png [/SNAPSHOTDELAY=MS] [/DESIGN] PROJECT\n"
           "    runs the project and writes a picture of its form\n";
}

} // namespace player
