// How long a test waits for another process. Programs built with the address sanitizer start, run and
// end several times slower (and check for leaks on the way out), so there the waits are longer.
#pragma once

#include <chrono>

namespace lmbtest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kPatience = 5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kPatience = 5;
#else
inline constexpr int kPatience = 1;
#endif
#else
inline constexpr int kPatience = 1;
#endif

template <class Duration>
constexpr Duration patient(Duration d)
{
    return d * kPatience;
}

} // namespace lmbtest
