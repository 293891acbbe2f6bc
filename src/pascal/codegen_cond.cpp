// Code generator: conditions and case statements as jumps.
//
// A comparison of ordinals jumps on its own (with an immediate when the right side is a small
// constant). A condition of such comparisons joined by and / or that evaluates both sides (the
// default, {$B+}) takes every operand first, in the order the full evaluation takes them, and then
// decides with jumps alone: the comparisons themselves cannot fail or change anything, so skipping
// the ones that no longer matter is not visible. This holds only while nothing can run between the
// operands (no calls), since a call could change a variable whose slot a later jump reads.
//
// A case over ordinals with a compact range of labels jumps through a table; other cases compare
// the selector with each label in order, strings by JEQSK.
#include "pascal/codegen.h"
#include "pascal/parser.h"

#include <algorithm>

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
    return isFullAndOr(c) && callFree(c);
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

void CodeGen::caseStmt(Stmt* s)
{
    // The labels are constants: nothing runs while the selector is compared, so it is read where it
    // is (a string selector through a reference when it is an element or a field).
    Expr* sel = s->a;
    bool str = sel->type->kind == TK::String;
    bool ranges = false;
    for (std::uint32_t i = 0; i < s->narms; ++i)
        for (std::uint32_t k = 1; k < s->arms[i].nlabels; k += 2)
            ranges = ranges || s->arms[i].labels[k];
    int v = str && !ranges ? borrow(sel) : any(sel);
    std::vector<std::uint32_t> ends;
    std::vector<std::vector<std::uint32_t>> armJumps(s->narms);
    if (!str && caseTable(s, v, armJumps)) {
        // the table's last entry is the jump to the else part
    } else {
        int tmp = temp();
        for (std::uint32_t i = 0; i < s->narms; ++i) {
            CaseArm& arm = s->arms[i];
            for (std::uint32_t k = 0; k < arm.nlabels; k += 2) {
                Expr* lo = arm.labels[k];
                Expr* hi = arm.labels[k + 1];
                at(lo->pos);
                if (str) {
                    int kl = constant(m_parser->constant(lo->constIndex));
                    if (!hi && kl <= 0xFFFF) {
                        armJumps[i].push_back(emit(OP_JEQSK, v, kl));
                    } else if (!hi) {
                        int t = any(lo);
                        emit(OP_EQS, tmp, v, t);
                        armJumps[i].push_back(emit(OP_JT, tmp));
                    } else {
                        int kh = any(hi);
                        int t = any(lo);
                        emit(OP_GES, tmp, v, t);
                        std::uint32_t skip = emit(OP_JF, tmp);
                        emit(OP_LES, tmp, v, kh);
                        armJumps[i].push_back(emit(OP_JT, tmp));
                        patch(skip, here());
                    }
                    continue;
                }
                std::int64_t l = m_parser->constant(lo->constIndex).rawInt();
                if (!hi) {
                    if (fitsImm16(l)) {
                        armJumps[i].push_back(
                            emit(OP_JEQK, v, static_cast<std::uint16_t>(static_cast<std::int16_t>(l))));
                    } else {
                        int kl = any(lo);
                        armJumps[i].push_back(emit(OP_JEQ, v, kl));
                    }
                    continue;
                }
                std::int64_t h = m_parser->constant(hi->constIndex).rawInt();
                std::uint32_t skip;
                if (fitsImm16(l))
                    skip = emit(OP_JLTK, v, static_cast<std::uint16_t>(static_cast<std::int16_t>(l)));
                else
                    skip = emit(OP_JLT, v, any(lo));
                if (fitsImm16(h))
                    armJumps[i].push_back(
                        emit(OP_JLEK, v, static_cast<std::uint16_t>(static_cast<std::int16_t>(h))));
                else
                    armJumps[i].push_back(emit(OP_JLE, v, any(hi)));
                patch(skip, here());
            }
        }
    }
    if (s->s2)
        stmt(s->s2);
    ends.push_back(emit(OP_JMP));
    for (std::uint32_t i = 0; i < s->narms; ++i) {
        patchAll(armJumps[i], here());
        stmt(s->arms[i].body);
        if (i + 1 < s->narms)
            ends.push_back(emit(OP_JMP));
    }
    patchAll(ends, here());
}

// A case over ordinals whose labels cover a compact range jumps through a table: SWITCH picks one of
// the jumps that follow it (the last one for values outside the range) in one step.
bool CodeGen::caseTable(Stmt* s, int v, std::vector<std::vector<std::uint32_t>>& armJumps)
{
    constexpr std::int64_t kMaxSpan = 512;
    std::int64_t lo = INT64_MAX, hi = INT64_MIN, values = 0;
    for (std::uint32_t i = 0; i < s->narms; ++i) {
        const CaseArm& arm = s->arms[i];
        for (std::uint32_t k = 0; k < arm.nlabels; k += 2) {
            std::int64_t l = m_parser->constant(arm.labels[k]->constIndex).rawInt();
            std::int64_t h =
                arm.labels[k + 1] ? m_parser->constant(arm.labels[k + 1]->constIndex).rawInt() : l;
            if (h < l || h - l >= kMaxSpan)
                return false;
            lo = std::min(lo, l);
            hi = std::max(hi, h);
            values += h - l + 1;
            if (hi - lo >= kMaxSpan)
                return false;
        }
    }
    // worth a table from four values on, when at least a quarter of the range has labels
    if (values < 4 || hi - lo + 1 > 4 * values || lo < INT32_MIN || lo > INT32_MAX)
        return false;
    const auto span = static_cast<int>(hi - lo + 1);
    // the first label of a value wins, as in the comparisons
    std::vector<int> target(static_cast<std::size_t>(span), -1);
    for (std::uint32_t i = 0; i < s->narms; ++i) {
        const CaseArm& arm = s->arms[i];
        for (std::uint32_t k = 0; k < arm.nlabels; k += 2) {
            std::int64_t l = m_parser->constant(arm.labels[k]->constIndex).rawInt();
            std::int64_t h =
                arm.labels[k + 1] ? m_parser->constant(arm.labels[k + 1]->constIndex).rawInt() : l;
            for (std::int64_t x = l; x <= h; ++x)
                if (target[static_cast<std::size_t>(x - lo)] < 0)
                    target[static_cast<std::size_t>(x - lo)] = static_cast<int>(i);
        }
    }
    emit(OP_SWITCH, v, span, 0, static_cast<std::int32_t>(lo));
    std::vector<std::uint32_t> toElse;
    for (int x = 0; x < span; ++x) {
        std::uint32_t j = emit(OP_JMP);
        if (target[static_cast<std::size_t>(x)] < 0)
            toElse.push_back(j);
        else
            armJumps[static_cast<std::size_t>(target[static_cast<std::size_t>(x)])].push_back(j);
    }
    toElse.push_back(emit(OP_JMP));
    patchAll(toElse, here());
    return true;
}

void CodeGen::condJump(Expr* c, bool when, std::vector<std::uint32_t>& out)
{
    at(c->pos);
    if (c->kind == EK::Unary && static_cast<UnOp>(c->op) == UnOp::Not && c->cls == OpClass::Bool) {
        condJump(c->a, !when, out);
        return;
    }
    if (c->kind == EK::Const) {
        bool v = m_parser->constant(c->constIndex).rawInt() != 0;
        if (v == when)
            out.push_back(emit(OP_JMP));
        return;
    }
    if (c->kind == EK::Binary && c->flag) {
        auto op = static_cast<BinOp>(c->op);
        bool isAnd = op == BinOp::And;
        if (isAnd != when) {
            // and, jump when false / or, jump when true: either side decides
            condJump(c->a, when, out);
            condJump(c->b, when, out);
        } else {
            std::vector<std::uint32_t> skip;
            condJump(c->a, !when, skip);
            condJump(c->b, when, out);
            patchAll(skip, here());
        }
        return;
    }
    if (c->kind == EK::Binary && c->cls == OpClass::Raw && isComparison(static_cast<BinOp>(c->op))) {
        int mark = m_next;
        CondLeaf leaf = prepareLeaf(c);
        compareJump(c, leaf, when, out);
        m_next = mark;
        return;
    }
    if (fullCondition(c)) {
        int mark = m_next;
        std::vector<CondLeaf> leaves;
        prepareLeaves(c, leaves);
        std::size_t next = 0;
        jumpLeaves(c, when, out, leaves, next);
        m_next = mark;
        return;
    }
    int mark = m_next;
    int v = any(c);
    out.push_back(emit(when ? OP_JT : OP_JF, v));
    m_next = mark;
}

} // namespace pascal
