// Code generator: checked trees to instructions.
#include "pascal/codegen.h"

#include "pascal/parser.h"
#include "platform/text_encoding.h"

#include <cstring>

namespace pascal {

namespace {
// Caps the instruction count at 2^24 (16,777,216); emit throws a CompileError once the code table
// has reached it.
constexpr std::size_t kMaxCode = std::size_t(1) << 24;
// Caps frame slots per routine. temp and beginRoutine throw once the next free slot passes this.
// That keeps every slot index within the 16-bit a, b and c operands of an instruction.
constexpr int kMaxSlots = 65000;
} // namespace

CodeGen::CodeGen(Environment& env, Program& prog, std::string_view text, const SourceMap* map)
    : m_env(env), m_prog(prog), m_text(text), m_map(map)
{
    // With a source map, each mapped file becomes one module, in the map's file order, so the file
    // index from locate can be stored as a PositionEntry's module. Without a map, one module with
    // an empty name stands for the whole text.
    if (map) {
        for (std::size_t i = 0; i < map->fileCount(); ++i)
            m_prog.modules.push_back(map->fileName(static_cast<int>(i)));
    } else {
        m_prog.modules.push_back({});
    }
    // Room for the code and positions of a long script (about one instruction per 12 bytes of text),
    // so the two largest tables are not copied while they grow; reserved memory that is never
    // written costs nothing.
    m_prog.code.reserve(text.size() / 6);
    m_prog.positions.reserve(text.size() / 8);
    // m_lineStarts is built only when there is no map; emit binary-searches it to turn an offset
    // into a row and column.
    if (!map) {
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            // CR LF counts as one break, at the LF, and a lone CR counts as a break too. For
            // "a\r\nb\rc" the starts are {0, 4, 6}.
            if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n')))
                m_lineStarts.push_back(static_cast<int>(i + 1));
        }
    }
}

// --- emission -------------------------------------------------------------------------------------

// Instructions that cannot fail at run time need no position of their own: a run-time error is
// always placed by the instruction that raised it, whose position is recorded. Jumps can fail (the
// execution limit is checked on the way back), so they keep theirs.
static bool cannotFail(std::uint16_t op)
{
    switch (op) {
    case OP_NOP:
    case OP_MOV:
    case OP_LOADK:
    case OP_LOADI:
    case OP_LOADG:
    case OP_STOREG:
    case OP_LOADDEF:
    case OP_CLRSLOT:
    case OP_REFL:
    case OP_REFG:
    case OP_I2F:
    case OP_NARROW:
    case OP_TOSINGLE:
    case OP_ADD32:
    case OP_SUB32:
    case OP_MUL32:
    case OP_ADDU32:
    case OP_SUBU32:
    case OP_MULU32:
    case OP_ADD64:
    case OP_SUB64:
    case OP_MUL64:
    case OP_ADD32K:
    case OP_SUB32K:
    case OP_MUL32K:
    case OP_ADD64K:
    case OP_ANDI:
    case OP_ORI:
    case OP_XORI:
    case OP_NEG32:
    case OP_NEG64:
    case OP_NOTI:
    case OP_NOTU32:
    case OP_ABS32:
    case OP_ABS64:
    case OP_EQ:
    case OP_NE:
    case OP_LT:
    case OP_LE:
    case OP_GT:
    case OP_GE:
    case OP_BAND:
    case OP_BOR:
    case OP_BXOR:
    case OP_BNOT:
    case OP_ADDF:
    case OP_SUBF:
    case OP_MULF:
    case OP_NEGF:
    case OP_ABSF:
    case OP_EQF:
    case OP_NEF:
    case OP_LTF:
    case OP_LEF:
    case OP_GTF:
    case OP_GEF:
        return true;
    default:
        return false;
    }
}

std::uint32_t CodeGen::emit(std::uint16_t op, int a, int b, int c, std::int32_t d)
{
    // Checked before anything is recorded, so a failed emit adds neither a position nor an
    // instruction.
    if (m_prog.code.size() >= kMaxCode)
        throw CompileError{MessageCode::Custom, "Program too large", m_pos};
    std::uint32_t pc = here();
    // A position entry is written only when the token changed and the op can fail. m_lastPos moves
    // only here, so a run of cannot-fail instructions does not use up the token: the first
    // instruction that can fail at that token still records it.
    if (m_pos != m_lastPos && !cannotFail(op)) {
        m_lastPos = m_pos;
        PositionEntry pe{pc, m_pos, 1, 1, 0};
        if (m_map) {
            SourceLocation loc = m_map->locate(m_pos, m_text);
            pe.row = loc.row;
            pe.col = loc.col;
            pe.module = static_cast<std::uint16_t>(loc.file);
        } else {
            // Finds the last line start at or before m_pos. With starts {0, 4, 9} and m_pos 6,
            // upper_bound stops at 9 (index 2). So line is 1, row is 2 and col is 6 - 4 + 1 = 3.
            auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), static_cast<int>(m_pos));
            std::size_t line = static_cast<std::size_t>(it - m_lineStarts.begin()) - 1;
            pe.row = static_cast<std::int32_t>(line + 1);
            pe.col = static_cast<std::int32_t>(m_pos - static_cast<std::uint32_t>(m_lineStarts[line]) + 1);
        }
        // Keeps at most one entry per pc: a second entry for the same pc replaces the first rather
        // than adding another.
        if (!m_prog.positions.empty() && m_prog.positions.back().pc == pc)
            m_prog.positions.back() = pe;
        else
            m_prog.positions.push_back(pe);
    }
    Instr in;
    in.op = op;
    // Operands a, b and c are cut to 16 bits; only d carries a full 32-bit value, such as a jump
    // target or a case table's low bound.
    in.a = static_cast<std::uint16_t>(a);
    in.b = static_cast<std::uint16_t>(b);
    in.c = static_cast<std::uint16_t>(c);
    in.d = d;
    m_prog.code.push_back(in);
    return pc;
}

// Slots are handed out stack-like from m_next. Callers release them by restoring a saved m_next,
// as stmt does with its mark. m_max keeps the high-water mark, which endRoutine turns into the
// frame size.
int CodeGen::temp()
{
    int t = m_next++;
    if (m_next > kMaxSlots)
        throw CompileError{MessageCode::Custom, "Too many local variables", m_pos};
    if (m_next > m_max)
        m_max = m_next;
    return t;
}

void CodeGen::reserve(int n)
{
    for (int i = 0; i < n; ++i)
        temp();
}

// Returns an index into the program's constant table, reusing an earlier entry for an equal value
// where a map exists. Int and Bool use separate maps, so true and the integer 1 never share an
// entry. Proc, Pointer and any other tag always get a fresh entry.
int CodeGen::constant(const Value& v)
{
    auto add = [&] {
        m_prog.constants.push_back(v);
        return static_cast<int>(m_prog.constants.size() - 1);
    };
    switch (v.tag()) {
    case Tag::Int:
    case Tag::Proc:
    case Tag::Pointer:
    case Tag::Bool: {
        auto& map = v.tag() == Tag::Bool ? m_boolConsts : m_intConsts;
        std::uint64_t key = static_cast<std::uint64_t>(v.rawInt());
        if (v.tag() == Tag::Proc)
            return add();
        if (v.tag() == Tag::Pointer)
            return add();
        auto it = map.find(key);
        if (it != map.end())
            return it->second;
        int i = add();
        map[key] = i;
        return i;
    }
    case Tag::Float: {
        std::uint64_t key;
        double f = v.rawFloat();
        // Floats are keyed by their bit pattern, so 0.0 and -0.0 get separate entries, while
        // values with identical bits share one.
        std::memcpy(&key, &f, sizeof key);
        auto it = m_floatConsts.find(key);
        if (it != m_floatConsts.end())
            return it->second;
        int i = add();
        m_floatConsts[key] = i;
        return i;
    }
    case Tag::Str: {
        std::string key(v.str());
        auto it = m_stringConsts.find(key);
        if (it != m_stringConsts.end())
            return it->second;
        int i = add();
        m_stringConsts.emplace(std::move(key), i);
        return i;
    }
    default:
        return add();
    }
}

// --- run-time types, imports ----------------------------------------------------------------------

int CodeGen::rtType(const Type* t)
{
    // The run-time type index is cached in the type itself, so each Type is added to the table
    // once and later calls return the same index.
    if (t->rt >= 0)
        return t->rt;
    RtType r;
    r.name = t->name;
    switch (t->kind) {
    case TK::Integer:
        r.kind = RtKind::Integer;
        r.intKind = static_cast<std::uint8_t>(t->ik);
        break;
    case TK::Char:
        r.kind = RtKind::Char;
        break;
    case TK::Bool:
        r.kind = RtKind::Bool;
        break;
    case TK::Enum:
        r.kind = RtKind::Enum;
        break;
    case TK::Float:
        r.kind = RtKind::Float;
        break;
    case TK::String:
        r.kind = RtKind::String;
        break;
    case TK::Variant:
        r.kind = RtKind::Variant;
        break;
    case TK::Set:
        r.kind = RtKind::Set;
        break;
    case TK::Array:
        r.kind = RtKind::Array;
        // The element type is added first and gets the lower index. A static array's length is
        // taken from its bounds: 1..10 gives 10 - 1 + 1 = 10.
        r.elem = rtType(t->elem);
        r.length = static_cast<std::uint32_t>(t->high - t->low + 1);
        break;
    case TK::DynArray:
    case TK::OpenArray:
        r.kind = RtKind::DynArray;
        r.elem = rtType(t->elem);
        break;
    case TK::Record:
        r.kind = RtKind::Record;
        for (const Field& f : t->fields)
            r.fields.push_back(rtType(f.type));
        break;
    case TK::Proc:
        r.kind = RtKind::Proc;
        break;
    case TK::Class:
    case TK::Nil:
        r.kind = RtKind::Object;
        break;
    // Every type kind not listed here is described to the run time as a pointer.
    default:
        r.kind = RtKind::Pointer;
        break;
    }
    m_prog.types.push_back(std::move(r));
    t->rt = static_cast<int>(m_prog.types.size() - 1);
    return t->rt;
}

int CodeGen::classIndex(const ClassInfo* c)
{
    if (c->rt >= 0)
        return c->rt;
    // The class gets its index and its entry before the parent is visited. So a class always
    // precedes its ancestors in the table: for B derived from A, first met through B, B is 0, A is
    // 1 and entry 0's parent is 1.
    c->rt = static_cast<int>(m_prog.classes.size());
    m_prog.classes.push_back(ClassEntry{c->spelling, -1});
    int guard = 0;
    const ClassInfo* p = c->parent;
    std::int32_t parent = -1;
    if (p && guard < 1000)
        parent = classIndex(p);
    // Indexes the table again rather than holding a reference, since the recursive call may have
    // grown the vector.
    m_prog.classes[static_cast<std::size_t>(c->rt)].parent = parent;
    return c->rt;
}

int CodeGen::importFor(ImportKind kind, const Member* m, const ClassInfo* cls)
{
    // Each member caches one import per use (getter, setter, call), so reading and writing the
    // same property yields two imports.
    int* slot = kind == ImportKind::PropGet   ? &m->importGet
                : kind == ImportKind::PropSet ? &m->importSet
                                              : &m->importCall;
    if (*slot >= 0)
        return *slot;
    Import imp;
    imp.kind = kind;
    imp.className = m->owner->spelling;
    imp.name = m_env.names.spelling(m->name);
    if (m->kind == Member::Kind::Method) {
        for (const Param& p : m->sig.params) {
            imp.modes.push_back(static_cast<std::uint8_t>(p.mode));
            imp.argTypes.push_back(rtType(p.type));
        }
        // A constructor's result is the class's own type, not anything declared in its signature.
        if (m->isConstructor)
            imp.resultType = rtType(cls->type);
        else if (m->sig.result)
            imp.resultType = rtType(m->sig.result);
    } else {
        for (const Type* t : m->indexTypes) {
            imp.modes.push_back(0);
            imp.argTypes.push_back(rtType(t));
        }
        if (kind == ImportKind::PropGet) {
            imp.resultType = rtType(m->type);
        } else {
            imp.modes.push_back(0);
            imp.argTypes.push_back(rtType(m->type));
        }
    }
    imp.argCount = static_cast<std::uint16_t>(imp.modes.size());
    m_prog.imports.push_back(std::move(imp));
    *slot = static_cast<int>(m_prog.imports.size() - 1);
    return *slot;
}

int CodeGen::importRoutine(Routine& r)
{
    if (r.id >= 0)
        return r.id;
    Import imp;
    imp.kind = ImportKind::Routine;
    imp.name = m_env.names.spelling(r.name);
    for (const Param& p : r.sig.params) {
        imp.modes.push_back(static_cast<std::uint8_t>(p.mode));
        imp.argTypes.push_back(rtType(p.type));
    }
    imp.argCount = static_cast<std::uint16_t>(imp.modes.size());
    if (r.sig.result)
        imp.resultType = rtType(r.sig.result);
    m_prog.imports.push_back(std::move(imp));
    // r.id is the cache; once set, later calls return the same import without adding another.
    r.id = static_cast<int>(m_prog.imports.size() - 1);
    return r.id;
}

void CodeGen::declareRoutine(Routine& r)
{
    // r.id becomes the routine's position in m_prog.routines. routine later uses it to find this
    // RoutineCode, so a routine must be declared before its body is generated.
    r.id = static_cast<int>(m_prog.routines.size());
    RoutineCode rc;
    rc.name = m_env.names.spelling(r.name);
    rc.params.reserve(r.sig.params.size());
    for (const Param& p : r.sig.params)
        rc.params.push_back(ParamInfo{m_env.names.spelling(p.name), static_cast<std::uint8_t>(p.mode), -1});
    m_prog.routines.push_back(std::move(rc));
    // Remembered so mainBlock can report any declared routine whose body was never given.
    m_declared.push_back(&r);
}

void CodeGen::declareExternal(Routine& r)
{
    ExternalRoutine x;
    x.name = m_env.names.spelling(r.name);
    x.symbol = r.ext->symbol;
    x.library = r.ext->library;
    x.convention = r.ext->convention;
    x.delayLoad = r.ext->delayLoad;
    for (const Param& p : r.sig.params) {
        x.modes.push_back(static_cast<std::uint8_t>(p.mode));
        x.argTypes.push_back(rtType(p.type));
    }
    if (r.sig.result)
        x.resultType = rtType(r.sig.result);
    m_prog.externals.push_back(std::move(x));
    r.id = static_cast<int>(m_prog.externals.size() - 1);
}

// --- routines -------------------------------------------------------------------------------------

void CodeGen::beginRoutine(RoutineCode& rc, RoutineCtx& ctx)
{
    m_ctx = &ctx;
    m_rc = &rc;
    m_exits.clear();
    m_loops.clear();
    m_tries.clear();
    // Reset so the first instruction of each routine records its position, even when it shares a
    // token offset with the last instruction of the previous routine.
    m_lastPos = 0xFFFFFFFFu;
    rc.entry = here();
    // Slots 0 to paramCount-1 are the parameters and the rest of ctx.slots are named locals;
    // temporaries are allocated above all of them.
    m_next = static_cast<int>(ctx.slots.size());
    m_max = m_next;
    if (m_next > kMaxSlots)
        throw CompileError{MessageCode::Custom, "Too many local variables", m_pos};
    rc.init.clear();
    // Only non-parameter slots get an init entry (slot, run-time type); parameters arrive filled
    // by the caller.
    rc.init.reserve(ctx.slots.size() - static_cast<std::size_t>(ctx.paramCount));
    for (std::size_t i = static_cast<std::size_t>(ctx.paramCount); i < ctx.slots.size(); ++i)
        rc.init.emplace_back(static_cast<std::uint16_t>(i), rtType(ctx.slots[i]->type));
    for (int i = 0; i < ctx.paramCount && static_cast<std::size_t>(i) < rc.params.size(); ++i)
        rc.params[static_cast<std::size_t>(i)].type = rtType(ctx.slots[static_cast<std::size_t>(i)]->type);
    if (ctx.result) {
        rc.resultSlot = ctx.result->index;
        rc.resultType = rtType(ctx.result->type);
    }
}

void CodeGen::endRoutine(Stmt* body)
{
    stmt(body);
    // Every Exit statement in the body jumps to this single RET.
    patchAll(m_exits, here());
    emit(OP_RET);
    m_rc->end = here();
    // At least one slot is always reserved, even for a routine that uses none.
    m_rc->frameSize = static_cast<std::uint16_t>(m_max < 1 ? 1 : m_max);
    m_rc = nullptr;
    m_ctx = nullptr;
}

void CodeGen::routine(Parser& p, RoutineCtx& ctx, Stmt* body)
{
    m_parser = &p;
    at(body->pos);
    beginRoutine(m_prog.routines[static_cast<std::size_t>(ctx.routine->id)], ctx);
    endRoutine(body);
}

void CodeGen::mainBlock(Parser& p, RoutineCtx& ctx, Stmt* body)
{
    m_parser = &p;
    // Forward declarations are checked once, here, so the main block must be generated after every
    // routine body.
    for (Routine* r : m_declared)
        if (!r->defined)
            throw CompileError{MessageCode::UnsatisfiedForward, m_env.names.spelling(r->name), r->pos};
    // The main block is appended after all declared routines and has no declareRoutine entry of
    // its own.
    m_prog.mainRoutine = static_cast<std::int32_t>(m_prog.routines.size());
    m_prog.routines.emplace_back();
    at(body->pos);
    beginRoutine(m_prog.routines.back(), ctx);
    endRoutine(body);
}

void CodeGen::finish()
{
    // globalTypes, globalNames and globalInit grow in step, so index i of each describes the same
    // global; an init of -1 means the global has no initial constant.
    for (Symbol* s : m_env.globals) {
        m_prog.globalTypes.push_back(rtType(s->type));
        m_prog.globalNames.push_back(s->name == kNoName ? std::string() : m_env.names.spelling(s->name));
        m_prog.globalInit.push_back(s->value.isEmpty() ? -1 : constant(s->value));
        if (s->exported)
            m_prog.exports.push_back(ExportedVariable{platform::toUpperAscii(m_env.names.spelling(s->name)),
                                                      s->index, rtType(s->type), s->type->name});
    }
}

// --- statements -----------------------------------------------------------------------------------

void CodeGen::patchAll(std::vector<std::uint32_t>& jumps, std::uint32_t target)
{
    for (std::uint32_t j : jumps)
        patch(j, target);
    jumps.clear();
}

bool CodeGen::isLocal(const Expr* e) const
{
    return e->kind == EK::Var &&
           (e->sym->vk == VarKind::Local || e->sym->vk == VarKind::Param || e->sym->vk == VarKind::Result);
}

void CodeGen::stmt(Stmt* s)
{
    // Temporaries used by this statement are released at its end by restoring m_next; within an
    // if, they are also released after each condition.
    int mark = m_next;
    at(s->pos);
    switch (s->kind) {
    case SK::Empty:
        break;
    case SK::Block:
        for (std::uint32_t i = 0; i < s->n; ++i)
            stmt(s->list[i]);
        break;
    case SK::Assign:
        assign(s->a, s->b);
        break;
    case SK::Call:
        if (s->a->kind == EK::Intrinsic)
            intrinsicTo(s->a, 0);
        else
            call(s->a, -1);
        break;
    case SK::If: {
        std::vector<std::uint32_t> ends;
        // An else-if chain is walked in a loop rather than by recursion. Each arm that has an else
        // after it ends with a jump to the common end, and the false-jump of its condition lands
        // just past that jump.
        for (Stmt* cur = s; cur;) {
            at(cur->pos);
            std::vector<std::uint32_t> skip;
            condJump(cur->a, false, skip);
            m_next = mark;
            stmt(cur->s1);
            Stmt* next = cur->s2;
            if (next)
                ends.push_back(emit(OP_JMP));
            patchAll(skip, here());
            if (next && next->kind == SK::If) {
                cur = next;
                continue;
            }
            if (next)
                stmt(next);
            break;
        }
        patchAll(ends, here());
        break;
    }
    case SK::While: {
        // The condition is placed after the body: one jump enters at the test, then each iteration
        // costs only the conditional jump back to top.
        std::uint32_t jcond = emit(OP_JMP);
        std::uint32_t top = here();
        m_loops.push_back(Loop{{}, {}, m_tries.size()});
        stmt(s->s1);
        std::uint32_t cond = here();
        patch(jcond, cond);
        at(s->pos);
        std::vector<std::uint32_t> back;
        condJump(s->a, true, back);
        patchAll(back, top);
        patchAll(m_loops.back().continues, cond);
        patchAll(m_loops.back().breaks, here());
        m_loops.pop_back();
        break;
    }
    case SK::Repeat: {
        std::uint32_t top = here();
        m_loops.push_back(Loop{{}, {}, m_tries.size()});
        stmt(s->s1);
        std::uint32_t cond = here();
        at(s->a->pos);
        std::vector<std::uint32_t> back;
        // Repeat loops until the condition holds, so the jump back to top is taken when it is
        // false.
        condJump(s->a, false, back);
        patchAll(back, top);
        patchAll(m_loops.back().continues, cond);
        patchAll(m_loops.back().breaks, here());
        m_loops.pop_back();
        break;
    }
    case SK::For:
        forLoop(s);
        break;
    case SK::Case:
        caseStmt(s);
        break;
    case SK::TryExcept:
        tryExcept(s);
        break;
    case SK::TryFinally:
        tryFinally(s);
        break;
    case SK::Exit:
        if (s->b) {
            to(s->b, m_ctx->result->index);
        }
        // Exit unwinds every enclosing try, running finally code, before jumping to the RET that
        // endRoutine patches.
        leave(0);
        m_exits.push_back(emit(OP_JMP));
        break;
    case SK::Break:
    case SK::Continue: {
        Loop& l = m_loops.back();
        // Break and continue unwind only the tries opened inside the loop, down to the depth
        // recorded when the loop began.
        leave(l.tryDepth);
        std::uint32_t j = emit(OP_JMP);
        (s->kind == SK::Break ? m_loops.back().breaks : m_loops.back().continues).push_back(j);
        break;
    }
    case SK::Reraise:
        emit(OP_RERAISE);
        break;
    }
    m_next = mark;
}

void CodeGen::leave(std::size_t downTo)
{
    // Jumping out of try blocks: drop their handlers, run finally blocks on the way, end handled
    // exceptions. The finally code is emitted again here, outside the block it guards.
    std::vector<Try> saved = m_tries;
    for (std::size_t i = m_tries.size(); i-- > downTo;) {
        Try t = m_tries[i];
        // The stack is cut below this try before its finally code is emitted again, so an exit
        // inside that code unwinds only the outer tries.
        m_tries.resize(i);
        switch (t.kind) {
        case TryKind::ExceptBody:
            emit(OP_POPTRY);
            break;
        case TryKind::ExceptHandler:
        case TryKind::FinallyHandler:
            emit(OP_ENDEXC);
            break;
        case TryKind::FinallyBody: {
            emit(OP_POPTRY);
            auto loops = m_loops;
            stmt(t.finallyBody);
            m_loops = loops;
            break;
        }
        }
    }
    m_tries = saved;
}

void CodeGen::tryExcept(Stmt* s)
{
    // TRY's target is patched to the handler's first instruction once the body is done.
    std::uint32_t t = emit(OP_TRY);
    m_tries.push_back(Try{TryKind::ExceptBody, nullptr});
    stmt(s->s1);
    m_tries.pop_back();
    emit(OP_POPTRY);
    // On normal completion the body drops its handler and jumps over the except part.
    std::uint32_t jend = emit(OP_JMP);
    patch(t, here());
    m_tries.push_back(Try{TryKind::ExceptHandler, nullptr});
    stmt(s->s2);
    m_tries.pop_back();
    emit(OP_ENDEXC);
    patch(jend, here());
}

void CodeGen::tryFinally(Stmt* s)
{
    std::uint32_t t = emit(OP_TRY);
    m_tries.push_back(Try{TryKind::FinallyBody, s->s2});
    stmt(s->s1);
    m_tries.pop_back();
    emit(OP_POPTRY);
    // The finally code is emitted twice: here for normal completion, with no try entry, and again
    // below as the handler, which ends by raising the exception again.
    stmt(s->s2);
    std::uint32_t jend = emit(OP_JMP);
    patch(t, here());
    m_tries.push_back(Try{TryKind::FinallyHandler, nullptr});
    stmt(s->s2);
    m_tries.pop_back();
    emit(OP_RERAISE);
    patch(jend, here());
}

void CodeGen::forLoop(Stmt* s)
{
    Expr* v = s->a;
    // A local loop variable serves as its own counter. Any other variable gets a temporary
    // counter, stored into the variable before the loop and at the start of each pass.
    bool direct = isLocal(v);
    int counter = direct ? v->sym->index : temp();
    int limit = temp();
    // The start is evaluated before the limit, and the limit only once, into its own slot, before
    // the loop begins.
    to(s->b, counter);
    to(s->c, limit);
    if (!direct)
        storeTo(v, counter);
    std::uint32_t prep = emit(s->downto ? OP_FORPREPD : OP_FORPREP, counter, limit);
    std::uint32_t body = here();
    if (!direct)
        storeTo(v, counter);
    m_loops.push_back(Loop{{}, {}, m_tries.size()});
    int mark = m_next;
    stmt(s->s1);
    m_next = mark;
    std::uint32_t cont = here();
    at(s->pos);
    // FORLOOP jumps back to the body start held in d; continue lands on this instruction, so a
    // continue still steps the counter.
    emit(s->downto ? OP_FORLOOPD : OP_FORLOOP, counter, limit, 0, static_cast<std::int32_t>(body));
    patchAll(m_loops.back().continues, cont);
    patchAll(m_loops.back().breaks, here());
    // FORPREP's target is the loop exit, patched here once the exit is known.
    patch(prep, here());
    m_loops.pop_back();
}

} // namespace pascal
