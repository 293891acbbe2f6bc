// Parser: the routines the compiler builds in itself (Length, Inc, Low, High, Ord, Exit ...), whose
// parameters take more than one type.
#include "pascal/parser.h"

namespace pascal {

// Gives the byte count that SizeOf folds to, built from the parts of a type. Integers are sized by
// their IntKind and enums by the width their high bound needs. Arrays are element count times
// element size, and records are the plain sum of their field sizes. Kinds with no case here, such
// as String, DynArray, Class and Pointer, fall to the default of 4.
static std::int64_t sizeOfType(const Type* t)
{
    switch (t->kind) {
    case TK::Integer:
        switch (t->ik) {
        case IntKind::S8:
        case IntKind::U8:
            return 1;
        case IntKind::S16:
        case IntKind::U16:
            return 2;
        case IntKind::S32:
        case IntKind::U32:
            return 4;
        case IntKind::S64:
            return 8;
        }
        // Reached for an IntKind that no case above names; 4 is then the fallback.
        return 4;
    case TK::Char:
        return 1;
    case TK::Bool:
        return t->longBool ? 4 : 1;
    case TK::Enum:
        // Picks the smallest width that holds the highest ordinal: high 200 gives 1, high 300
        // gives 2 and high 70000 gives 4.
        return t->high > 255 ? (t->high > 65535 ? 4 : 2) : 1;
    case TK::Float:
        switch (t->fk) {
        case FloatKind::Single:
            return 4;
        case FloatKind::Double:
        case FloatKind::Currency:
            return 8;
        case FloatKind::Extended:
            return 10;
        }
        return 8;
    case TK::Variant:
        return 16;
    case TK::Set:
        return 32;
    case TK::Array:
        // Multiplies the element count by the element size, recursing into nested element types:
        // array[1..10] of a 4-byte integer gives (10 - 1 + 1) * 4 = 40.
        return (t->high - t->low + 1) * sizeOfType(t->elem);
    case TK::Record: {
        std::int64_t n = 0;
        for (const Field& f : t->fields)
            n += sizeOfType(f.type);
        return n;
    }
    case TK::Proc:
        return t->sig.ofObject ? 8 : 4;
    default:
        return 4;
    }
}

// Builds the expression for one call of a built-in routine. It reads an optional argument list in
// parentheses, then checks the argument count and types for that routine and converts arguments to
// the types it works in. The call is then folded to a constant, rewritten into other expressions,
// or wrapped in an EK::Intrinsic node. statement is true when the call stands as a statement;
// routines that yield no value report TypeMismatch when used inside an expression.
Expr* Parser::parseIntrinsic(Intrinsic id, std::uint32_t pos, bool statement)
{
    std::vector<Expr*> args;
    // Parentheses are optional, so a bare name such as Exit or Random arrives with an empty
    // argument list and is checked by count like one.
    bool parens = accept(Tok::LParen);
    if (parens)
        parseArgList(args, Tok::RParen);
    // The bounds are inclusive: count(1, 2) accepts one or two arguments and reports any other
    // number at the call's position.
    auto count = [&](std::size_t lo, std::size_t hi) {
        if (args.size() < lo || args.size() > hi)
            failAt(pos, MessageCode::InvalidNumberOfParameters);
    };
    // Copies the gathered arguments into an arena array on the node. The node's depth is one more
    // than its deepest argument, or 1 for a call with none: argument depths 2 and 3 give 4.
    auto make = [&](const Type* type) {
        Expr* e = newExpr(EK::Intrinsic, type, pos);
        e->op = static_cast<std::uint8_t>(id);
        e->nargs = static_cast<std::uint32_t>(args.size());
        e->args = m_arena.array<Expr>(args.size());
        std::uint32_t depth = 1;
        for (std::size_t i = 0; i < args.size(); ++i) {
            e->args[i] = args[i];
            depth = std::max(depth, args[i]->depth + 1);
        }
        e->depth = depth;
        return e;
    };
    // Points the error at the offending argument when one is given, and at the call itself
    // otherwise.
    auto mismatch = [&](Expr* a) -> Expr* { failAt(a ? a->pos : pos, MessageCode::TypeMismatch); };
    // Low, High and SizeOf accept type names and class names as arguments. For those, the type
    // comes from the symbol or class they name, not from the expression's own type.
    auto typeOf = [&](Expr* a) -> const Type* {
        if (a->kind == EK::TypeRef)
            return a->sym->type;
        if (a->kind == EK::ClassRef)
            return a->klass->type;
        return a->type;
    };
    // Called by the routines that need a value rather than a type, so Length(String) or
    // Inc(Integer) reports TypeMismatch at the type name.
    auto noTypeArgs = [&] {
        for (Expr* a : args)
            if (a->kind == EK::TypeRef || a->kind == EK::ClassRef)
                failAt(a->pos, MessageCode::TypeMismatch);
    };
    switch (id) {
    case Intrinsic::Exit:
        count(0, 1);
        // A value is allowed only inside a routine that has a result. It is converted to the
        // result's type and counts as an assignment to the result.
        if (!args.empty()) {
            if (!m_ctx || !m_ctx->result)
                failAt(pos, MessageCode::InvalidNumberOfParameters);
            args[0] = convert(args[0], m_ctx->result->type, args[0]->pos);
            m_ctx->resultAssigned = true;
        }
        // Exit, Break and Continue yield no value, so using one inside an expression reports
        // TypeMismatch.
        if (!statement)
            failAt(pos, MessageCode::TypeMismatch);
        return make(m_env.tVoid);
    case Intrinsic::Break:
    case Intrinsic::Continue:
        count(0, 0);
        if (!statement)
            failAt(pos, MessageCode::TypeMismatch);
        return make(m_env.tVoid);
    case Intrinsic::Concat: {
        // Concat(S1, S2, ...): the strings joined, as S1 + S2 + ... would join them
        if (args.empty())
            failAt(pos, MessageCode::InvalidNumberOfParameters);
        noTypeArgs();
        Expr* r = convert(args[0], m_env.tString, args[0]->pos);
        // Folds left to right into nested additions, so Concat(A, B, C) becomes (A + B) + C. The
        // result is an ordinary string expression rather than an intrinsic node, and a single
        // argument yields just that argument converted to string.
        for (std::size_t i = 1; i < args.size(); ++i)
            r = binary(BinOp::Add, r, convert(args[i], m_env.tString, args[i]->pos), pos, false);
        return r;
    }
    case Intrinsic::Length:
    case Intrinsic::GetArrayLength: {
        count(1, 1);
        noTypeArgs();
        Expr* a = args[0];
        const Type* t = a->type;
        // Lengths known at compile time fold to constants. A constant string gives its length, a
        // Char gives 1, and a static array gives high - low + 1, so array[0..9] gives 10. A
        // Variant is first converted to string; strings, dynamic arrays and open arrays are
        // measured at run time.
        if (a->kind == EK::Const && t->kind == TK::String)
            return makeConst(m_env.tInteger,
                             Value::integer(static_cast<std::int64_t>(constValue(a).length())), pos);
        if (t->kind == TK::Char)
            return makeConst(m_env.tInteger, Value::integer(1), pos);
        if (t->kind == TK::Array)
            return makeConst(m_env.tInteger, Value::integer(t->high - t->low + 1), pos);
        if (t->kind == TK::Variant)
            args[0] = convert(a, m_env.tString, a->pos);
        else if (t->kind != TK::String && t->kind != TK::DynArray && t->kind != TK::OpenArray)
            return mismatch(a);
        return make(m_env.tInteger);
    }
    case Intrinsic::SetLength:
    case Intrinsic::SetArrayLength: {
        count(2, 2);
        noTypeArgs();
        Expr* a = args[0];
        // Only strings and dynamic arrays can be resized, and the target must be an lvalue. A
        // property is refused separately with VariableExpected.
        if (a->type->kind != TK::String && a->type->kind != TK::DynArray)
            return mismatch(a);
        requireLvalue(a);
        if (a->kind == EK::Prop)
            failAt(a->pos, MessageCode::VariableExpected);
        // The new length is converted to Int64, whatever integer type it was written in.
        args[1] = convert(args[1], m_env.tInt64, args[1]->pos);
        if (!statement)
            failAt(pos, MessageCode::TypeMismatch);
        return make(m_env.tVoid);
    }
    case Intrinsic::Inc:
    case Intrinsic::Dec: {
        count(1, 2);
        noTypeArgs();
        Expr* a = args[0];
        // The target must be an ordinal lvalue; the optional step, as in Inc(I, 5), is converted
        // to Int64.
        if (!a->type->isOrdinal())
            return mismatch(a);
        requireLvalue(a);
        if (args.size() == 2)
            args[1] = convert(args[1], m_env.tInt64, args[1]->pos);
        if (!statement)
            failAt(pos, MessageCode::TypeMismatch);
        return make(m_env.tVoid);
    }
    case Intrinsic::Succ:
    case Intrinsic::Pred: {
        count(1, 1);
        noTypeArgs();
        Expr* a = args[0];
        if (!a->type->isOrdinal())
            return mismatch(a);
        // A constant folds by adding or subtracting 1 to its raw value with no range check. For
        // Boolean any non-zero result is True, so Succ(False) folds to True.
        if (a->kind == EK::Const) {
            std::int64_t v = constValue(a).rawInt() + (id == Intrinsic::Succ ? 1 : -1);
            return makeConst(a->type, a->type->kind == TK::Bool ? Value::boolean(v != 0) : Value::integer(v),
                             pos);
        }
        return make(a->type);
    }
    case Intrinsic::Low:
    case Intrinsic::High: {
        count(1, 1);
        Expr* a = args[0];
        const Type* t = typeOf(a);
        bool low = id == Intrinsic::Low;
        // For a static array the bounds are its index bounds, typed as the index type, except that
        // integer index types give plain Integer. For array[5..9], Low is 5 and High is 9.
        if (t->kind == TK::Array) {
            const Type* it = t->indexType;
            Value v = Value::integer(low ? t->low : t->high);
            return makeConst(it->kind == TK::Integer ? m_env.tInteger : it,
                             it->kind == TK::Bool ? Value::boolean(v.rawInt()) : v, pos);
        }
        if (t->isOrdinal()) {
            std::int64_t lo = t->low, hi = t->high;
            if (t->kind == TK::Integer && a->kind != EK::TypeRef && a->kind != EK::Var)
                (void)0;
            // Boolean is answered directly as False and True. Other ordinals use the type's own
            // bounds: an enum with low 0 and high 3 gives 0 and 3.
            Value v =
                t->kind == TK::Bool ? Value::boolean(low ? false : true) : Value::integer(low ? lo : hi);
            return makeConst(t, v, pos);
        }
        // Dynamic arrays, open arrays and strings have an upper bound that depends on the value.
        // Only Low folds, to 1 for strings and 0 otherwise, and High becomes a run-time node. A
        // type name alone has no value to measure, so it is refused.
        if (t->kind == TK::DynArray || t->kind == TK::OpenArray || t->kind == TK::String) {
            if (a->kind == EK::TypeRef)
                return mismatch(a);
            if (low)
                return makeConst(m_env.tInteger, Value::integer(t->kind == TK::String ? 1 : 0), pos);
            return make(m_env.tInteger);
        }
        return mismatch(a);
    }
    case Intrinsic::Ord: {
        count(1, 1);
        noTypeArgs();
        Expr* a = args[0];
        if (a->type->kind == TK::Variant)
            a = args[0] = convert(a, m_env.tInt64, a->pos);
        if (!a->type->isOrdinal())
            return mismatch(a);
        // Keeps 64-bit and unsigned 32-bit values whole: S64 gives Int64, U32 gives Cardinal, and
        // every other ordinal gives Integer, including Char, Boolean and enums.
        const Type* rt = a->type->kind == TK::Integer && a->type->ik == IntKind::S64   ? m_env.tInt64
                         : a->type->kind == TK::Integer && a->type->ik == IntKind::U32 ? m_env.tCardinal
                                                                                       : m_env.tInteger;
        // A constant folds to its raw integer. Otherwise the argument is wrapped in a Conv node
        // with Conv::None, so the expression carries the result type.
        if (a->kind == EK::Const)
            return makeConst(rt, Value::integer(constValue(a).rawInt()), pos);
        Expr* e = newExpr(EK::Conv, rt, pos);
        e->op = static_cast<std::uint8_t>(Conv::None);
        e->a = a;
        e->depth = a->depth + 1;
        return e;
    }
    case Intrinsic::Chr: {
        count(1, 1);
        noTypeArgs();
        Expr* a = args[0];
        if (a->type->kind == TK::Variant)
            a = convert(a, m_env.tInteger, a->pos);
        if (a->type->kind != TK::Integer)
            return mismatch(a);
        // A constant folds to its low 8 bits: Chr(321) gives 321 mod 256 = 65. Otherwise a Narrow
        // conversion is built, with IntKind::U8 in imm as its target kind.
        if (a->kind == EK::Const)
            return makeConst(m_env.tChar, Value::integer(static_cast<std::uint8_t>(constValue(a).rawInt())),
                             pos);
        Expr* e = newExpr(EK::Conv, m_env.tChar, pos);
        e->op = static_cast<std::uint8_t>(Conv::Narrow);
        e->imm = static_cast<std::int64_t>(IntKind::U8);
        e->a = a;
        e->depth = a->depth + 1;
        return e;
    }
    case Intrinsic::Abs:
    case Intrinsic::Sqr: {
        count(1, 1);
        noTypeArgs();
        Expr* a = args[0];
        if (a->type->kind == TK::Variant)
            a = args[0] = convert(a, m_env.tExtended, a->pos);
        // Integers work in Int64 when they are S64 or U32, and in Integer otherwise. Constants
        // fold in unsigned 64-bit arithmetic, so overflow wraps rather than failing, and an
        // Integer result then keeps only its low 32 bits. Abs(-5) gives 5; Sqr(70000) gives
        // 4900000000 cut to 32 bits, which is 605032704.
        if (a->type->kind == TK::Integer) {
            const Type* rt =
                a->type->ik == IntKind::S64 || a->type->ik == IntKind::U32 ? m_env.tInt64 : m_env.tInteger;
            args[0] = convert(a, rt, a->pos);
            if (args[0]->kind == EK::Const) {
                std::int64_t v = constValue(args[0]).rawInt();
                std::uint64_t u = static_cast<std::uint64_t>(v);
                std::uint64_t r = id == Intrinsic::Abs ? (v < 0 ? 0 - u : u) : u * u;
                std::int64_t rv = static_cast<std::int64_t>(r);
                if (rt == m_env.tInteger)
                    rv = static_cast<std::int32_t>(rv);
                return makeConst(rt, Value::integer(rv), pos);
            }
            return make(rt);
        }
        // Every float kind is converted to Extended and computed as Extended.
        if (a->type->kind == TK::Float) {
            args[0] = convert(a, m_env.tExtended, a->pos);
            return make(m_env.tExtended);
        }
        return mismatch(a);
    }
    case Intrinsic::SizeOf: {
        count(1, 1);
        // noTypeArgs is not called, so SizeOf takes either a type name or a value, and it always
        // folds to a constant from sizeOfType.
        return makeConst(m_env.tInteger, Value::integer(sizeOfType(typeOf(args[0]))), pos);
    }
    case Intrinsic::Assigned: {
        count(1, 1);
        noTypeArgs();
        TK k = args[0]->type->kind;
        // Accepts only classes, procedural values, pointers, dynamic arrays and nil.
        if (k != TK::Class && k != TK::Proc && k != TK::Pointer && k != TK::DynArray && k != TK::Nil)
            return mismatch(args[0]);
        return make(m_env.tBoolean);
    }
    case Intrinsic::Random: {
        count(0, 1);
        noTypeArgs();
        // With no argument the result is Extended; with one, the argument is converted to Integer
        // and the result is Integer as well.
        if (args.empty())
            return make(m_env.tExtended);
        args[0] = convert(args[0], m_env.tInteger, args[0]->pos);
        return make(m_env.tInteger);
    }
    }
    (void)parens;
    // Reached by an Intrinsic id that has no case above.
    failAt(pos, MessageCode::SyntaxError);
}

} // namespace pascal
