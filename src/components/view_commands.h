// Script members that act on what only a run-mode view keeps: an animation's frame, a transition in
// progress, the credits' scroll position, a shaped form's outline. A view with such members
// implements ViewCommands; the runtime finds it through the form's views and asks it by the member's
// name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace components {

struct CommandArg {
    std::int64_t number = 0;
    std::string text;
};

class ViewCommands {
public:
    virtual ~ViewCommands() = default;
    // Runs the member `command` ("Execute", "NextFrame", "Reset" ...) and gives its answer in
    // `answer`; false when the view has no such member.
    virtual bool runCommand(std::string_view command, const CommandArg& arg, std::int64_t& answer) = 0;
};

} // namespace components
