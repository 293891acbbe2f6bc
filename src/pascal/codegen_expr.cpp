// Code generator: expressions, intrinsic routines and calls.
#include "pascal/codegen.h"
#include "pascal/parser.h"

#include <cstring>

namespace pascal {

// --- expressions ----------------------------------------------------------------------------------

int CodeGen::any(Expr* e)
{
    // A local variable's own register is returned as is, so reading it costs no instruction;
    // writing to the returned register would change the variable itself.
    if (isLocal(e))
        return e->sym->index;
    // A conversion that only retypes leaves the value unchanged, so the inner expression's
    // register serves directly.
    if (e->kind == EK::Conv && static_cast<Conv>(e->op) == Conv::None)
        return any(e->a);
    // Calls hand back a register that already holds their result (call with dst -1), which saves a
    // move into a fresh temporary.
    if (e->kind == EK::Call || e->kind == EK::Method || e->kind == EK::ProcCall)
        return call(e, -1);
    // Anything else is evaluated into a new temporary, which stays taken until the caller resets
    // m_next to a mark it took earlier.
    int t = temp();
    to(e, t);
    return t;
}

void CodeGen::to(Expr* e, int dst)
{
    // Marks this expression's source position for the instructions that follow; operands mark
    // their own while evaluated, which is why several cases below mark it again just before their
    // final instruction.
    at(e->pos);
    switch (e->kind) {
    case EK::Const: {
        const Value& v = m_parser->constant(e->constIndex);
        // Integers that fit in 32 bits travel in the instruction's immediate; larger integers and
        // all other values are loaded from the constant table by index. Example: 100 loads with
        // LOADI, 5000000000 with LOADK.
        if (v.tag() == Tag::Int && v.rawInt() >= INT32_MIN && v.rawInt() <= INT32_MAX)
            emit(OP_LOADI, dst, 0, 0, static_cast<std::int32_t>(v.rawInt()));
        else
            emit(OP_LOADK, dst, 0, 0, constant(v));
        return;
    }
    case EK::Var:
        switch (e->sym->vk) {
        case VarKind::Global:
            emit(OP_LOADG, dst, 0, 0, e->sym->index);
            return;
        case VarKind::VarParam:
            // The register of a var parameter holds a reference, so the value is read through it.
            emit(OP_DEREF, dst, e->sym->index);
            return;
        default:
            // Other variables live in their own register; reading one into itself emits nothing.
            if (e->sym->index != dst)
                emit(OP_MOV, dst, e->sym->index);
            return;
        }
    case EK::Field: {
        int mark = m_next;
        // The record is borrowed where it lives instead of copied; the temporaries of the borrow
        // are released once the field is read.
        int b = borrow(e->a);
        emit(OP_GETFLD, dst, b, 0, static_cast<std::int32_t>(e->imm));
        m_next = mark;
        return;
    }
    case EK::Index: {
        int mark = m_next;
        // The container is only borrowed when the index runs no script or host code, keeping the
        // rule that no script code runs while a reference into a block is held; otherwise it is
        // copied first. The container is evaluated before the index either way.
        int b = callFree(e->b) ? borrow(e->a) : any(e->a);
        int ix = any(e->b);
        at(e->pos);
        emit(OP_GETIDX, dst, b, ix, static_cast<std::int32_t>(e->imm));
        m_next = mark;
        return;
    }
    case EK::StrIndex: {
        int mark = m_next;
        // Same borrowing rule as for array elements.
        int b = callFree(e->b) ? borrow(e->a) : any(e->a);
        int ix = any(e->b);
        at(e->pos);
        emit(OP_GETCHR, dst, b, ix);
        m_next = mark;
        return;
    }
    case EK::Call:
    case EK::Method:
    case EK::ProcCall:
    case EK::Prop:
        call(e, dst);
        return;
    case EK::Unary: {
        int mark = m_next;
        int a = any(e->a);
        at(e->pos);
        auto op = static_cast<UnOp>(e->op);
        // The operator class picks the instruction; I32 and any class not listed fall to the
        // 32-bit forms.
        switch (e->cls) {
        case OpClass::Var:
            emit(op == UnOp::Neg ? OP_VNEG : OP_VNOT, dst, a);
            break;
        case OpClass::Float:
            emit(OP_NEGF, dst, a);
            break;
        case OpClass::Bool:
            emit(OP_BNOT, dst, a);
            break;
        case OpClass::I64:
            emit(op == UnOp::Neg ? OP_NEG64 : OP_NOTI, dst, a);
            break;
        case OpClass::U32:
            // U32 negation uses the 64-bit instruction; only not has a U32 form of its own.
            emit(op == UnOp::Neg ? OP_NEG64 : OP_NOTU32, dst, a);
            break;
        default:
            emit(op == UnOp::Neg ? OP_NEG32 : OP_NOTI, dst, a);
            break;
        }
        // Releases the temporaries taken for the operand; dst belongs to the caller and is kept.
        m_next = mark;
        return;
    }
    case EK::Binary:
        binaryTo(e, dst);
        return;
    case EK::Conv:
        convTo(e, dst);
        return;
    case EK::SetCons: {
        if (e->flag) // constant elements beyond a set's 0..255
            throw CompileError{MessageCode::ConstantOutOfRange, {}, static_cast<std::uint32_t>(e->imm)};
        // A set given by a constant in the parser's table is loaded whole, with no instructions
        // per element.
        if (e->constIndex >= 0) {
            emit(OP_LOADK, dst, 0, 0, constant(m_parser->constant(e->constIndex)));
            return;
        }
        int mark = m_next;
        int t = dst;
        bool alias = false;
        // If dst is a local that also appears among the elements, SNEW into dst would clear it
        // before that element is read, so the set is then built in a temporary and moved to dst at
        // the end.
        for (std::uint32_t i = 0; i < e->nargs; ++i)
            if (e->args[i] && isLocal(e->args[i]) && e->args[i]->sym->index == dst)
                alias = true;
        if (alias)
            t = temp();
        emit(OP_SNEW, t);
        // Elements come in pairs: args[i] is a value or a range's low bound, args[i+1] the high
        // bound or null. Example: [1, 3..5] gives the arguments 1, null, 3, 5, emitting SADD for 1
        // and SADDR for 3..5.
        for (std::uint32_t i = 0; i < e->nargs; i += 2) {
            int lo = any(e->args[i]);
            if (e->args[i + 1]) {
                int hi = any(e->args[i + 1]);
                emit(OP_SADDR, t, lo, hi);
            } else {
                emit(OP_SADD, t, lo);
            }
        }
        if (t != dst)
            emit(OP_MOV, dst, t);
        m_next = mark;
        return;
    }
    case EK::ArrayCons: {
        int mark = m_next;
        // The elements are evaluated straight into the nargs registers from base, which MKARR
        // reads as one block of that count.
        int base = m_next;
        reserve(static_cast<int>(e->nargs));
        for (std::uint32_t i = 0; i < e->nargs; ++i)
            to(e->args[i], base + static_cast<int>(i));
        at(e->pos);
        emit(OP_MKARR, dst, base, static_cast<int>(e->nargs));
        m_next = mark;
        return;
    }
    case EK::ProcAddr: {
        Routine* r = e->routine;
        Value v;
        // Only script routines have an address here; the procedure value carries the routine's id
        // and goes into the constant table.
        if (r->kind == RoutineKind::Script)
            v = Value::proc(ProcKind::Script, static_cast<std::uint32_t>(r->id));
        else if (r->kind == RoutineKind::Host || r->kind == RoutineKind::Native)
            throw CompileError{MessageCode::NotSupported, "@ of a host routine", e->pos};
        else
            throw CompileError{MessageCode::NotSupported, "@ of an external routine", e->pos};
        emit(OP_LOADK, dst, 0, 0, constant(v));
        return;
    }
    case EK::Is:
    case EK::As: {
        int mark = m_next;
        int a = any(e->a);
        at(e->pos);
        // Is and As share the operand layout, the class given by its index, and differ only in the
        // instruction.
        emit(e->kind == EK::Is ? OP_ISCLS : OP_ASCLS, dst, a, 0, classIndex(e->klass));
        m_next = mark;
        return;
    }
    case EK::Intrinsic:
        intrinsicTo(e, dst);
        return;
    default:
        throw CompileError{MessageCode::TypeMismatch, {}, e->pos};
    }
}

// The Variant instruction of an operation: the common ones have their own, the rest go by VBIN.
static std::uint16_t variantOp(BinOp op, bool constant)
{
    // The constant flag selects the K forms, whose right operand is an index into the constant
    // table.
    switch (op) {
    case BinOp::Add:
        return constant ? OP_VADDK : OP_VADD;
    case BinOp::Sub:
        return constant ? OP_VSUBK : OP_VSUB;
    case BinOp::Mul:
        return constant ? OP_VMULK : OP_VMUL;
    case BinOp::Mod:
        return constant ? OP_VMODK : OP_VMOD;
    default:
        return constant ? OP_VBINK : OP_VBIN;
    }
}

void CodeGen::binaryTo(Expr* e, int dst)
{
    auto op = static_cast<BinOp>(e->op);
    // Short-circuit example for a and b: a goes into dst; JF skips b when dst is false, so false
    // stays the result; otherwise b overwrites dst. Or does the same with JT. Both jumps land just
    // after b.
    if (e->flag) {
        // short-circuit and / or
        std::vector<std::uint32_t> out;
        to(e->a, dst);
        out.push_back(emit(op == BinOp::And ? OP_JF : OP_JT, dst));
        to(e->b, dst);
        patchAll(out, here());
        return;
    }
    // Immediate forms exist for 32- and 64-bit add, sub and mul, and 32-bit mod, with a constant
    // right operand.
    int mark = m_next;
    // immediate forms for the common integer cases
    if ((e->cls == OpClass::I32 || e->cls == OpClass::I64) && e->b->kind == EK::Const &&
        (op == BinOp::Add || op == BinOp::Sub || op == BinOp::Mul ||
         (op == BinOp::Mod && e->cls == OpClass::I32))) {
        std::int64_t k = m_parser->constant(e->b->constIndex).rawInt();
        // The constant must fit the 32-bit immediate; mod by a constant zero is left to the
        // general path.
        if (k >= INT32_MIN && k <= INT32_MAX && !(op == BinOp::Mod && k == 0)) {
            int a = any(e->a);
            at(e->pos);
            std::uint16_t o;
            // 64-bit subtraction becomes addition of the negated constant, as ADD64K is the one
            // 64-bit immediate form used here; 64-bit mul gets o = 0 and goes the general way.
            // Example: x - 7 emits ADD64K with -7.
            if (e->cls == OpClass::I32)
                o = op == BinOp::Add   ? OP_ADD32K
                    : op == BinOp::Sub ? OP_SUB32K
                    : op == BinOp::Mul ? OP_MUL32K
                                       : OP_MOD32K;
            else if (op == BinOp::Add || op == BinOp::Sub)
                o = OP_ADD64K, k = op == BinOp::Sub ? -k : k;
            else
                o = 0;
            if (o) {
                // Subtracting INT32_MIN is also sent to the general path.
                if (o == OP_SUB32K && k == INT32_MIN)
                    o = 0;
            }
            if (o) {
                emit(o, dst, a, 0, static_cast<std::int32_t>(k));
                m_next = mark;
                return;
            }
            m_next = mark;
        }
    }
    // Variant operations with an Int or Float constant right operand use the K forms.
    if (e->cls == OpClass::Var) {
        // a constant right operand is taken from the constants, not loaded into a slot first
        Expr* k = e->b;
        // A ToVariant around a non-char constant is looked through, since convTo only moves such a
        // value; a char one is kept because it becomes a string.
        if (k->kind == EK::Conv && static_cast<Conv>(k->op) == Conv::ToVariant &&
            k->a->type->kind != TK::Char)
            k = k->a;
        if (k->kind == EK::Const) {
            const Value& kv = m_parser->constant(k->constIndex);
            if (kv.tag() == Tag::Int || kv.tag() == Tag::Float) {
                int a = any(e->a);
                at(e->pos);
                std::uint16_t o = variantOp(op, true);
                // VBINK and VBIN serve every operator without its own instruction, so they carry
                // the operator in an operand; the specific forms pass 0.
                emit(o, dst, a, o == OP_VBINK ? static_cast<int>(op) : 0, constant(kv));
                m_next = mark;
                return;
            }
        }
    }
    // Both operands are evaluated left to right, locals without a copy.
    int a = any(e->a);
    int b = any(e->b);
    at(e->pos);
    std::uint16_t o = OP_NOP;
    switch (e->cls) {
    case OpClass::I32:
    case OpClass::U32:
    case OpClass::I64: {
        // Example: Add gives ADD32 for I32, ADDU32 for U32 and ADD64 for I64.
        bool w32 = e->cls == OpClass::I32, u32 = e->cls == OpClass::U32;
        switch (op) {
        case BinOp::Add:
            o = w32 ? OP_ADD32 : u32 ? OP_ADDU32 : OP_ADD64;
            break;
        case BinOp::Sub:
            o = w32 ? OP_SUB32 : u32 ? OP_SUBU32 : OP_SUB64;
            break;
        case BinOp::Mul:
            o = w32 ? OP_MUL32 : u32 ? OP_MULU32 : OP_MUL64;
            break;
        case BinOp::IDiv:
            // Division has no U32 form; U32 uses the 64-bit instruction.
            o = w32 ? OP_DIV32 : OP_DIV64;
            break;
        case BinOp::Mod:
            // Integer mod in this path always uses the 64-bit instruction, whatever the width.
            o = OP_MOD64;
            break;
        case BinOp::And:
            o = OP_ANDI;
            break;
        case BinOp::Or:
            o = OP_ORI;
            break;
        case BinOp::Xor:
            o = OP_XORI;
            break;
        case BinOp::Shl:
            o = w32 ? OP_SHL32 : u32 ? OP_SHLU32 : OP_SHL64;
            break;
        case BinOp::Shr:
            // I32 and U32 right shifts share one 32-bit instruction.
            o = (w32 || u32) ? OP_SHR32 : OP_SHR64;
            break;
        default:
            break;
        }
        break;
    }
    case OpClass::Bool:
        // Any Bool operator other than and or or is taken as xor.
        o = op == BinOp::And ? OP_BAND : op == BinOp::Or ? OP_BOR : OP_BXOR;
        break;
    case OpClass::Float:
        switch (op) {
        case BinOp::Add:
            o = OP_ADDF;
            break;
        case BinOp::Sub:
            o = OP_SUBF;
            break;
        case BinOp::Mul:
            o = OP_MULF;
            break;
        case BinOp::FDiv:
            o = OP_DIVF;
            break;
        case BinOp::Eq:
            o = OP_EQF;
            break;
        case BinOp::Ne:
            o = OP_NEF;
            break;
        case BinOp::Lt:
            o = OP_LTF;
            break;
        case BinOp::Le:
            o = OP_LEF;
            break;
        case BinOp::Gt:
            o = OP_GTF;
            break;
        case BinOp::Ge:
            o = OP_GEF;
            break;
        default:
            break;
        }
        break;
    // Raw values only compare; any other operator leaves o as NOP.
    case OpClass::Raw:
        switch (op) {
        case BinOp::Eq:
            o = OP_EQ;
            break;
        case BinOp::Ne:
            o = OP_NE;
            break;
        case BinOp::Lt:
            o = OP_LT;
            break;
        case BinOp::Le:
            o = OP_LE;
            break;
        case BinOp::Gt:
            o = OP_GT;
            break;
        case BinOp::Ge:
            o = OP_GE;
            break;
        default:
            break;
        }
        break;
    case OpClass::Str:
        switch (op) {
        case BinOp::Add:
            o = OP_CONCAT;
            break;
        case BinOp::Eq:
            o = OP_EQS;
            break;
        case BinOp::Ne:
            o = OP_NES;
            break;
        case BinOp::Lt:
            o = OP_LTS;
            break;
        case BinOp::Le:
            o = OP_LES;
            break;
        case BinOp::Gt:
            o = OP_GTS;
            break;
        case BinOp::Ge:
            o = OP_GES;
            break;
        default:
            break;
        }
        break;
    // Sets: + is union, - difference, * intersection, <= and >= subset tests, in membership.
    case OpClass::Set:
        switch (op) {
        case BinOp::Add:
            o = OP_SUNION;
            break;
        case BinOp::Sub:
            o = OP_SDIFF;
            break;
        case BinOp::Mul:
            o = OP_SINTER;
            break;
        case BinOp::Eq:
            o = OP_SEQ;
            break;
        case BinOp::Ne:
            o = OP_SNE;
            break;
        case BinOp::Le:
            o = OP_SLE;
            break;
        case BinOp::Ge:
            o = OP_SGE;
            break;
        case BinOp::In:
            o = OP_SIN;
            break;
        default:
            break;
        }
        break;
    case OpClass::Var: {
        std::uint16_t vo = variantOp(op, false);
        emit(vo, dst, a, b, vo == OP_VBIN ? static_cast<std::int32_t>(op) : 0);
        m_next = mark;
        return;
    }
    }
    // An operator with no instruction for its class ends here as a type mismatch, such as FDiv on
    // I32 operands.
    if (o == OP_NOP)
        throw CompileError{MessageCode::TypeMismatch, {}, e->pos};
    emit(o, dst, a, b);
    m_next = mark;
}

void CodeGen::convTo(Expr* e, int dst)
{
    auto c = static_cast<Conv>(e->op);
    // A retyping conversion is evaluated straight into dst, with no temporary.
    if (c == Conv::None) {
        to(e->a, dst);
        return;
    }
    int mark = m_next;
    int a = any(e->a);
    at(e->pos);
    switch (c) {
    case Conv::IntToFloat:
        emit(OP_I2F, dst, a);
        break;
    case Conv::Narrow:
        emit(OP_NARROW, dst, a, 0, static_cast<std::int32_t>(e->imm));
        break;
    case Conv::FloatToSingle:
        emit(OP_TOSINGLE, dst, a);
        break;
    case Conv::CharToStr:
        emit(OP_CHR2S, dst, a);
        break;
    case Conv::ToVariant:
        // A char becomes a string with CHR2S, as for CharToStr; any other value is moved
        // unchanged.
        if (e->a->type->kind == TK::Char)
            emit(OP_CHR2S, dst, a);
        else if (a != dst)
            emit(OP_MOV, dst, a);
        break;
    case Conv::FromVariant:
        // rtType(e->type) tells FROMVAR which runtime type to produce.
        emit(OP_FROMVAR, dst, a, 0, rtType(e->type));
        break;
    case Conv::CopyArray: {
        // setting the length makes a new block with the elements copied
        if (a != dst)
            emit(OP_MOV, dst, a);
        // The value is first placed in dst, then a reference to dst's register and the length
        // e->imm go to SETLENA, so the array ends up in dst; r and n are released by the reset of
        // m_next below.
        const int r = temp();
        const int n = temp();
        emit(OP_REFL, r, dst);
        emit(OP_LOADI, n, 0, 0, static_cast<std::int32_t>(e->imm));
        emit(OP_SETLENA, r, n, 0, rtType(e->type->elem));
        break;
    }
    default:
        break;
    }
    m_next = mark;
}

void CodeGen::intrinsicTo(Expr* e, int dst)
{
    auto id = static_cast<Intrinsic>(e->op);
    int mark = m_next;
    switch (id) {
    case Intrinsic::Length:
    case Intrinsic::GetArrayLength: {
        // The argument is borrowed, not copied, because only its length is read.
        int a = borrow(e->args[0]);
        at(e->pos);
        emit(e->args[0]->type->kind == TK::String ? OP_LENS : OP_LENA, dst, a);
        break;
    }
    case Intrinsic::High: {
        int a = borrow(e->args[0]);
        at(e->pos);
        emit(e->args[0]->type->kind == TK::String ? OP_LENS : OP_LENA, dst, a);
        // High is length minus one: an array of 3 gives 2, an empty one -1.
        emit(OP_ADD64K, dst, dst, 0, -1);
        break;
    }
    case Intrinsic::SetLength:
    case Intrinsic::SetArrayLength: {
        Expr* target = e->args[0];
        // The new length is evaluated before the reference to the target is taken, so a call in it
        // runs while no reference into the target is held.
        int n = any(e->args[1]);
        int r = ref(target);
        at(e->pos);
        if (target->type->kind == TK::String)
            emit(OP_SETLENS, r, n);
        else
            emit(OP_SETLENA, r, n, 0, rtType(target->type->elem));
        break;
    }
    case Intrinsic::Inc:
    case Intrinsic::Dec: {
        Expr* target = e->args[0];
        const Type* t = target->type;
        bool sub = id == Intrinsic::Dec;
        std::int64_t k = 1;
        // With one argument the step is 1; a constant second argument is read from the constant
        // table; any other step is evaluated at run time.
        bool constStep = e->nargs == 1 || e->args[1]->kind == EK::Const;
        if (e->nargs == 2 && constStep)
            k = m_parser->constant(e->args[1]->constIndex).rawInt();
        int v;
        bool local = isLocal(target);
        // A local is updated in its own register; any other target is loaded into a temporary,
        // updated and stored back.
        v = local ? target->sym->index : temp();
        if (!local)
            to(target, v);
        at(e->pos);
        // The lower bound is INT32_MIN + 1 so Dec's negated step still fits the immediate; any
        // other step goes through ADD64/SUB64 with the step in a register. Example: Dec(x, 5)
        // emits ADD64K with -5.
        if (constStep && k >= INT32_MIN + 1 && k <= INT32_MAX) {
            emit(OP_ADD64K, v, v, 0, static_cast<std::int32_t>(sub ? -k : k));
        } else {
            int s = any(e->args[1]);
            emit(sub ? OP_SUB64 : OP_ADD64, v, v, s);
        }
        // The sum is computed in 64 bits and narrowed to the target's kind: chars as U8, booleans
        // with the code 255, S64 not narrowed at all.
        IntKind ik = t->kind == TK::Integer ? t->ik : (t->kind == TK::Char ? IntKind::U8 : t->ik);
        if (t->kind == TK::Bool)
            emit(OP_NARROW, v, v, 0, 255);
        else if (ik != IntKind::S64)
            emit(OP_NARROW, v, v, 0, static_cast<std::int32_t>(ik));
        // Copy-out of the updated value to the target's storage.
        if (!local)
            storeTo(target, v);
        break;
    }
    case Intrinsic::Succ:
    case Intrinsic::Pred: {
        int a = any(e->args[0]);
        at(e->pos);
        // Succ and Pred add plus or minus one and narrow like Inc and Dec, going by the result
        // type rather than the argument's.
        emit(OP_ADD64K, dst, a, 0, id == Intrinsic::Succ ? 1 : -1);
        const Type* t = e->type;
        if (t->kind == TK::Bool)
            emit(OP_NARROW, dst, dst, 0, 255);
        else if (t->ik != IntKind::S64)
            emit(OP_NARROW, dst, dst, 0,
                 static_cast<std::int32_t>(t->kind == TK::Char ? IntKind::U8 : t->ik));
        break;
    }
    case Intrinsic::Abs: {
        int a = any(e->args[0]);
        at(e->pos);
        if (e->type->kind == TK::Float)
            emit(OP_ABSF, dst, a);
        else
            emit(e->type->ik == IntKind::S64 ? OP_ABS64 : OP_ABS32, dst, a);
        break;
    }
    case Intrinsic::Sqr: {
        int a = any(e->args[0]);
        at(e->pos);
        // The square multiplies the operand's register by itself, so the argument is evaluated
        // once.
        if (e->type->kind == TK::Float)
            emit(OP_MULF, dst, a, a);
        else
            emit(e->type->ik == IntKind::S64 ? OP_MUL64 : OP_MUL32, dst, a, a);
        break;
    }
    case Intrinsic::Assigned: {
        int a = any(e->args[0]);
        at(e->pos);
        emit(OP_ASSIGNED, dst, a);
        break;
    }
    case Intrinsic::Random: {
        // Without arguments Random yields a float; with one, an integer taken by RANDI from the
        // bound in its register.
        if (e->nargs == 0) {
            emit(OP_RANDF, dst);
        } else {
            int a = any(e->args[0]);
            at(e->pos);
            emit(OP_RANDI, dst, a);
        }
        break;
    }
    default:
        throw CompileError{MessageCode::TypeMismatch, {}, e->pos};
    }
    // Releases every temporary taken by the chosen case; dst is kept.
    m_next = mark;
}

// --- calls ----------------------------------------------------------------------------------------

void CodeGen::args(const Signature& sig, Expr** a, std::uint32_t n, int base,
                   std::vector<std::pair<Expr*, int>>& writeBack)
{
    // Parameters and arguments are matched by position, so n must not exceed sig.params.size().
    for (std::uint32_t i = 0; i < n; ++i) {
        const Param& p = sig.params[i];
        int slot = base + static_cast<int>(i);
        Expr* x = a[i];
        // Var and out parameters receive a reference in their slot; value parameters receive the
        // evaluated value.
        if (p.mode == ParamMode::Var || p.mode == ParamMode::Out) {
            Expr* v = x;
            while (v->kind == EK::Conv && static_cast<Conv>(v->op) == Conv::None)
                v = v->a;
            if (v->kind == EK::Var) {
                switch (v->sym->vk) {
                // A var parameter's register already holds a reference, which is passed on as is.
                case VarKind::VarParam:
                    emit(OP_MOV, slot, v->sym->index);
                    break;
                case VarKind::Global:
                    emit(OP_REFG, slot, 0, 0, v->sym->index);
                    break;
                default:
                    emit(OP_REFL, slot, v->sym->index);
                    break;
                }
            } else {
                // fields, elements and characters go by copy-in, copy-out
                int w = -1;
                // The argument is matched by pointer with the copy-in temporary that call
                // prepared; the callee writes that temporary through the reference, and call
                // stores it back afterwards.
                for (auto& [e, s] : writeBack)
                    if (e == x)
                        w = s;
                emit(OP_REFL, slot, w);
            }
        } else {
            to(x, slot);
        }
    }
}

int CodeGen::call(Expr* e, int dst)
{
    // Registers from mark up are released once the call is done, except a result kept in place.
    int mark = m_next;
    // copy-in temporaries of var arguments that are no plain variables live below the argument block
    std::vector<std::pair<Expr*, int>> writeBack;
    const Signature* sig = nullptr;
    if (e->kind == EK::Call)
        sig = &e->routine->sig;
    else if (e->kind == EK::Method)
        sig = &e->member->sig;
    else if (e->kind == EK::ProcCall)
        sig = &e->a->type->sig;
    // First pass: var and out arguments that are no plain variable after retypes are stripped get
    // copied into temporaries now, before the argument block, which must be contiguous from base.
    if (sig) {
        for (std::uint32_t i = 0; i < e->nargs; ++i) {
            const Param& p = sig->params[i];
            if (p.mode != ParamMode::Var && p.mode != ParamMode::Out)
                continue;
            Expr* v = e->args[i];
            while (v->kind == EK::Conv && static_cast<Conv>(v->op) == Conv::None)
                v = v->a;
            if (v->kind == EK::Var)
                continue;
            int w = temp();
            to(e->args[i], w);
            writeBack.emplace_back(e->args[i], w);
        }
    }
    int proc = -1;
    // The procedure value of an indirect call is also evaluated below the block; its register goes
    // to CALLP.
    if (e->kind == EK::ProcCall)
        proc = any(e->a);
    // Block layout: arguments from base for routine, constructor and procedure calls; receiver at
    // base and arguments from base+1 for methods and property reads. The result is read from base.
    int base = m_next;
    int result = base;
    at(e->pos);
    switch (e->kind) {
    case EK::Call: {
        Routine* r = e->routine;
        // Claims nargs+1 registers from base for the block.
        reserve(static_cast<int>(e->nargs) + 1);
        args(r->sig, e->args, e->nargs, base, writeBack);
        at(e->pos);
        switch (r->kind) {
        case RoutineKind::Script:
            emit(OP_CALL, base, 0, 0, r->id);
            break;
        case RoutineKind::External:
            // External and host calls also carry the argument count; script calls carry only the
            // routine id.
            emit(OP_CALLX, base, static_cast<int>(e->nargs), 0, r->id);
            break;
        case RoutineKind::Native:
        case RoutineKind::Host:
            emit(OP_CALLH, base, static_cast<int>(e->nargs), 0, importRoutine(*r));
            break;
        }
        break;
    }
    case EK::Method: {
        // A method without a receiver is a constructor call, naming the class and the imported
        // constructor.
        if (!e->a) {
            reserve(static_cast<int>(e->nargs) + 1);
            args(e->member->sig, e->args, e->nargs, base, writeBack);
            at(e->pos);
            emit(OP_CTOR, base, static_cast<int>(e->nargs), classIndex(e->klass),
                 importFor(ImportKind::Constructor, e->member, e->klass));
        } else {
            reserve(static_cast<int>(e->nargs) + 1);
            to(e->a, base);
            args(e->member->sig, e->args, e->nargs, base + 1, writeBack);
            at(e->pos);
            emit(OP_CALLM, base, static_cast<int>(e->nargs), 0,
                 importFor(ImportKind::Method, e->member, nullptr));
        }
        break;
    }
    case EK::ProcCall: {
        reserve(static_cast<int>(e->nargs) + 1);
        args(*sig, e->args, e->nargs, base, writeBack);
        at(e->pos);
        emit(OP_CALLP, base, static_cast<int>(e->nargs), proc);
        break;
    }
    case EK::Prop: {
        reserve(static_cast<int>(e->nargs) + 1);
        to(e->a, base);
        // Property indices are evaluated as values, never passed by reference.
        for (std::uint32_t i = 0; i < e->nargs; ++i)
            to(e->args[i], base + 1 + static_cast<int>(i));
        at(e->pos);
        emit(OP_PGET, base, base, static_cast<int>(e->nargs),
             importFor(ImportKind::PropGet, e->member, nullptr));
        break;
    }
    default:
        throw CompileError{MessageCode::TypeMismatch, {}, e->pos};
    }
    // Copy-out: each temporary written through a var or out reference is stored back to the field,
    // element or character it was copied from.
    for (auto& [x, w] : writeBack)
        storeTo(x, w);
    // With a destination the result is moved there and every register of the call is released.
    if (dst >= 0) {
        if (dst != result)
            emit(OP_MOV, dst, result);
        m_next = mark;
        return dst;
    }
    // With nothing below the block, base equals mark, so the result already sits at the lowest
    // released register and is kept by setting m_next just above it. Example: mark 5, result in 5,
    // m_next becomes 6.
    if (writeBack.empty() && proc < 0) {
        m_next = result + 1;
        return result;
    }
    // keep the result above the temporaries that are released
    m_next = mark;
    // The result is moved into a fresh temporary taken after the release, so the write-back and
    // procedure registers are not held while the caller uses it.
    int t = temp();
    if (t != result)
        emit(OP_MOV, t, result);
    return t;
}

} // namespace pascal
