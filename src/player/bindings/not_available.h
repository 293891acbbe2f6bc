// The one answer of a routine or member whose thing this system does not have (no Flash player, no
// agent characters, no COM objects ...): the run-time error "<Name> is not available on this system".
#pragma once

#include "pascal/runtime_error.h"

#include <string>
#include <string_view>

namespace player {

[[noreturn]] inline void notAvailable(std::string_view name)
{
    throw pascal::RuntimeError(std::string(name) + " is not available on this system");
}

} // namespace player
