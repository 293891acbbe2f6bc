// Checker: type compatibility, implicit conversions, operators and constant folding.
#include "pascal/parser.h"

#include <cmath>
#include <cstring>

namespace pascal {

namespace {

// binary() rejects any operation whose operand trees are deeper than this, with NestingTooDeep; a
// node's depth is one more than that of its deepest operand.
constexpr std::uint32_t kMaxExprDepth = 4000;

// Truncates to the width of the kind through C++ integer casts, so values wrap in two's
// complement: 300 as U8 gives 44, and 200 as S8 gives -56. S64 values pass unchanged.
std::int64_t wrapInt(std::int64_t v, IntKind k)
{
    switch (k) {
    case IntKind::S8:
        return static_cast<std::int8_t>(v);
    case IntKind::U8:
        return static_cast<std::uint8_t>(v);
    case IntKind::S16:
        return static_cast<std::int16_t>(v);
    case IntKind::U16:
        return static_cast<std::uint16_t>(v);
    case IntKind::S32:
        return static_cast<std::int32_t>(v);
    case IntKind::U32:
        return static_cast<std::uint32_t>(v);
    case IntKind::S64:
        return v;
    }
    return v;
}

// kindLow and kindHigh give the inclusive value range of each kind; fitsIn compares them.
std::int64_t kindLow(IntKind k)
{
    switch (k) {
    case IntKind::S8:
        return -128;
    case IntKind::U8:
        return 0;
    case IntKind::S16:
        return -32768;
    case IntKind::U16:
        return 0;
    case IntKind::S32:
        return INT32_MIN;
    case IntKind::U32:
        return 0;
    case IntKind::S64:
        return INT64_MIN;
    }
    return 0;
}

std::int64_t kindHigh(IntKind k)
{
    switch (k) {
    case IntKind::S8:
        return 127;
    case IntKind::U8:
        return 255;
    case IntKind::S16:
        return 32767;
    case IntKind::U16:
        return 65535;
    case IntKind::S32:
        return INT32_MAX;
    case IntKind::U32:
        return UINT32_MAX;
    case IntKind::S64:
        return INT64_MAX;
    }
    return 0;
}

// True when every value of from is also a value of to. U8 into S16 passes (0 ≥ -32768 and 255 ≤
// 32767), but S8 into U32 fails because -128 lies below 0.
bool fitsIn(IntKind from, IntKind to)
{
    return kindLow(to) <= kindLow(from) && kindHigh(from) <= kindHigh(to);
}

// S64 and U32 keep classes of their own; every narrower kind is computed in the 32-bit signed
// class.
OpClass intClass(const Type* t)
{
    if (t->ik == IntKind::S64)
        return OpClass::I64;
    if (t->ik == IntKind::U32)
        return OpClass::U32;
    return OpClass::I32;
}

// These are the kinds that may be converted to and from Variant, and that may take part in Variant
// operations.
bool isSimple(const Type* t)
{
    switch (t->kind) {
    case TK::Integer:
    case TK::Char:
    case TK::Bool:
    case TK::Enum:
    case TK::Float:
    case TK::String:
    case TK::Variant:
        return true;
    default:
        return false;
    }
}

} // namespace

std::int64_t wrapIntKind(std::int64_t v, IntKind k)
{
    return wrapInt(v, k);
}

// Nodes are allocated from the parser's arena, so they live as long as the arena.
Expr* Parser::newExpr(EK kind, const Type* type, std::uint32_t pos)
{
    Expr* e = m_arena.make<Expr>();
    e->kind = kind;
    e->type = type;
    e->pos = pos;
    return e;
}

// The value goes to the end of the constant pool and the node refers to it by index. Each call
// appends, even when an equal value is already in the pool.
Expr* Parser::makeConst(const Type* type, Value v, std::uint32_t pos)
{
    Expr* e = newExpr(EK::Const, type, pos);
    m_consts.push_back(std::move(v));
    e->constIndex = static_cast<int>(m_consts.size() - 1);
    return e;
}

// Referencing a symbol counts as a use of it.
Expr* Parser::makeVar(Symbol* s, std::uint32_t pos)
{
    s->used = true;
    Expr* e = newExpr(EK::Var, s->type, pos);
    e->sym = s;
    return e;
}

// Two kinds of the same name compare by structure rather than identity. Any two Char, String,
// Variant, Pointer or Nil types match. Enums and their subranges match when they share a base type
// or the same name list. Sets match when their elements share an ordinal type, so set of Byte
// matches set of Integer. Static arrays need equal bounds, element types and index kinds. Kinds
// that no case lists, such as records, match only when they are the same type object.
bool Parser::sameType(const Type* a, const Type* b) const
{
    if (a == b)
        return true;
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case TK::Integer:
        return a->ik == b->ik;
    case TK::Char:
    case TK::String:
    case TK::Variant:
    case TK::Pointer:
    case TK::Nil:
        return true;
    case TK::Bool:
        return a->longBool == b->longBool;
    case TK::Float:
        return a->fk == b->fk;
    case TK::Enum: {
        const Type* x = a->ordBase ? a->ordBase : a;
        const Type* y = b->ordBase ? b->ordBase : b;
        return x == y || x->enumNames == y->enumNames;
    }
    case TK::Set:
        return sameType(a->elem, b->elem) || commonOrdinal(a->elem, b->elem) != nullptr;
    case TK::DynArray:
    case TK::OpenArray:
        return sameType(a->elem, b->elem);
    case TK::Array:
        return a->low == b->low && a->high == b->high && sameType(a->elem, b->elem) &&
               a->indexType->kind == b->indexType->kind;
    case TK::Class:
        return a->cls == b->cls;
    case TK::Proc:
        return procCompatible(a->sig, b->sig);
    default:
        return false;
    }
}

// Handlers are matched to event types by the shape of their parameters. Integers, floats and booleans
// of another size count as the same: the values travel as 64-bit values either way, and the event types
// of the script interface were declared while names such as Word meant other sizes than they mean in
// the handlers written for them.
static bool sameKindOfNumber(const Type* a, const Type* b)
{
    return a->kind == b->kind && (a->kind == TK::Integer || a->kind == TK::Float || a->kind == TK::Bool);
}

// The parameter count, the presence of a result, by-reference passing (var and out count alike)
// and each type are compared. Parameter names are not compared, and neither is the difference
// between value and const passing.
bool Parser::procCompatible(const Signature& t, const Signature& s) const
{
    if (t.params.size() != s.params.size())
        return false;
    if ((t.result == nullptr) != (s.result == nullptr))
        return false;
    if (t.result && !sameType(t.result, s.result) && !sameKindOfNumber(t.result, s.result))
        return false;
    for (std::size_t i = 0; i < t.params.size(); ++i) {
        const Param& a = t.params[i];
        const Param& b = s.params[i];
        bool aRef = a.mode == ParamMode::Var || a.mode == ParamMode::Out;
        bool bRef = b.mode == ParamMode::Var || b.mode == ParamMode::Out;
        if (aRef != bRef)
            return false;
        if (!sameType(a.type, b.type) && !sameKindOfNumber(a.type, b.type))
            return false;
    }
    return true;
}

// Gives the type that both operands can be handled as, or null when there is none. Two integers
// give the widened integer type, enums give their base only when they match, and Char or Boolean
// pairs give the standard Char or Boolean.
const Type* Parser::commonOrdinal(const Type* a, const Type* b) const
{
    if (a->kind == TK::Integer && b->kind == TK::Integer)
        return resultIntType(a, b);
    if (a->kind != b->kind)
        return nullptr;
    if (a->kind == TK::Enum)
        return sameType(a, b) ? (a->ordBase ? a->ordBase : a) : nullptr;
    if (a->kind == TK::Char)
        return m_env.tChar;
    if (a->kind == TK::Bool)
        return m_env.tBoolean;
    return nullptr;
}

// Int64 wins over everything. Two Cardinals stay Cardinal, but Cardinal mixed with any other kind
// becomes Int64, so that both its range and negative numbers fit. Every other pair gives Integer:
// Byte + Word is Integer.
const Type* Parser::resultIntType(const Type* a, const Type* b) const
{
    if (a->ik == IntKind::S64 || b->ik == IntKind::S64)
        return m_env.tInt64;
    bool ua = a->ik == IntKind::U32, ub = b->ik == IntKind::U32;
    if (ua && ub)
        return m_env.tCardinal;
    if (ua || ub)
        return m_env.tInt64;
    return m_env.tInteger;
}

// A new pool entry is made with the converted value, and the source entry stays as it was.
Expr* Parser::wrapConst(Expr* e, const Type* to, std::uint32_t pos)
{
    // Conversions of constants are made now, so constant expressions stay constant.
    const Value& v = m_consts[static_cast<std::size_t>(e->constIndex)];
    switch (to->kind) {
    case TK::Integer:
    case TK::Char:
    case TK::Enum:
        // The value wraps to the target's integer kind, so the constant 256 converted to Byte
        // becomes 0.
        return makeConst(to, Value::integer(wrapInt(v.rawInt(), to->ik)), pos);
    case TK::Bool:
        // Any nonzero raw value becomes true.
        return makeConst(to, Value::boolean(v.rawInt() != 0), pos);
    case TK::Float:
        if (e->type->kind == TK::Integer)
            return makeConst(to, Value::real(static_cast<double>(v.rawInt())), pos);
        if (to->fk == FloatKind::Single)
            return makeConst(to, Value::real(static_cast<float>(v.rawFloat())), pos);
        return makeConst(to, v, pos);
    case TK::String:
        if (e->type->kind == TK::Char)
            return makeConst(to, Value::string(std::string(1, static_cast<char>(v.rawInt()))), pos);
        return makeConst(to, v, pos);
    case TK::Variant:
        if (e->type->kind == TK::Char)
            return makeConst(to, Value::string(std::string(1, static_cast<char>(v.rawInt()))), pos);
        if (e->type->kind == TK::Bool)
            return makeConst(to, Value::boolean(v.rawInt() != 0), pos);
        if (e->type->kind == TK::Nil)
            return makeConst(to, Value::null(), pos);
        return makeConst(to, v, pos);
    default: {
        Expr* r = makeConst(to, v, pos);
        return r;
    }
    }
}

// Returns the converted expression, or null when no implicit conversion exists; convert() turns
// null into an error. Constant operands are converted at once through wrapConst, so folding later
// still sees constants.
Expr* Parser::tryConvert(Expr* e, const Type* to)
{
    const Type* from = e->type;
    if (from == to)
        return e;
    std::uint32_t pos = e->pos;
    // Builds a run-time conversion node with the code c and an immediate. Constants are folded
    // instead, except for FromVariant and None, which stay as nodes.
    auto conv = [&](Conv c, std::int64_t imm = 0) {
        if (e->kind == EK::Const && c != Conv::FromVariant && c != Conv::None)
            return wrapConst(e, to, pos);
        Expr* r = newExpr(EK::Conv, to, pos);
        r->op = static_cast<std::uint8_t>(c);
        r->a = e;
        r->imm = imm;
        r->depth = e->depth + 1;
        return r;
    };
    // For types with the same representation, the node changes only the static type. Because
    // isLvalue accepts a Conv::None node, a retyped variable stays assignable.
    auto retype = [&] {
        if (e->kind == EK::Const)
            return wrapConst(e, to, pos);
        Expr* r = newExpr(EK::Conv, to, pos);
        r->op = static_cast<std::uint8_t>(Conv::None);
        r->a = e;
        r->depth = e->depth + 1;
        return r;
    };
    // A Variant converts only to a simple type, and the check happens at run time.
    if (from->kind == TK::Variant && to->kind != TK::Variant) {
        if (isSimple(to))
            return conv(Conv::FromVariant);
        return nullptr;
    }
    switch (to->kind) {
    case TK::Integer:
        if (from->kind != TK::Integer)
            return nullptr;
        // Integer constants wrap without a range error: 300 converted to Byte becomes 44.
        if (e->kind == EK::Const)
            return wrapConst(e, to, pos);
        // A widening keeps every value, so only the type changes. Anything else narrows at run
        // time, with the target kind passed in imm: Integer to Byte narrows, while Byte to Integer
        // is only retyped.
        if (fitsIn(from->ik, to->ik))
            return retype();
        return conv(Conv::Narrow, static_cast<std::int64_t>(to->ik));
    case TK::Char:
        if (from->kind == TK::Char)
            return retype();
        // Only a constant string of exactly one byte becomes a Char, holding that byte's value as
        // unsigned; longer or computed strings are rejected.
        if (from->kind == TK::String && e->kind == EK::Const) {
            const Value& v = m_consts[static_cast<std::size_t>(e->constIndex)];
            if (v.length() == 1)
                return makeConst(to, Value::integer(static_cast<unsigned char>(v.str()[0])), pos);
        }
        return nullptr;
    case TK::Bool:
        if (from->kind == TK::Bool)
            return retype();
        return nullptr;
    case TK::Enum:
        if (from->kind == TK::Enum && sameType(from, to))
            return retype();
        return nullptr;
    case TK::Float:
        if (from->kind == TK::Integer)
            return conv(Conv::IntToFloat);
        if (from->kind == TK::Float) {
            // Only a move to Single from a wider float needs rounding at run time; a move from
            // Single to a wider float is only retyped.
            if (to->fk == FloatKind::Single && from->fk != FloatKind::Single)
                return conv(Conv::FloatToSingle);
            return retype();
        }
        return nullptr;
    case TK::String:
        if (from->kind == TK::String)
            return retype();
        if (from->kind == TK::Char)
            return conv(Conv::CharToStr);
        // nil assigned to a string gives the empty-string constant.
        if (from->kind == TK::Nil)
            return makeConst(to, Value::string(""), pos);
        return nullptr;
    case TK::Variant:
        if (isSimple(from) || from->kind == TK::Class)
            return conv(Conv::ToVariant);
        if (from->kind == TK::Nil)
            return makeConst(to, Value::null(), pos);
        return nullptr;
    case TK::Pointer:
        if (from->kind == TK::Pointer)
            return retype();
        if (from->kind == TK::Nil) {
            // nil as a pointer is a Pointer-tagged zero.
            Value v;
            v.setTagged(Tag::Pointer, 0);
            return makeConst(to, std::move(v), pos);
        }
        return nullptr;
    case TK::Set:
        if (from->kind != TK::Set)
            return nullptr;
        // A set constructor marked by flag holds an element that was out of range. imm holds the
        // position of that element, and the error is reported when the set is first used.
        if (e->kind == EK::SetCons && e->flag)
            failAt(static_cast<std::uint32_t>(e->imm), MessageCode::ConstantOutOfRange);
        // A constant set constructor becomes a plain constant of the target set type. An empty
        // constructor has no element type (elem is null), so it fits any set.
        if (e->kind == EK::SetCons && e->constIndex >= 0 &&
            (from->elem == nullptr || sameType(from->elem, to->elem) || commonOrdinal(from->elem, to->elem)))
            return makeConst(to, m_consts[static_cast<std::size_t>(e->constIndex)], pos);
        if (from->elem == nullptr || sameType(from->elem, to->elem) || commonOrdinal(from->elem, to->elem))
            return retype();
        return nullptr;
    case TK::Array:
    case TK::Record:
        return sameType(from, to) ? retype() : nullptr;
    case TK::DynArray:
        if (from->kind == TK::Nil)
            return makeConst(to, Value::emptyArray(), pos);
        if (e->kind == EK::SetCons)
            return arrayConstructor(e, to);
        if ((from->kind == TK::DynArray || from->kind == TK::OpenArray) && sameType(from->elem, to->elem))
            return retype();
        // A static array becomes a dynamic array only when passed as an array parameter. The
        // copy's element count goes in imm: array[1..5] gives 5.
        if (from->kind == TK::Array && to->arrayParam && sameType(from->elem, to->elem)) {
            // dynamic arrays are shared, static ones are values: the parameter gets a copy
            Expr* r = newExpr(EK::Conv, to, pos);
            r->op = static_cast<std::uint8_t>(Conv::CopyArray);
            r->a = e;
            r->imm = from->high - from->low + 1;
            r->depth = e->depth + 1;
            return r;
        }
        return nullptr;
    case TK::OpenArray:
        if (e->kind == EK::SetCons)
            return arrayConstructor(e, to);
        // An open array takes a static, dynamic or open array with the same element type. An array
        // of const takes any element type.
        if ((from->kind == TK::Array || from->kind == TK::DynArray || from->kind == TK::OpenArray) &&
            (sameType(from->elem, to->elem) || to->arrayOfConst))
            return retype();
        return nullptr;
    case TK::Proc:
        if (from->kind == TK::Nil)
            return makeConst(to, Value::proc(ProcKind::Nil, 0), pos);
        if (from->kind == TK::Proc && procCompatible(to->sig, from->sig))
            return retype();
        return nullptr;
    case TK::Class:
        if (from->kind == TK::Nil)
            return makeConst(to, Value::nilObject(), pos);
        // Only upcasts are implicit: the source class must descend from the target class.
        // Downcasts return null.
        if (from->kind == TK::Class && from->cls->descendsFrom(to->cls))
            return retype();
        return nullptr;
    default:
        return nullptr;
    }
}

// [a, b, c] where an array is expected: the array built on the spot, each element converted to the
// element type (a mismatch is reported at the element). A range a..b has no place in it.
Expr* Parser::arrayConstructor(Expr* cons, const Type* to)
{
    // The constructor's args come in pairs, an element and an optional range end, so nargs / 2 is
    // the element count. [] becomes the empty-array constant only for dynamic arrays; an open
    // array gets a node with no elements.
    const std::uint32_t count = cons->nargs / 2;
    if (count == 0 && to->kind == TK::DynArray)
        return makeConst(to, Value::emptyArray(), cons->pos);
    Expr* arr = newExpr(EK::ArrayCons, to, cons->pos);
    arr->nargs = count;
    arr->args = m_arena.array<Expr>(count);
    std::uint32_t depth = 1;
    for (std::uint32_t k = 0; k < count; ++k) {
        Expr* el = cons->args[2 * k];
        // A non-null second slot means the element was written a..b.
        if (cons->args[2 * k + 1])
            failAt(el->pos, MessageCode::TypeMismatch);
        arr->args[k] = convert(el, to->elem, el->pos);
        // The node's depth is one more than that of its deepest converted element, and at least 1
        // when there are no elements.
        depth = std::max(depth, arr->args[k]->depth + 1);
    }
    arr->depth = depth;
    return arr;
}

Expr* Parser::convert(Expr* e, const Type* to, std::uint32_t pos)
{
    Expr* r = tryConvert(e, to);
    if (!r)
        failAt(pos, MessageCode::TypeMismatch);
    return r;
}

// Booleans of any size pass through unchanged. A Variant is converted at run time. Everything
// else, integers included, is a type mismatch.
Expr* Parser::toBoolean(Expr* e)
{
    if (e->type->kind == TK::Bool)
        return e;
    if (e->type->kind == TK::Variant)
        return convert(e, m_env.tBoolean, e->pos);
    failAt(e->pos, MessageCode::TypeMismatch);
}

bool Parser::isLvalue(const Expr* e) const
{
    switch (e->kind) {
    case EK::Var:
        return true;
    case EK::Field:
    case EK::StrIndex:
        return isLvalue(e->a);
    case EK::Index:
        // Dynamic arrays are shared, so an element of one is assignable even when the array
        // expression itself is not, for example the result of a call.
        return e->a->type->kind == TK::DynArray || isLvalue(e->a);
    case EK::Conv:
        // Only a pure retype keeps assignability; a real conversion yields a new value.
        return static_cast<Conv>(e->op) == Conv::None && isLvalue(e->a);
    default:
        return false;
    }
}

// Walks the a chain down to the root variable, so writing A[i].F flags A. Writing to the current
// function's result symbol also records that the result was assigned.
void Parser::markWritten(Expr* e)
{
    while (e && e->kind != EK::Var)
        e = e->a;
    if (!e)
        return;
    e->flag = true;
    if (m_ctx && e->sym == m_ctx->result)
        m_ctx->resultAssigned = true;
}

void Parser::requireLvalue(Expr* e)
{
    if (!isLvalue(e))
        failAt(e->pos, MessageCode::VariableExpected);
    markWritten(e);
}

// --- operators ------------------------------------------------------------------------------------

static bool isStringish(const Type* t)
{
    return t->kind == TK::String || t->kind == TK::Char;
}
// These kinds are compared by their raw value, and binary() allows only = and <> on them.
static bool isRawComparable(const Type* t)
{
    return t->kind == TK::Class || t->kind == TK::Nil || t->kind == TK::Proc || t->kind == TK::Pointer;
}

// Chooses the result type and the operation class, converts the operands to match, and folds the
// node when both sides are constants. The class, not the operand types, later decides the width of
// the arithmetic.
Expr* Parser::binary(BinOp op, Expr* l, Expr* r, std::uint32_t pos, bool shortCircuit)
{
    std::uint32_t depth = std::max(l->depth, r->depth) + 1;
    if (depth > kMaxExprDepth)
        failAt(pos, MessageCode::NestingTooDeep);
    const Type* lt = l->type;
    const Type* rt = r->type;
    const Type* result = nullptr;
    OpClass cls = OpClass::I32;
    bool compare = op == BinOp::Eq || op == BinOp::Ne || op == BinOp::Lt || op == BinOp::Le ||
                   op == BinOp::Gt || op == BinOp::Ge;
    auto mismatch = [&]() -> Expr* { failAt(pos, MessageCode::TypeMismatch); };

    // If either side is a Variant, both sides become Variants and the work is left to run time. A
    // nil operand is allowed and becomes null; in is excluded here and handled below.
    if ((lt->kind == TK::Variant || rt->kind == TK::Variant) && op != BinOp::In) {
        if (!(isSimple(lt) || lt->kind == TK::Nil) || !(isSimple(rt) || rt->kind == TK::Nil))
            return mismatch();
        l = convert(l, m_env.tVariant, pos);
        r = convert(r, m_env.tVariant, pos);
        cls = OpClass::Var;
        result = compare ? m_env.tBoolean : m_env.tVariant;
    } else {
        switch (op) {
        case BinOp::Add:
        case BinOp::Sub:
        case BinOp::Mul:
            // Byte + Cardinal gives Int64 in the I64 class, and Word * Word gives Integer in the
            // I32 class.
            if (lt->kind == TK::Integer && rt->kind == TK::Integer) {
                result = resultIntType(lt, rt);
                cls = intClass(result);
            } else if (lt->isNumeric() && rt->isNumeric()) {
                result = m_env.tExtended;
                cls = OpClass::Float;
            } else if (op == BinOp::Add && isStringish(lt) && isStringish(rt)) {
                result = m_env.tString;
                cls = OpClass::Str;
            } else if (lt->kind == TK::Set && rt->kind == TK::Set) {
                if (lt->elem && rt->elem && !commonOrdinal(lt->elem, rt->elem))
                    return mismatch();
                // An empty set constructor has no element type, so the result takes the other
                // operand's set type.
                result = lt->elem ? lt : rt;
                cls = OpClass::Set;
            } else {
                return mismatch();
            }
            break;
        case BinOp::FDiv:
            if (!lt->isNumeric() || !rt->isNumeric())
                return mismatch();
            if (lt->kind == TK::Integer && rt->kind == TK::Integer) {
                // The original engine divides two integers as integers (truncating toward zero), and
                // scripts written for it count on that; the hint points the trap out.
                diag(MessageKind::Hint, MessageCode::IntegerDivision, {}, pos);
                // Both operands are constant in 7 / 2, so it folds to 3, and -7 / 2 folds to -3.
                op = BinOp::IDiv;
                result = resultIntType(lt, rt);
                cls = intClass(result);
                break;
            }
            result = m_env.tExtended;
            cls = OpClass::Float;
            break;
        case BinOp::IDiv:
        case BinOp::Mod:
        case BinOp::Shl:
        case BinOp::Shr:
            if (lt->kind != TK::Integer || rt->kind != TK::Integer)
                return mismatch();
            // A shift keeps the left operand's class whatever the type of the count: Int64 shl
            // Byte stays Int64, while Byte shl 3 gives Integer.
            result = (op == BinOp::Shl || op == BinOp::Shr) ? (lt->ik == IntKind::S64   ? m_env.tInt64
                                                               : lt->ik == IntKind::U32 ? m_env.tCardinal
                                                                                        : m_env.tInteger)
                                                            : resultIntType(lt, rt);
            cls = intClass(result);
            break;
        case BinOp::And:
        case BinOp::Or:
        case BinOp::Xor:
            if (lt->kind == TK::Bool && rt->kind == TK::Bool) {
                result = m_env.tBoolean;
                cls = OpClass::Bool;
            } else if (lt->kind == TK::Integer && rt->kind == TK::Integer) {
                result = resultIntType(lt, rt);
                cls = intClass(result);
            } else {
                return mismatch();
            }
            break;
        case BinOp::In:
            if (!lt->isOrdinal() && lt->kind != TK::Variant)
                return mismatch();
            if (rt->kind != TK::Set)
                return mismatch();
            // A Variant on the left is read as an Integer; otherwise the left side must share an
            // ordinal type with the set's elements, unless the set is an untyped empty one.
            if (lt->kind == TK::Variant)
                l = convert(l, m_env.tInteger, pos);
            else if (rt->elem && !commonOrdinal(l->type, rt->elem))
                return mismatch();
            result = m_env.tBoolean;
            cls = OpClass::Set;
            break;
        // Two integers compare by raw value, mixed numbers through Extended, and Char with Char
        // raw, while any string involvement compares bytes. Sets allow only equality, <= (subset)
        // and >= (superset).
        default: // comparisons
            result = m_env.tBoolean;
            if (lt->kind == TK::Integer && rt->kind == TK::Integer) {
                cls = OpClass::Raw;
            } else if (lt->isNumeric() && rt->isNumeric()) {
                cls = OpClass::Float;
            } else if (isStringish(lt) && isStringish(rt)) {
                cls = (lt->kind == TK::Char && rt->kind == TK::Char) ? OpClass::Raw : OpClass::Str;
            } else if (lt->kind == TK::Bool && rt->kind == TK::Bool) {
                cls = OpClass::Raw;
            } else if (lt->kind == TK::Enum && rt->kind == TK::Enum && sameType(lt, rt)) {
                cls = OpClass::Raw;
            } else if (lt->kind == TK::Set && rt->kind == TK::Set &&
                       (op == BinOp::Eq || op == BinOp::Ne || op == BinOp::Le || op == BinOp::Ge)) {
                if (lt->elem && rt->elem && !commonOrdinal(lt->elem, rt->elem))
                    return mismatch();
                cls = OpClass::Set;
            } else if (isRawComparable(lt) && isRawComparable(rt) && (op == BinOp::Eq || op == BinOp::Ne)) {
                // Two non-nil operands must be of one kind, so a class compared with a pointer is
                // rejected. A nil operand is converted to the other side's type.
                if (lt->kind != rt->kind && lt->kind != TK::Nil && rt->kind != TK::Nil)
                    return mismatch();
                if (lt->kind == TK::Nil && rt->kind != TK::Nil)
                    l = convert(l, rt, pos);
                else if (rt->kind == TK::Nil && lt->kind != TK::Nil)
                    r = convert(r, lt, pos);
                cls = OpClass::Raw;
            } else {
                return mismatch();
            }
        }
        // operand conversions
        if (cls == OpClass::Float) {
            l = convert(l, m_env.tExtended, pos);
            r = convert(r, m_env.tExtended, pos);
        } else if (cls == OpClass::Str) {
            l = convert(l, m_env.tString, pos);
            r = convert(r, m_env.tString, pos);
        }
    }
    // Constant set constructors are turned into plain constants so that fold() can see both
    // operands as Const. Any out-of-range element is reported first.
    auto asConst = [&](Expr* x) {
        if (x->kind == EK::SetCons && x->flag)
            failAt(static_cast<std::uint32_t>(x->imm), MessageCode::ConstantOutOfRange);
        if (x->kind == EK::SetCons && x->constIndex >= 0)
            return makeConst(x->type, m_consts[static_cast<std::size_t>(x->constIndex)], x->pos);
        return x;
    };
    l = asConst(l);
    r = asConst(r);
    Expr* e = newExpr(EK::Binary, result, pos);
    e->op = static_cast<std::uint8_t>(op);
    e->cls = cls;
    e->a = l;
    e->b = r;
    // Short-circuit evaluation applies only to Boolean and/or when the caller asks for it; integer
    // and/or stay bitwise and evaluate both sides.
    e->flag = shortCircuit && cls == OpClass::Bool && (op == BinOp::And || op == BinOp::Or);
    e->depth = depth;
    if (l->kind == EK::Const && r->kind == EK::Const)
        return fold(e);
    return e;
}

Expr* Parser::unary(UnOp op, Expr* e, std::uint32_t pos)
{
    const Type* t = e->type;
    Expr* r = newExpr(EK::Unary, t, pos);
    r->op = static_cast<std::uint8_t>(op);
    r->a = e;
    r->depth = e->depth + 1;
    if (t->kind == TK::Variant) {
        r->cls = OpClass::Var;
    } else if (op == UnOp::Neg) {
        if (t->kind == TK::Integer) {
            // Negating a Cardinal can give a negative value, so U32, like S64, goes to Int64;
            // narrower integers go to Integer.
            r->type = t->ik == IntKind::S64 || t->ik == IntKind::U32 ? m_env.tInt64 : m_env.tInteger;
            r->cls = intClass(r->type);
        } else if (t->kind == TK::Float) {
            r->type = m_env.tExtended;
            r->cls = OpClass::Float;
        } else {
            failAt(pos, MessageCode::TypeMismatch);
        }
    } else {
        // not is defined on Booleans (bitwise on integers) and keeps Int64 and Cardinal as they
        // are. Floats and other kinds are rejected.
        if (t->kind == TK::Bool) {
            r->type = m_env.tBoolean;
            r->cls = OpClass::Bool;
        } else if (t->kind == TK::Integer) {
            r->type = t->ik == IntKind::S64   ? m_env.tInt64
                      : t->ik == IntKind::U32 ? m_env.tCardinal
                                              : m_env.tInteger;
            r->cls = intClass(r->type);
        } else {
            failAt(pos, MessageCode::TypeMismatch);
        }
    }
    if (e->kind == EK::Const)
        return fold(r);
    return r;
}

// --- constant folding -----------------------------------------------------------------------------

static std::int64_t wrapClass(std::int64_t v, OpClass c)
{
    if (c == OpClass::I32)
        return static_cast<std::int32_t>(v);
    if (c == OpClass::U32)
        return static_cast<std::uint32_t>(v);
    return v;
}

// Compares bytes unsigned with memcmp, and a proper prefix sorts first: "ab" against "abc" gives
// -1. The result is always -1, 0 or 1, and memcmp is skipped when either string is empty.
int compareBytes(std::string_view a, std::string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Evaluates an operation whose operands are constants and returns a new constant. An operation
// that the class does not cover is returned unchanged.
Expr* Parser::fold(Expr* e)
{
    if (e->cls == OpClass::Var)
        return e; // variants are left to the run time
    if (e->kind == EK::Unary) {
        const Value& a = m_consts[static_cast<std::size_t>(e->a->constIndex)];
        auto op = static_cast<UnOp>(e->op);
        switch (e->cls) {
        case OpClass::Float:
            return makeConst(e->type, Value::real(-a.rawFloat()), e->pos);
        case OpClass::Bool:
            return makeConst(e->type, Value::boolean(a.rawInt() == 0), e->pos);
        default: {
            std::uint64_t v = static_cast<std::uint64_t>(a.rawInt());
            // Unsigned arithmetic keeps wraparound defined: not 0 gives -1 in I32 and 4294967295
            // in U32, and negating INT64_MIN yields INT64_MIN.
            std::uint64_t r = op == UnOp::Neg ? 0 - v : ~v;
            return makeConst(e->type, Value::integer(wrapClass(static_cast<std::int64_t>(r), e->cls)),
                             e->pos);
        }
        }
    }
    const Value& a = m_consts[static_cast<std::size_t>(e->a->constIndex)];
    const Value& b = m_consts[static_cast<std::size_t>(e->b->constIndex)];
    auto op = static_cast<BinOp>(e->op);
    std::uint32_t pos = e->pos;
    auto boolean = [&](bool v) { return makeConst(m_env.tBoolean, Value::boolean(v), pos); };
    switch (e->cls) {
    case OpClass::I32:
    case OpClass::U32:
    case OpClass::I64:
    case OpClass::Bool: {
        // Integer and Boolean operations run on unsigned 64-bit values and are wrapped to the
        // class afterwards, so in I32 the sum 2147483647 + 1 becomes -2147483648.
        std::uint64_t x = static_cast<std::uint64_t>(a.rawInt()), y = static_cast<std::uint64_t>(b.rawInt());
        std::int64_t sx = a.rawInt(), sy = b.rawInt();
        std::uint64_t r = 0;
        switch (op) {
        case BinOp::Add:
            r = x + y;
            break;
        case BinOp::Sub:
            r = x - y;
            break;
        case BinOp::Mul:
            r = x * y;
            break;
        case BinOp::IDiv:
        case BinOp::Mod:
            // A constant divisor of zero is a compile-time error. A divisor of -1 is handled
            // apart, since sx / -1 overflows for the minimum Int64; x mod -1 is always 0.
            if (sy == 0)
                failAt(pos, MessageCode::DivisionByZero);
            if (sy == -1)
                r = op == BinOp::IDiv ? 0 - x : 0;
            else
                r = static_cast<std::uint64_t>(op == BinOp::IDiv ? sx / sy : sx % sy);
            break;
        case BinOp::And:
            r = x & y;
            break;
        case BinOp::Or:
            r = x | y;
            break;
        case BinOp::Xor:
            r = x ^ y;
            break;
        case BinOp::Shl:
            // Shift counts are masked to the class width: 1 shl 33 in I32 becomes 1 shl 1 = 2.
            r = x << (y & (e->cls == OpClass::I64 ? 63 : 31));
            break;
        case BinOp::Shr:
            if (e->cls == OpClass::I64)
                r = x >> (y & 63);
            else
                r = static_cast<std::uint32_t>(x) >> (y & 31);
            break;
        default:
            return e;
        }
        // Boolean and/or/xor act on the raw 0/1 values, and the result is turned back into a
        // boolean.
        if (e->cls == OpClass::Bool)
            return boolean(r != 0);
        return makeConst(e->type, Value::integer(wrapClass(static_cast<std::int64_t>(r), e->cls)), pos);
    }
    case OpClass::Float: {
        double x = a.rawFloat(), y = b.rawFloat();
        switch (op) {
        case BinOp::Add:
            return makeConst(e->type, Value::real(x + y), pos);
        case BinOp::Sub:
            return makeConst(e->type, Value::real(x - y), pos);
        case BinOp::Mul:
            return makeConst(e->type, Value::real(x * y), pos);
        case BinOp::FDiv:
            // A constant zero divisor is rejected here too, so 1.0 / 0.0 does not fold to
            // infinity.
            if (y == 0)
                failAt(pos, MessageCode::DivisionByZero);
            return makeConst(e->type, Value::real(x / y), pos);
        case BinOp::Eq:
            return boolean(x == y);
        case BinOp::Ne:
            return boolean(x != y);
        case BinOp::Lt:
            return boolean(x < y);
        case BinOp::Le:
            return boolean(x <= y);
        case BinOp::Gt:
            return boolean(x > y);
        case BinOp::Ge:
            return boolean(x >= y);
        default:
            return e;
        }
    }
    case OpClass::Raw: {
        // Raw covers integers, chars, booleans, enums and nil, class, procedure and pointer
        // values, all compared as signed 64-bit integers.
        std::int64_t x = a.rawInt(), y = b.rawInt();
        switch (op) {
        case BinOp::Eq:
            return boolean(x == y);
        case BinOp::Ne:
            return boolean(x != y);
        case BinOp::Lt:
            return boolean(x < y);
        case BinOp::Le:
            return boolean(x <= y);
        case BinOp::Gt:
            return boolean(x > y);
        case BinOp::Ge:
            return boolean(x >= y);
        default:
            return e;
        }
    }
    case OpClass::Str: {
        if (op == BinOp::Add) {
            std::string s(a.str());
            s += b.str();
            // A folded concatenation longer than kMaxStringLength is an error at compile time.
            if (s.size() > kMaxStringLength)
                failAt(pos, MessageCode::DataTypeTooLarge);
            return makeConst(m_env.tString, Value::string(s), pos);
        }
        int c = compareBytes(a.str(), b.str());
        switch (op) {
        case BinOp::Eq:
            return boolean(c == 0);
        case BinOp::Ne:
            return boolean(c != 0);
        case BinOp::Lt:
            return boolean(c < 0);
        case BinOp::Le:
            return boolean(c <= 0);
        case BinOp::Gt:
            return boolean(c > 0);
        case BinOp::Ge:
            return boolean(c >= 0);
        default:
            return e;
        }
    }
    case OpClass::Set: {
        if (op == BinOp::In) {
            // Sets hold members 0..255 only, so any value outside that range is never a member.
            std::int64_t x = a.rawInt();
            return boolean(x >= 0 && x <= 255 && b.setContains(static_cast<int>(x)));
        }
        // A set is 256 bits in four 64-bit words. A set with no storage counts as all zeros.
        std::uint64_t xa[4] = {}, xb[4] = {};
        if (a.rawSet())
            std::memcpy(xa, a.rawSet()->bits, sizeof xa);
        if (b.rawSet())
            std::memcpy(xb, b.rawSet()->bits, sizeof xb);
        std::uint64_t r[4];
        bool eq = true, le = true, ge = true;
        for (int i = 0; i < 4; ++i) {
            eq = eq && xa[i] == xb[i];
            // le means a ⊆ b (a has no bit that b lacks), and ge means a ⊇ b. In r, + is union, -
            // is difference and * is intersection.
            le = le && (xa[i] & ~xb[i]) == 0;
            ge = ge && (xb[i] & ~xa[i]) == 0;
            r[i] = op == BinOp::Add ? (xa[i] | xb[i]) : op == BinOp::Sub ? (xa[i] & ~xb[i]) : (xa[i] & xb[i]);
        }
        switch (op) {
        case BinOp::Eq:
            return boolean(eq);
        case BinOp::Ne:
            return boolean(!eq);
        case BinOp::Le:
            return boolean(le);
        case BinOp::Ge:
            return boolean(ge);
        case BinOp::Add:
        case BinOp::Sub:
        case BinOp::Mul: {
            Value v;
            // A fresh set representation is filled with the result bits and handed to the new
            // value.
            SetRep* s = rep::newSet();
            std::memcpy(s->bits, r, sizeof r);
            v.adoptSet(s);
            return makeConst(e->type, std::move(v), pos);
        }
        default:
            return e;
        }
    }
    default:
        return e;
    }
}

} // namespace pascal
