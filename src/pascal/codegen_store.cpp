// Code generator: assignments and the storage they reach. A write to a field or element goes
// through the place of its container; a read of one borrows the container where it is; a string
// appended to itself grows in place.
#include "pascal/codegen.h"
#include "pascal/parser.h"

#include <algorithm>

namespace pascal {

// --- assignments ----------------------------------------------------------------------------------

namespace {

Expr* stripRetype(Expr* e)
{
    while (e->kind == EK::Conv && static_cast<Conv>(e->op) == Conv::None)
        e = e->a;
    return e;
}

bool isFrameVar(const Expr* e)
{
    return e->kind == EK::Var &&
           (e->sym->vk == VarKind::Local || e->sym->vk == VarKind::Param || e->sym->vk == VarKind::Result);
}

// Whether evaluating e may hand one of the symbols to a var or out parameter (the only way the
// routine's own locals can change while an expression is evaluated).
bool passesByReference(const Expr* e, const std::vector<const Symbol*>& syms)
{
    if (!e)
        return false;
    const Signature* sig = e->kind == EK::Call                             ? &e->routine->sig
                           : e->kind == EK::Method                         ? &e->member->sig
                           : e->kind == EK::ProcCall && e->a && e->a->type ? &e->a->type->sig
                                                                           : nullptr;
    for (std::uint32_t i = 0; i < e->nargs; ++i) {
        const Expr* x = e->args[i];
        if (!x)
            continue;
        if (sig && i < sig->params.size() &&
            (sig->params[i].mode == ParamMode::Var || sig->params[i].mode == ParamMode::Out)) {
            const Expr* v = stripRetype(const_cast<Expr*>(x));
            if (v->kind == EK::Var && std::find(syms.begin(), syms.end(), v->sym) != syms.end())
                return true;
        }
        if (passesByReference(x, syms))
            return true;
    }
    return passesByReference(e->a, syms) || passesByReference(e->b, syms);
}

} // namespace

// An index that names the same element every time it is evaluated while the appended parts are
// evaluated: constants and the routine's own variables, joined by operators.
bool CodeGen::sameIndex(Expr* x, Expr* y, std::vector<const Symbol*>& syms)
{
    if (x->kind != y->kind || x->op != y->op)
        return false;
    switch (x->kind) {
    case EK::Const: {
        const Value& a = m_parser->constant(x->constIndex);
        const Value& b = m_parser->constant(y->constIndex);
        return a.tag() == Tag::Int && b.tag() == Tag::Int && a.rawInt() == b.rawInt();
    }
    case EK::Var:
        if (!isFrameVar(x) || x->sym != y->sym)
            return false;
        syms.push_back(x->sym);
        return true;
    case EK::Conv:
    case EK::Unary:
        return sameIndex(x->a, y->a, syms);
    case EK::Binary:
        return x->cls == y->cls && !x->flag && !y->flag && sameIndex(x->a, y->a, syms) &&
               sameIndex(x->b, y->b, syms);
    default:
        return false;
    }
}

// Whether x and y name the same storage: a variable, its fields and elements.
bool CodeGen::sameLvalue(Expr* x, Expr* y, std::vector<const Symbol*>& syms)
{
    x = stripRetype(x);
    y = stripRetype(y);
    if (x->kind != y->kind)
        return false;
    switch (x->kind) {
    case EK::Var:
        return x->sym == y->sym;
    case EK::Field:
        return x->imm == y->imm && sameLvalue(x->a, y->a, syms);
    case EK::Index:
        return x->imm == y->imm && sameLvalue(x->a, y->a, syms) && sameIndex(x->b, y->b, syms);
    default:
        return false;
    }
}

// T := T + X + Y on a string T, wherever T lives: the parts are evaluated first, then appended to T
// in place, so building a string by appends costs amortised constant time per append instead of a
// copy of the whole string.
bool CodeGen::appendInPlace(Expr* target, Expr* value)
{
    if (target->type->kind != TK::String)
        return false;
    std::vector<Expr*> parts;
    Expr* e = value;
    while (e->kind == EK::Binary && e->cls == OpClass::Str && static_cast<BinOp>(e->op) == BinOp::Add) {
        parts.push_back(e->b);
        e = e->a;
    }
    std::vector<const Symbol*> syms;
    if (parts.empty() || !sameLvalue(e, target, syms))
        return false;
    for (Expr* p : parts)
        if (passesByReference(p, syms))
            return false;
    std::vector<int> slots;
    for (std::size_t i = parts.size(); i-- > 0;) {
        Expr* p = parts[i];
        // a character is appended by its code, without making a string of it first
        if (p->kind == EK::Conv && static_cast<Conv>(p->op) == Conv::CharToStr)
            p = p->a;
        slots.push_back(any(p));
    }
    at(target->pos);
    if (isLocal(target)) {
        for (int s : slots)
            emit(OP_APPEND, target->sym->index, s);
    } else {
        int r = ref(target);
        for (int s : slots)
            emit(OP_APPENDREF, r, s);
    }
    return true;
}

void CodeGen::assign(Expr* target, Expr* value)
{
    if (appendInPlace(target, value))
        return;
    if (isLocal(target)) {
        to(value, target->sym->index);
        return;
    }
    int v = any(value);
    storeTo(target, v);
}

void CodeGen::storeTo(Expr* target, int v)
{
    at(target->pos);
    switch (target->kind) {
    case EK::Var:
        switch (target->sym->vk) {
        case VarKind::Global:
            emit(OP_STOREG, v, 0, 0, target->sym->index);
            return;
        case VarKind::VarParam:
            emit(OP_STOREREF, target->sym->index, v);
            return;
        default:
            if (target->sym->index != v)
                emit(OP_MOV, target->sym->index, v);
            return;
        }
    case EK::Conv:
        storeTo(target->a, v);
        return;
    case EK::Field: {
        int r = place(target->a);
        at(target->pos);
        emit(OP_SETFLD, r, v, 0, static_cast<std::int32_t>(target->imm));
        return;
    }
    case EK::Index: {
        bool dyn = target->a->type->kind != TK::Array;
        int ix = any(target->b);
        // a dynamic array that is no variable (a function's result) is written through its value
        int r =
            dyn && target->a->kind != EK::Var && target->a->kind != EK::Field && target->a->kind != EK::Index
                ? any(target->a)
                : place(target->a);
        at(target->pos);
        emit(dyn ? OP_SETIDXD : OP_SETIDXS, r, ix, v, static_cast<std::int32_t>(target->imm));
        return;
    }
    case EK::StrIndex: {
        int ix = any(target->b);
        at(target->pos);
        if (isLocal(target->a)) {
            emit(OP_SETCHR, target->a->sym->index, ix, v);
        } else {
            int r = ref(target->a);
            emit(OP_SETCHRREF, r, ix, v);
        }
        return;
    }
    case EK::Prop: {
        int base = m_next;
        reserve(static_cast<int>(target->nargs) + 2);
        to(target->a, base);
        for (std::uint32_t i = 0; i < target->nargs; ++i)
            to(target->args[i], base + 1 + static_cast<int>(i));
        emit(OP_MOV, base + 1 + static_cast<int>(target->nargs), v);
        at(target->pos);
        emit(OP_PSET, base, static_cast<int>(target->nargs) + 2, 0,
             importFor(ImportKind::PropSet, target->member, nullptr));
        return;
    }
    default:
        throw CompileError{MessageCode::VariableExpected, {}, target->pos};
    }
}

int CodeGen::ref(Expr* e)
{
    if (e->kind == EK::Conv)
        return ref(e->a);
    if (e->kind == EK::Var && e->sym->vk != VarKind::VarParam && e->sym->vk != VarKind::Global) {
        int t = temp();
        emit(OP_REFL, t, e->sym->index);
        return t;
    }
    return place(e);
}

int CodeGen::place(Expr* e)
{
    // Index values are taken before the chain of references is built, so no script code runs while
    // a reference into a block is held.
    switch (e->kind) {
    case EK::Var: {
        if (e->sym->vk != VarKind::Global)
            return e->sym->index; // the variable itself, or the reference a var parameter holds
        int t = temp();
        emit(OP_REFG, t, 0, 0, e->sym->index);
        return t;
    }
    case EK::Conv:
        return place(e->a);
    case EK::Field: {
        int r = place(e->a);
        int t = temp();
        emit(OP_REFFLD, t, r, 0, static_cast<std::int32_t>(e->imm));
        return t;
    }
    case EK::Index: {
        bool dyn = e->a->type->kind != TK::Array;
        int ix = any(e->b);
        // a dynamic array that is no variable (a function's result) is written through its value
        int r = dyn && e->a->kind != EK::Var && e->a->kind != EK::Field && e->a->kind != EK::Index
                    ? any(e->a)
                    : place(e->a);
        int t = temp();
        emit(dyn ? OP_REFIDXD : OP_REFIDXS, t, r, ix, static_cast<std::int32_t>(e->imm));
        return t;
    }
    default:
        throw CompileError{MessageCode::VariableExpected, {}, e->pos};
    }
}

// Whether evaluating e can run no code of the script or the host (no calls, no property reads).
bool CodeGen::callFree(const Expr* e)
{
    if (!e)
        return true;
    switch (e->kind) {
    case EK::Call:
    case EK::Method:
    case EK::Prop:
    case EK::ProcCall:
        return false;
    default:
        break;
    }
    for (std::uint32_t i = 0; i < e->nargs; ++i)
        if (!callFree(e->args[i]))
            return false;
    return callFree(e->a) && callFree(e->b);
}

int CodeGen::borrow(Expr* e)
{
    switch (e->kind) {
    case EK::Var:
        if (e->sym->vk == VarKind::Global) {
            int t = temp();
            emit(OP_REFG, t, 0, 0, e->sym->index);
            return t;
        }
        return e->sym->index;
    case EK::Conv:
        if (static_cast<Conv>(e->op) == Conv::None)
            return borrow(e->a);
        break;
    case EK::Field: {
        int b = borrow(e->a);
        int t = temp();
        emit(OP_FLDREF, t, b, 0, static_cast<std::int32_t>(e->imm));
        return t;
    }
    case EK::Index:
        if (callFree(e->b)) {
            int b = borrow(e->a);
            int ix = any(e->b);
            int t = temp();
            emit(OP_REFIDXD, t, b, ix, static_cast<std::int32_t>(e->imm));
            return t;
        }
        break;
    default:
        break;
    }
    return any(e);
}

} // namespace pascal
