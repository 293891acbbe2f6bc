// Code generator: conditions as jumps. A comparison of ordinals jumps on its own (with an immediate
// when the right side is a small constant). A condition of such comparisons joined by and / or
// that evaluates both sides (the default, {$B+}) takes every operand first, in the order the full
// evaluation takes them, and then decides with jumps alone: the comparisons themselves cannot fail
// or change anything, so skipping the ones that no longer matter is not visible. This holds only
// while nothing can run between the operands (no calls), since a call could change a variable
// whose slot a later jump reads.
#include "pascal/codegen.h"
#include "pascal/parser.h"

namespace pascal {

namespace {

bool fitsImm16(std::int64_t v)
{
    return v >= -32768 && v <= 32767;
}

bool isFullAndOr(const Expr* c)
{
    if (c->kind != EK::Binary || c->cls != OpClass::Bool || c->flag)
        return false;
    auto op = static_cast<BinOp>(c->op);
    return op == BinOp::And || op == BinOp::Or;
}

bool isNot(const Expr* c)
{
    return c->kind == EK::Unary && static_cast<UnOp>(c->op) == UnOp::Not && c->cls == OpClass::Bool;
}

bool noCalls(const Expr* e)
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
        if (!noCalls(e->args[i]))
            return false;
    return noCalls(e->a) && noCalls(e->b);
}

BinOp negated(BinOp op)
{
    switch (op) {
    case BinOp::Eq:
        return BinOp::Ne;
    case BinOp::Ne:
        return BinOp::Eq;
    case BinOp::Lt:
        return BinOp::Ge;
    case BinOp::Le:
        return BinOp::Gt;
    case BinOp::Gt:
        return BinOp::Le;
    default:
        return BinOp::Lt; // Ge
    }
}

} // namespace

bool CodeGen::isComparison(BinOp op)
{
    return op == BinOp::Eq || op == BinOp::Ne || op == BinOp::Lt || op == BinOp::Le || op == BinOp::Gt ||
           op == BinOp::Ge;
}

bool CodeGen::fullCondition(Expr* c) const
{
    return isFullAndOr(c) && noCalls(c);
}

CodeGen::CondLeaf CodeGen::prepareLeaf(Expr* c)
{
    CondLeaf leaf;
    if (c->kind == EK::Binary && c->cls == OpClass::Raw && isComparison(static_cast<BinOp>(c->op))) {
        leaf.left = any(c->a);
        if (c->b->kind == EK::Const && fitsImm16(m_parser->constant(c->b->constIndex).rawInt()))
            leaf.k = static_cast<std::int16_t>(m_parser->constant(c->b->constIndex).rawInt());
        else
            leaf.right = any(c->b);
        return leaf;
    }
    leaf.value = any(c);
    return leaf;
}

void CodeGen::prepareLeaves(Expr* c, std::vector<CondLeaf>& leaves)
{
    if (isFullAndOr(c)) {
        prepareLeaves(c->a, leaves);
        prepareLeaves(c->b, leaves);
    } else if (isNot(c)) {
        prepareLeaves(c->a, leaves);
    } else {
        at(c->pos);
        leaves.push_back(prepareLeaf(c));
    }
}

void CodeGen::jumpLeaves(Expr* c, bool when, std::vector<std::uint32_t>& out,
                         const std::vector<CondLeaf>& leaves, std::size_t& next)
{
    if (isNot(c)) {
        jumpLeaves(c->a, !when, out, leaves, next);
        return;
    }
    if (isFullAndOr(c)) {
        bool isAnd = static_cast<BinOp>(c->op) == BinOp::And;
        if (isAnd != when) {
            // and, jump when false / or, jump when true: either side decides
            jumpLeaves(c->a, when, out, leaves, next);
            jumpLeaves(c->b, when, out, leaves, next);
        } else {
            std::vector<std::uint32_t> skip;
            jumpLeaves(c->a, !when, skip, leaves, next);
            jumpLeaves(c->b, when, out, leaves, next);
            patchAll(skip, here());
        }
        return;
    }
    const CondLeaf& leaf = leaves[next++];
    at(c->pos);
    if (leaf.value >= 0)
        out.push_back(emit(when ? OP_JT : OP_JF, leaf.value));
    else
        compareJump(c, leaf, when, out);
}

void CodeGen::compareJump(Expr* c, const CondLeaf& leaf, bool when, std::vector<std::uint32_t>& out)
{
    auto op = static_cast<BinOp>(c->op);
    if (!when)
        op = negated(op);
    if (leaf.right < 0) {
        std::uint16_t o = op == BinOp::Eq   ? OP_JEQK
                          : op == BinOp::Ne ? OP_JNEK
                          : op == BinOp::Lt ? OP_JLTK
                          : op == BinOp::Le ? OP_JLEK
                          : op == BinOp::Gt ? OP_JGTK
                                            : OP_JGEK;
        out.push_back(emit(o, leaf.left, static_cast<std::uint16_t>(leaf.k)));
    } else {
        std::uint16_t o = op == BinOp::Eq   ? OP_JEQ
                          : op == BinOp::Ne ? OP_JNE
                          : op == BinOp::Lt ? OP_JLT
                          : op == BinOp::Le ? OP_JLE
                          : op == BinOp::Gt ? OP_JGT
                                            : OP_JGE;
        out.push_back(emit(o, leaf.left, leaf.right));
    }
}

} // namespace pascal
