// How a routine takes a parameter: by value, as a constant, by reference (var) or as an out parameter.
// Shared by the declarations model and the compiler's callbacks.
#pragma once

namespace pascal {

enum class ParamMode { Value, Const, Var, Out };

} // namespace pascal
