// The runtime's command line:
//
//   player [PROJECT] ["DEBUGER:<n>"] [PARAMETERS ...]
//   player /? | /ABOUT | /DFP
//   player /SNAPSHOT=OUT.png [/SNAPSHOTDELAY=MS] [/DESIGN] [PROJECT]
//
// The studio's test run passes the project, then the debugger link number, then the run parameters.
// An exported runtime is started without a project (it carries one or finds one beside itself), so
// whether the first argument is the project is decided by project_location.h. The link number is
// taken out wherever it stands; scripts see only the run parameters through ParamStr and ParamCount.
// Switches compare without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace player {

enum class PlayerAction { Run, Usage, About, Dfp };

struct PlayerCommandLine {
    PlayerAction action = PlayerAction::Run;
    std::optional<std::uint64_t> debugger; // DEBUGER:<n>
    std::vector<std::string> arguments;    // everything else, in order
};

PlayerCommandLine parsePlayerCommandLine(const std::vector<std::string>& args);

// The text of /? (also printed when there is no screen to show it on).
std::string playerUsageText();

} // namespace player
