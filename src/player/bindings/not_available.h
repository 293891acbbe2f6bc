// Names of the script interface that stand for something this system does not have (an NTFS
// compression flag, COM servers, a Flash player, agent characters ...). Calling one raises the
// run-time error "<Name> is not available on this system"; the README lists them with the reason
// for each.
//
//   routine("NTFSCompressFile", notAvailable<"NTFSCompressFile">),
//   ... or, inside a binding that decides at run time:  notAvailable("TShockwaveFlash.Play");
#pragma once

#include "pascal/runtime_error.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace pascal {
struct HostCall;
}

namespace player {

class Runtime;

[[noreturn]] inline void raiseNotAvailable(std::string_view name)
{
    throw pascal::RuntimeError(std::string(name) + " is not available on this system");
}

[[noreturn]] inline void notAvailable(std::string_view name)
{
    raiseNotAvailable(name);
}

// A name as a template argument.
template <std::size_t N> struct DeclaredName {
    constexpr DeclaredName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N];
};

template <DeclaredName Name> void notAvailable(Runtime&, pascal::HostCall&)
{
    raiseNotAvailable(Name.view());
}

} // namespace player
