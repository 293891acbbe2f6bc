// Operators and conversions of Variants, decided at run time from what the values hold.
#pragma once

#include "pascal/ast.h"
#include "pascal/program.h"
#include "pascal/value.h"

#include <cstdint>
#include <string>

namespace pascal {

// op is a BinOp (ast.h).
Value variantBinary(int op, const Value& a, const Value& b);
Value variantUnary(bool negate, const Value& a);
// Converts v in place to the kind of t; throws RuntimeError "Could not convert variant ...".
void fromVariant(Value& v, const RtType& t);
// "Integer", "String", "Null" ... as conversion errors name them.
std::string variantTypeName(const Value& v);

// Variant arithmetic and comparisons of two numbers, done in place; false for anything else (strings,
// Null, failures), which variantBinary handles with the same results. The operation is a template
// argument, so the instructions that name one (VADD, VMULK ...) decide nothing else at run time.
template <BinOp Op>
[[gnu::always_inline]] inline bool variantNumbersOp(const Value& x, const Value& y, Value& out)
{
    if (x.tag() == Tag::Int && y.tag() == Tag::Int) {
        const std::int64_t a = x.rawInt(), b = y.rawInt();
        const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
        if constexpr (Op == BinOp::Add)
            out.setInt(static_cast<std::int64_t>(ua + ub));
        else if constexpr (Op == BinOp::Sub)
            out.setInt(static_cast<std::int64_t>(ua - ub));
        else if constexpr (Op == BinOp::Mul)
            out.setInt(static_cast<std::int64_t>(ua * ub));
        else if constexpr (Op == BinOp::IDiv || Op == BinOp::Mod) {
            if (b == 0 || b == -1)
                return false;
            out.setInt(Op == BinOp::IDiv ? a / b : a % b);
        } else if constexpr (Op == BinOp::Eq)
            out.setBool(a == b);
        else if constexpr (Op == BinOp::Ne)
            out.setBool(a != b);
        else if constexpr (Op == BinOp::Lt)
            out.setBool(a < b);
        else if constexpr (Op == BinOp::Le)
            out.setBool(a <= b);
        else if constexpr (Op == BinOp::Gt)
            out.setBool(a > b);
        else if constexpr (Op == BinOp::Ge)
            out.setBool(a >= b);
        else
            return false;
        return true;
    }
    const bool xf = x.tag() == Tag::Float, yf = y.tag() == Tag::Float;
    if (!(xf || x.tag() == Tag::Int) || !(yf || y.tag() == Tag::Int))
        return false;
    const double a = xf ? x.rawFloat() : static_cast<double>(x.rawInt());
    const double b = yf ? y.rawFloat() : static_cast<double>(y.rawInt());
    if constexpr (Op == BinOp::Add)
        out.setFloat(a + b);
    else if constexpr (Op == BinOp::Sub)
        out.setFloat(a - b);
    else if constexpr (Op == BinOp::Mul)
        out.setFloat(a * b);
    else if constexpr (Op == BinOp::FDiv) {
        if (b == 0)
            return false;
        out.setFloat(a / b);
    } else if constexpr (Op == BinOp::Eq)
        out.setBool(a == b);
    else if constexpr (Op == BinOp::Ne)
        out.setBool(a != b);
    else if constexpr (Op == BinOp::Lt)
        out.setBool(a < b);
    else if constexpr (Op == BinOp::Le)
        out.setBool(a <= b);
    else if constexpr (Op == BinOp::Gt)
        out.setBool(a > b);
    else if constexpr (Op == BinOp::Ge)
        out.setBool(a >= b);
    else
        return false;
    return true;
}

inline bool variantNumbers(int opCode, const Value& x, const Value& y, Value& out)
{
    switch (static_cast<BinOp>(opCode)) {
#define VARIANT_CASE(OP)                                                                                     \
    case BinOp::OP:                                                                                          \
        return variantNumbersOp<BinOp::OP>(x, y, out);
        VARIANT_CASE(Add)
        VARIANT_CASE(Sub)
        VARIANT_CASE(Mul)
        VARIANT_CASE(FDiv)
        VARIANT_CASE(IDiv)
        VARIANT_CASE(Mod)
        VARIANT_CASE(Eq)
        VARIANT_CASE(Ne)
        VARIANT_CASE(Lt)
        VARIANT_CASE(Le)
        VARIANT_CASE(Gt)
        VARIANT_CASE(Ge)
#undef VARIANT_CASE
    default:
        return false;
    }
}

} // namespace pascal
