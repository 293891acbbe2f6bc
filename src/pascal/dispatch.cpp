// The interpreter's dispatch loop: one switch over the instructions, frames pushed and popped on the
// value stack without recursion, and exceptions sent to the innermost try block of the run.
#include "pascal/ast.h"
#include "pascal/interpreter.h"
#include "pascal/types.h"
#include "pascal/variant_ops.h"
#include "pascal/vm_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pascal {

using namespace vm;

// Appends a string, or a character given by its code, to the string in dst; in place when dst's
// block is not shared, growing it geometrically.
static void appendTo(Value& dst, const Value& part)
{
    sv(dst);
    // An Int-tagged part is a character code and is truncated to one char.
    if (part.tag() == Tag::Int) {
        rep::appendChar(dst, static_cast<char>(part.rawInt()));
    } else if (&dst == &part) {
        std::string copy(sv(part));
        rep::appendStr(dst, copy);
    } else {
        rep::appendStr(dst, sv(part));
    }
}

// Any other Variant operation, and the numbers the fast path leaves (division by zero ...).
[[gnu::noinline]] static void variantSlow(int opCode, const Value& x, const Value& y, Value& out)
{
    // The result goes to a temporary before being moved into out, so out may be the same slot as x
    // or y.
    Value r = variantBinary(opCode, x, y);
    out = std::move(r);
}

// --- frames --------------------------------------------------------------------------------------

Interpreter::FrameStack::FrameStack()
    : m_frames(new Frame[kMaxFrames]), m_top(m_frames.get()), m_end(m_frames.get() + kMaxFrames)
{}

// m_stackReady marks the end of the constructed Values. Slots from there up to top are
// placement-constructed once and then reused by later frames.
void Interpreter::growStack(Value* top)
{
    for (; m_stackReady < top; ++m_stackReady)
        new (m_stackReady) Value();
}

// The init entries of all routines are flattened into one m_slotInit vector. Routine r owns the
// range [initFirst, initFirst + initCount).
void Interpreter::prepareRoutines()
{
    const auto& routines = m_program->routines;
    m_routines.resize(routines.size());
    for (std::size_t r = 0; r < routines.size(); ++r) {
        const RoutineCode& rc = routines[r];
        RoutineRt& rt = m_routines[r];
        rt.entry = m_code + rc.entry;
        rt.frameSize = rc.frameSize;
        rt.resultSlot = rc.resultSlot;
        rt.paramCount = static_cast<std::uint32_t>(rc.params.size());
        rt.initFirst = static_cast<std::uint32_t>(m_slotInit.size());
        for (const auto& [slot, type] : rc.init) {
            const Value& d = m_defaults[static_cast<std::size_t>(type)];
            // A default that owns a block keeps its type index, so enterFrame copies the shared
            // default from m_defaults. Any other default is stored as raw tag and bits with type
            // -1 and written directly.
            const bool block = d.isManaged() && d.rawInt() != 0;
            m_slotInit.push_back(SlotInit{slot, d.tag(), block ? type : -1, d.rawInt()});
        }
        rt.initCount = static_cast<std::uint32_t>(m_slotInit.size()) - rt.initFirst;
    }
}

[[noreturn]] static void stackOverflow()
{
    throw RuntimeError("Stack overflow");
}

// Pushes the frame of a routine whose parameters are in place from base on; returns its first
// instruction. Values are made a little beyond the frame, so most calls find them ready.
[[gnu::always_inline]] inline const Instr* Interpreter::enterFrame(std::uint32_t routine, Value* base,
                                                                   const Instr* ret)
{
    const RoutineRt& rt = m_routines[routine];
    Value* top = base + rt.frameSize;
    // Overflow is raised when the frame plus kStackMargin would reach m_stackEnd. Otherwise
    // constructed slots are extended to four margins past the frame top, capped at m_stackEnd, so
    // nearby deeper calls skip this branch.
    if (top + kStackMargin > m_stackReady) [[unlikely]] {
        if (top + kStackMargin >= m_stackEnd)
            stackOverflow();
        growStack(std::min(top + 4 * kStackMargin, m_stackEnd));
    }
    // The frame count has its own limit, kMaxFrames, separate from the value stack.
    if (m_frames.full()) [[unlikely]]
        stackOverflow();
    const SlotInit* init = m_slotInit.data() + rt.initFirst;
    // Only slots listed in init are set. Parameters already in place from base on are left alone.
    for (const SlotInit* end = init + rt.initCount; init < end; ++init) {
        if (init->type < 0)
            base[init->slot].setTagged(init->tag, init->raw);
        else
            base[init->slot] = m_defaults[static_cast<std::size_t>(init->type)];
    }
    // The caller's m_top is saved so leaveFrame can restore it.
    m_frames.push(Frame{&rt, base, ret, m_top});
    // m_top only moves up here: a callee frame that ends below the current top leaves it where it
    // is.
    if (top > m_top)
        m_top = top;
    return rt.entry;
}

const Instr* Interpreter::enter(std::uint32_t routine, Value* base, const Instr* ret)
{
    return enterFrame(routine, base, ret);
}

// Pops the running frame: its result goes to the frame's first slot, everything else it holds is
// released. Slots with plain values keep them; nothing reads a slot before writing it.
[[gnu::always_inline]] inline void Interpreter::leaveFrame()
{
    // Slot 0 of the frame base is where the caller reads the result (R + in->a in the caller).
    // Example: with resultSlot 3, slots 0 and 3 are swapped, and slots 1 to frameSize-1 are
    // cleared, including the old slot-0 value now in slot 3.
    Frame& f = m_frames.back();
    Value* v = f.base;
    const RoutineRt& rt = *f.rt;
    if (rt.resultSlot >= 0) {
        if (rt.resultSlot != 0)
            v[0].swap(v[rt.resultSlot]);
        ++v;
    }
    // Only managed values are released. Plain numbers stay as they are, since every slot is
    // written before it is read.
    for (Value* end = f.base + rt.frameSize; v < end; ++v)
        if (v->isManaged())
            v->clear();
    m_top = f.savedTop;
    m_frames.pop();
}

// --- the dispatch loop ---------------------------------------------------------------------------
//
// With GCC every handler ends in its own jump to the next one (threaded dispatch through a table of
// label addresses), which the processor predicts far better than one shared jump; elsewhere the
// handlers end in the switch's break. Clang refuses the indirect jumps into the scopes of handlers
// that hold objects with destructors, so its builds (the fuzz targets) take the switch. A handler may
// always leave through `break` as well. The loop keeps no exception handler of its own, so its state
// stays in registers; it records where it is in m_at before each instruction, and execute() catches
// what an instruction throws.
#if defined(__GNUC__) && !defined(__clang__)
#define LMB_VM_THREADED 1
// Each handler gets both a switch case and a label, so the table jump and the switch reach the
// same code.
#define VM_CASE(name)                                                                                        \
    case OP_##name:                                                                                          \
        L_##name:
// m_at is set to one past the instruction being run, which is why execute attaches positions at
// m_at - 1. The opcode is range-checked before it indexes the label table.
#define VM_NEXT                                                                                              \
    do {                                                                                                     \
        in = pc++;                                                                                           \
        m_at = pc;                                                                                           \
        if (in->op >= OP_COUNT)                                                                              \
            goto L_INVALID;                                                                                  \
        goto* kLabels[in->op];                                                                               \
    } while (0)
#else
#define LMB_VM_THREADED 0
#define VM_CASE(name) case OP_##name:
#define VM_NEXT break
#endif

// Runs from the top frame until the frame count falls back to baseDepth. The handler and exception
// stack sizes are recorded on entry, so a nested execute only unwinds and trims what it added
// itself.
void Interpreter::execute(std::size_t baseDepth)
{
    const Instr* pc = m_frames.back().rt->entry;
    Value* R = m_frames.back().base;
    const std::size_t handlerMark = m_handlers.size();
    const std::size_t excMark = m_exceptions.size();
    // Pops every frame above baseDepth, releasing their slots, and drops handlers and caught
    // exceptions beyond this call's marks.
    auto unwind = [&] {
        while (m_frames.size() > baseDepth)
            leaveFrame();
        m_handlers.resize(std::min(m_handlers.size(), handlerMark));
        while (m_exceptions.size() > excMark)
            m_exceptions.pop_back();
    };
    // When dispatchException accepts an error, the loop is entered again with the pc and R it
    // left. When it refuses, the state is unwound and the error propagates.
    for (;;) {
        try {
            loop(pc, R, baseDepth, handlerMark, excMark);
            return;
        } catch (RuntimeError& e) {
            // m_at - 1 is the instruction that threw, so the error carries its position.
            attachPosition(e, m_at - 1);
            if (!dispatchException(e, baseDepth, pc, R)) {
                unwind();
                throw;
            }
        } catch (const Halt&) {
            unwind();
            throw;
        } catch (const std::bad_alloc&) {
            RuntimeError e("Out of memory");
            attachPosition(e, m_at - 1);
            if (!dispatchException(e, baseDepth, pc, R)) {
                unwind();
                throw e;
            }
        } catch (const std::exception& ex) {
            RuntimeError e(ex.what());
            attachPosition(e, m_at - 1);
            if (!dispatchException(e, baseDepth, pc, R)) {
                unwind();
                throw e;
            }
        }
    }
}

// clang-format off
void Interpreter::loop(const Instr* pc, Value* R, std::size_t baseDepth, std::size_t handlerMark,
                       std::size_t excMark)
{
    // Jump targets are absolute indexes from code. K holds the program's constant pool.
    const Instr* const code = m_code;
    const Value* const K = m_program->constants.data();
#if LMB_VM_THREADED
    // Built from the same opcode list as the OP_ values, so entry i is the handler of opcode i.
    static const void* const kLabels[] = {
#define PASCAL_OP_LABEL(name, a, b, c, d) &&L_##name,
        PASCAL_OPCODES(PASCAL_OP_LABEL)
#undef PASCAL_OP_LABEL
    };
#endif
    const Instr* in;
    for (;;) {
        in = pc++;
        m_at = pc;
        // In threaded builds the switch dispatches only the first instruction and any instruction
        // after a handler leaves through break. From then on, VM_NEXT jumps straight from handler
        // to handler.
        switch (in->op) {
        VM_CASE(NOP)
            VM_NEXT;
        VM_CASE(MOV)
            R[in->a] = R[in->b];
            VM_NEXT;
        VM_CASE(LOADK)
            R[in->a] = K[in->d];
            VM_NEXT;
        VM_CASE(LOADI)
            R[in->a].setInt(in->d);
            VM_NEXT;
        VM_CASE(LOADG)
            R[in->a] = m_globals[static_cast<std::size_t>(in->d)];
            VM_NEXT;
        VM_CASE(STOREG)
            m_globals[static_cast<std::size_t>(in->d)] = R[in->a];
            VM_NEXT;
        // Copies the default value of type in->d, sharing its block if it has one.
        VM_CASE(LOADDEF)
            R[in->a] = m_defaults[static_cast<std::size_t>(in->d)];
            VM_NEXT;
        VM_CASE(CLRSLOT)
            R[in->a].clear();
            VM_NEXT;
        VM_CASE(REFL) {
            // The reference is built in a temporary before it is stored, even when in->a equals
            // in->b.
            Value r = Value::reference(&R[in->b]);
            R[in->a] = r;
            VM_NEXT;
        }
        VM_CASE(REFG)
            R[in->a] = Value::reference(&m_globals[static_cast<std::size_t>(in->d)]);
            VM_NEXT;
        VM_CASE(DEREF)
            R[in->a] = *deref(R[in->b]);
            VM_NEXT;
        VM_CASE(STOREREF)
            *deref(R[in->a]) = R[in->b];
            VM_NEXT;
        VM_CASE(REFFLD) {
            Value* target = place(R[in->b]);
            recordOf(*target);
            // uniqueRec is applied before the reference is handed out, so writes through it reach
            // only this holder's record. FLDREF below takes the reference without that step.
            RecRep* rec = rep::uniqueRec(*target);
            R[in->a] = Value::reference(&field(rec, in->d));
            VM_NEXT;
        }
        VM_CASE(FLDREF)
            R[in->a] = Value::reference(&field(recordOf(*place(R[in->b])), in->d));
            VM_NEXT;
        // Subtracting in->d turns the script index into a zero-based position. Example: with d =
        // 1, index 3 reaches element 2. Only REFIDXS passes a non-null array through uniqueArr
        // first.
        VM_CASE(REFIDXS)
        VM_CASE(REFIDXD) {
            Value* target = place(R[in->b]);
            ArrRep* a = arrayOf(*target);
            if (a && in->op == OP_REFIDXS)
                a = rep::uniqueArr(*target);
            R[in->a] = Value::reference(&element(a, R[in->c].rawInt() - in->d));
            VM_NEXT;
        }
        VM_CASE(GETFLD)
            R[in->a] = field(recordOf(*place(R[in->b])), in->d);
            VM_NEXT;
        VM_CASE(GETIDX)
            R[in->a] = element(arrayOf(*place(R[in->b])), R[in->c].rawInt() - in->d);
            VM_NEXT;
        VM_CASE(GETCHR) {
            std::string_view s = sv(*place(R[in->b]));
            std::int64_t i = R[in->c].rawInt();
            // String indexes are 1-based: 1 through the length are valid.
            if (i < 1 || i > static_cast<std::int64_t>(s.size()))
                fail("Index out of range");
            // The byte is read as unsigned, so character codes run 0 to 255.
            R[in->a].setInt(static_cast<unsigned char>(s[static_cast<std::size_t>(i - 1)]));
            VM_NEXT;
        }
        VM_CASE(SETFLD) {
            Value& target = *place(R[in->a]);
            recordOf(target);
            field(rep::uniqueRec(target), in->d) = R[in->b];
            VM_NEXT;
        }
        VM_CASE(SETIDXS)
        VM_CASE(SETIDXD) {
            // the value is in a slot of the frame, never inside the array it goes to
            Value& target = *place(R[in->a]);
            ArrRep* a = arrayOf(target);
            if (a && in->op == OP_SETIDXS)
                a = rep::uniqueArr(target);
            element(a, R[in->b].rawInt() - in->d) = R[in->c];
            VM_NEXT;
        }
        VM_CASE(SETCHR)
        VM_CASE(SETCHRREF) {
            // SETCHR writes the string in the slot itself. SETCHRREF writes the string its slot
            // refers to.
            Value& target = in->op == OP_SETCHR ? R[in->a] : *deref(R[in->a]);
            std::size_t len = sv(target).size();
            std::int64_t i = R[in->b].rawInt();
            if (i < 1 || i > static_cast<std::int64_t>(len))
                fail("Index out of range");
            // Gives the target a block of its own before the byte is written, so other holders of
            // the old block keep their text.
            StrRep* s = rep::uniqueStr(target, len);
            s->data()[i - 1] = static_cast<char>(R[in->c].rawInt());
            VM_NEXT;
        }
        VM_CASE(I2F)
            R[in->a].setFloat(static_cast<double>(R[in->b].rawInt()));
            VM_NEXT;
        VM_CASE(NARROW)
            if (in->d == 255)
                R[in->a].setBool(R[in->b].rawInt() != 0);
            else
                R[in->a].setTagged(R[in->b].tag() == Tag::Bool ? Tag::Int : R[in->b].tag(),
                                   wrap(R[in->b].rawInt(), in->d));
            VM_NEXT;
        VM_CASE(TOSINGLE)
            R[in->a].setFloat(static_cast<float>(R[in->b].rawFloat()));
            VM_NEXT;
        VM_CASE(CHR2S) {
            char c = static_cast<char>(R[in->b].rawInt());
            setString(R[in->a], rep::makeStr(std::string_view(&c, 1)));
            VM_NEXT;
        }
        VM_CASE(FROMVAR) {
            // fromVariant works on a copy, so R[in->b] is unchanged when it differs from the
            // destination.
            Value v = R[in->b];
            fromVariant(v, m_program->types[static_cast<std::size_t>(in->d)]);
            R[in->a] = std::move(v);
            VM_NEXT;
        }
// Operands are taken as unsigned 64-bit copies, so overflow wraps instead of being undefined. The
// 32-bit and unsigned forms pass the result through i32 or u32.
#define INT_OP(NAME, EXPR)                                                                                   \
    VM_CASE(NAME) {                                                                                          \
        std::uint64_t x = static_cast<std::uint64_t>(R[in->b].rawInt());                                     \
        std::uint64_t y = static_cast<std::uint64_t>(R[in->c].rawInt());                                     \
        (void)x;                                                                                             \
        (void)y;                                                                                             \
        R[in->a].setInt(EXPR);                                                                               \
        VM_NEXT;                                                                                             \
    }
            INT_OP(ADD32, i32(x + y))
            INT_OP(SUB32, i32(x - y))
            INT_OP(MUL32, i32(x * y))
            INT_OP(ADDU32, u32(x + y))
            INT_OP(SUBU32, u32(x - y))
            INT_OP(MULU32, u32(x * y))
            INT_OP(ADD64, static_cast<std::int64_t>(x + y))
            INT_OP(SUB64, static_cast<std::int64_t>(x - y))
            INT_OP(MUL64, static_cast<std::int64_t>(x * y))
            INT_OP(ANDI, static_cast<std::int64_t>(x & y))
            INT_OP(ORI, static_cast<std::int64_t>(x | y))
            INT_OP(XORI, static_cast<std::int64_t>(x ^ y))
            INT_OP(SHL32, i32(x << (y & 31)))
            INT_OP(SHLU32, u32(x << (y & 31)))
            INT_OP(SHR32, static_cast<std::int64_t>(static_cast<std::uint32_t>(x) >> (y & 31)))
            INT_OP(SHL64, static_cast<std::int64_t>(x << (y & 63)))
            INT_OP(SHR64, static_cast<std::int64_t>(x >> (y & 63)))
#undef INT_OP
        VM_CASE(DIV32)
        VM_CASE(DIV64)
        VM_CASE(MOD64) {
            std::int64_t x = R[in->b].rawInt(), y = R[in->c].rawInt();
            if (y == 0)
                fail("Division by zero");
            std::int64_t r;
            // A divisor of -1 is handled apart because the smallest int64 divided by -1 overflows.
            // The quotient is negated through unsigned arithmetic, and the remainder is always 0.
            if (y == -1)
                r = in->op == OP_MOD64 ? 0
                                       : static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(x));
            else
                r = in->op == OP_MOD64 ? x % y : x / y;
            // Only DIV32 narrows its quotient. DIV64 and MOD64 store r as it is.
            R[in->a].setInt(in->op == OP_DIV32 ? i32(static_cast<std::uint64_t>(r)) : r);
            VM_NEXT;
        }
        VM_CASE(ADD32K)
            R[in->a].setInt(i32(static_cast<std::uint64_t>(R[in->b].rawInt()) +
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(in->d))));
            VM_NEXT;
        VM_CASE(SUB32K)
            R[in->a].setInt(i32(static_cast<std::uint64_t>(R[in->b].rawInt()) -
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(in->d))));
            VM_NEXT;
        VM_CASE(MUL32K)
            R[in->a].setInt(i32(static_cast<std::uint64_t>(R[in->b].rawInt()) *
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(in->d))));
            VM_NEXT;
        VM_CASE(ADD64K) {
            Value& dst = R[in->a];
            std::int64_t v = static_cast<std::int64_t>(
                static_cast<std::uint64_t>(R[in->b].rawInt()) +
                static_cast<std::uint64_t>(static_cast<std::int64_t>(in->d)));
            // A Bool or Int operand keeps its tag in the result. Any other tag becomes Int.
            Tag t = R[in->b].tag();
            dst.setTagged(t == Tag::Bool || t == Tag::Int ? t : Tag::Int, v);
            VM_NEXT;
        }
        VM_CASE(MOD32K) {
            std::int64_t y = in->d;
            if (y == 0)
                fail("Division by zero");
            // A divisor of -1 gives 0 directly, which avoids the overflow of the smallest value
            // modulo -1.
            R[in->a].setInt(y == -1 ? 0 : R[in->b].rawInt() % y);
            VM_NEXT;
        }
        VM_CASE(NEG32)
            R[in->a].setInt(i32(0 - static_cast<std::uint64_t>(R[in->b].rawInt())));
            VM_NEXT;
        VM_CASE(NEG64)
            R[in->a].setInt(
                static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(R[in->b].rawInt())));
            VM_NEXT;
        VM_CASE(NOTI)
            R[in->a].setInt(~R[in->b].rawInt());
            VM_NEXT;
        VM_CASE(NOTU32)
            R[in->a].setInt(u32(~static_cast<std::uint64_t>(R[in->b].rawInt())));
            VM_NEXT;
        VM_CASE(ABS32) {
            std::int64_t v = R[in->b].rawInt();
            // Negation goes through unsigned arithmetic, so the most negative input does not
            // overflow before i32 narrows it.
            R[in->a].setInt(
                i32(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v)));
            VM_NEXT;
        }
        VM_CASE(ABS64) {
            std::int64_t v = R[in->b].rawInt();
            R[in->a].setInt(static_cast<std::int64_t>(v < 0 ? 0 - static_cast<std::uint64_t>(v)
                                                            : static_cast<std::uint64_t>(v)));
            VM_NEXT;
        }
        VM_CASE(EQ)
            R[in->a].setBool(R[in->b].rawInt() == R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(NE)
            R[in->a].setBool(R[in->b].rawInt() != R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(LT)
            R[in->a].setBool(R[in->b].rawInt() < R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(LE)
            R[in->a].setBool(R[in->b].rawInt() <= R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(GT)
            R[in->a].setBool(R[in->b].rawInt() > R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(GE)
            R[in->a].setBool(R[in->b].rawInt() >= R[in->c].rawInt());
            VM_NEXT;
        VM_CASE(BAND)
            R[in->a].setBool(R[in->b].rawInt() != 0 && R[in->c].rawInt() != 0);
            VM_NEXT;
        VM_CASE(BOR)
            R[in->a].setBool(R[in->b].rawInt() != 0 || R[in->c].rawInt() != 0);
            VM_NEXT;
        VM_CASE(BXOR)
            R[in->a].setBool((R[in->b].rawInt() != 0) != (R[in->c].rawInt() != 0));
            VM_NEXT;
        VM_CASE(BNOT)
            R[in->a].setBool(R[in->b].rawInt() == 0);
            VM_NEXT;
        VM_CASE(ADDF)
            R[in->a].setFloat(R[in->b].rawFloat() + R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(SUBF)
            R[in->a].setFloat(R[in->b].rawFloat() - R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(MULF)
            R[in->a].setFloat(R[in->b].rawFloat() * R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(DIVF) {
            double y = R[in->c].rawFloat();
            // A zero divisor raises "Division by zero" instead of producing an infinity.
            if (y == 0)
                fail("Division by zero");
            R[in->a].setFloat(R[in->b].rawFloat() / y);
            VM_NEXT;
        }
        VM_CASE(NEGF)
            R[in->a].setFloat(-R[in->b].rawFloat());
            VM_NEXT;
        VM_CASE(ABSF)
            R[in->a].setFloat(std::fabs(R[in->b].rawFloat()));
            VM_NEXT;
        VM_CASE(EQF)
            R[in->a].setBool(R[in->b].rawFloat() == R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(NEF)
            R[in->a].setBool(R[in->b].rawFloat() != R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(LTF)
            R[in->a].setBool(R[in->b].rawFloat() < R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(LEF)
            R[in->a].setBool(R[in->b].rawFloat() <= R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(GTF)
            R[in->a].setBool(R[in->b].rawFloat() > R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(GEF)
            R[in->a].setBool(R[in->b].rawFloat() >= R[in->c].rawFloat());
            VM_NEXT;
        VM_CASE(CONCAT) {
            std::string_view x = sv(R[in->b]), y = sv(R[in->c]);
            // Lengths are checked against kMaxStringLength before allocating. An empty result is
            // stored as a null block. Both views are read before R[in->a] is written, so the
            // destination may be an operand.
            if (x.size() + y.size() > kMaxStringLength)
                fail("Out of memory");
            StrRep* s = nullptr;
            if (x.size() + y.size()) {
                s = rep::newStr(x.size() + y.size(), x.size() + y.size());
                if (!x.empty())
                    std::memcpy(s->data(), x.data(), x.size());
                if (!y.empty())
                    std::memcpy(s->data() + x.size(), y.data(), y.size());
            }
            setString(R[in->a], s);
            VM_NEXT;
        }
        VM_CASE(APPEND)
            appendTo(R[in->a], R[in->b]);
            VM_NEXT;
        VM_CASE(APPENDREF)
            appendTo(*deref(R[in->a]), R[in->b]);
            VM_NEXT;
#define STR_CMP(NAME, COND)                                                                                  \
    VM_CASE(NAME) {                                                                                          \
        int c = compareBytes(sv(R[in->b]), sv(R[in->c]));                                                    \
        R[in->a].setBool(COND);                                                                              \
        VM_NEXT;                                                                                             \
    }
            STR_CMP(EQS, c == 0)
            STR_CMP(NES, c != 0)
            STR_CMP(LTS, c < 0)
            STR_CMP(LES, c <= 0)
            STR_CMP(GTS, c > 0)
            STR_CMP(GES, c >= 0)
#undef STR_CMP
        VM_CASE(LENS)
            R[in->a].setInt(static_cast<std::int64_t>(sv(*place(R[in->b])).size()));
            VM_NEXT;
        VM_CASE(LENA) {
            // A nil dynamic array has length 0.
            ArrRep* a = arrayOf(*place(R[in->b]));
            R[in->a].setInt(a ? a->len : 0);
            VM_NEXT;
        }
        VM_CASE(SUNION)
        VM_CASE(SDIFF)
        VM_CASE(SINTER) {
            // A set is 256 bits held in four 64-bit words. SDIFF keeps the bits of x that are not
            // in y.
            std::uint64_t x[4], y[4], r[4];
            bitsOf(R[in->b], x);
            bitsOf(R[in->c], y);
            for (int i = 0; i < 4; ++i)
                r[i] = in->op == OP_SUNION  ? (x[i] | y[i])
                       : in->op == OP_SDIFF ? (x[i] & ~y[i])
                                            : (x[i] & y[i]);
            setBits(R[in->a], r);
            VM_NEXT;
        }
        VM_CASE(SEQ)
        VM_CASE(SNE)
        VM_CASE(SLE)
        VM_CASE(SGE) {
            std::uint64_t x[4], y[4];
            bitsOf(R[in->b], x);
            bitsOf(R[in->c], y);
            bool eq = true, le = true, ge = true;
            for (int i = 0; i < 4; ++i) {
                eq = eq && x[i] == y[i];
                // le means no bit of x lies outside y, and ge is the reverse. Example: with x =
                // [1,2] and y = [1,2,3], le is true and ge is false.
                le = le && (x[i] & ~y[i]) == 0;
                ge = ge && (y[i] & ~x[i]) == 0;
            }
            R[in->a].setBool(in->op == OP_SEQ   ? eq
                             : in->op == OP_SNE ? !eq
                             : in->op == OP_SLE ? le
                                                : ge);
            VM_NEXT;
        }
        VM_CASE(SIN) {
            std::int64_t e = R[in->b].rawInt();
            SetRep* s = setOf(R[in->c]);
            // Elements outside 0 to 255, and a null set, test false. Example: element 70 is word
            // 1, bit 6.
            R[in->a].setBool(s && e >= 0 && e <= 255 && ((s->bits[e >> 6] >> (e & 63)) & 1));
            VM_NEXT;
        }
        VM_CASE(SNEW)
            R[in->a].adoptSet(rep::newSet());
            VM_NEXT;
        VM_CASE(SADD)
        VM_CASE(SADDR) {
            Value& dst = R[in->a];
            std::int64_t lo = R[in->b].rawInt();
            std::int64_t hi = in->op == OP_SADDR ? R[in->c].rawInt() : lo;
            SetRep* s = setOf(dst);
            // Without a private set, a copy with the same bits is made first, so the write cannot
            // reach another holder of the set.
            if (!s || s->refs != 1) {
                std::uint64_t bits[4];
                bitsOf(dst, bits);
                setBits(dst, bits);
                s = dst.rawSet();
            }
            // The range is clamped to 0 to 255. When lo ends up above hi, nothing is added.
            // Example: SADDR with -5 and 3 adds 0 through 3.
            if (lo < 0)
                lo = 0;
            if (hi > 255)
                hi = 255;
            for (std::int64_t k = lo; k <= hi; ++k)
                s->bits[k >> 6] |= std::uint64_t(1) << (k & 63);
            VM_NEXT;
        }
        VM_CASE(VBIN)
            if (!variantNumbers(in->d, R[in->b], R[in->c], R[in->a]))
                variantSlow(in->d, R[in->b], R[in->c], R[in->a]);
            VM_NEXT;
        VM_CASE(VBINK)
            if (!variantNumbers(in->c, R[in->b], K[in->d], R[in->a]))
                variantSlow(in->c, R[in->b], K[in->d], R[in->a]);
            VM_NEXT;
// The same fast and slow pair, with the operation fixed at build time. The K forms take the right
// operand from the constant pool.
#define VARIANT_OP(NAME, OP)                                                                                 \
    VM_CASE(NAME)                                                                                            \
        if (!variantNumbersOp<BinOp::OP>(R[in->b], R[in->c], R[in->a]))                                      \
            variantSlow(static_cast<int>(BinOp::OP), R[in->b], R[in->c], R[in->a]);                          \
        VM_NEXT;                                                                                             \
    VM_CASE(NAME##K)                                                                                         \
        if (!variantNumbersOp<BinOp::OP>(R[in->b], K[in->d], R[in->a]))                                      \
            variantSlow(static_cast<int>(BinOp::OP), R[in->b], K[in->d], R[in->a]);                          \
        VM_NEXT;
        VARIANT_OP(VADD, Add)
        VARIANT_OP(VSUB, Sub)
        VARIANT_OP(VMUL, Mul)
        VARIANT_OP(VMOD, Mod)
#undef VARIANT_OP
        VM_CASE(VNEG)
        VM_CASE(VNOT) {
            Value r = variantUnary(in->op == OP_VNEG, R[in->b]);
            R[in->a] = std::move(r);
            VM_NEXT;
        }
        VM_CASE(ISCLS)
        VM_CASE(ASCLS) {
            const Value& v = R[in->b];
            HostObject* o = v.asObject();
            if (in->op == OP_ISCLS) {
                // A nil object is not of any class.
                R[in->a].setBool(o && isA(o, in->d));
            } else {
                // A nil object passes the cast unchanged. The copy lets the destination be the
                // source slot.
                if (o && !isA(o, in->d))
                    fail("Invalid type cast");
                Value copy = v;
                R[in->a] = std::move(copy);
            }
            VM_NEXT;
        }
        VM_CASE(ASSIGNED) {
            const Value& v = R[in->b];
            // Procedure values are tested with isNilProc, and other values by a nonzero payload.
            bool r = v.tag() == Tag::Proc ? !v.isNilProc() : v.rawInt() != 0;
            // A freed object still counts as assigned.
            if (v.tag() == Tag::Object && v.asObject() && v.asObject()->freed())
                r = true;
            R[in->a].setBool(r);
            VM_NEXT;
        }
        VM_CASE(JMP)
            if (in->d <= in - code && --m_budget == 0)
                fail("Execution limit exceeded");
            pc = code + in->d;
            VM_NEXT;
        VM_CASE(JT)
            if (R[in->a].rawInt() != 0)
                pc = code + in->d;
            VM_NEXT;
        VM_CASE(JF)
            if (R[in->a].rawInt() == 0) {
                if (in->d <= in - code && --m_budget == 0)
                    fail("Execution limit exceeded");
                pc = code + in->d;
            }
            VM_NEXT;
#define JCMP(NAME, OP)                                                                                       \
    VM_CASE(NAME)                                                                                            \
        if (R[in->a].rawInt() OP R[in->b].rawInt()) {                                                        \
            if (in->d <= in - code && --m_budget == 0)                                                       \
                fail("Execution limit exceeded");                                                            \
            pc = code + in->d;                                                                               \
        }                                                                                                    \
        VM_NEXT;                                                                                             \
    VM_CASE(NAME##K)                                                                                         \
        if (R[in->a].rawInt() OP static_cast<std::int16_t>(in->b)) {                                         \
            if (in->d <= in - code && --m_budget == 0)                                                       \
                fail("Execution limit exceeded");                                                            \
            pc = code + in->d;                                                                               \
        }                                                                                                    \
VM_NEXT;
            JCMP(JEQ, ==)
            JCMP(JNE, !=)
            JCMP(JLT, <)
            JCMP(JLE, <=)
            JCMP(JGT, >)
            JCMP(JGE, >=)
#undef JCMP
        VM_CASE(JEQSK)
            if (sv(*place(R[in->a])) == sv(K[in->b]))
                pc = code + in->d;
            VM_NEXT;
        VM_CASE(SWITCH) {
            // the verifier made sure the in->b + 1 jumps that follow are there
            std::uint64_t i = static_cast<std::uint64_t>(R[in->a].rawInt()) -
                              static_cast<std::uint64_t>(static_cast<std::int64_t>(in->d));
            // pc already points past SWITCH, so it lands on one of the jumps that follow, which
            // runs next.
            pc += i < in->b ? i : in->b;
            VM_NEXT;
        }
        VM_CASE(FORPREP)
            if (R[in->a].rawInt() > R[in->b].rawInt())
                pc = code + in->d;
            VM_NEXT;
        VM_CASE(FORPREPD)
            if (R[in->a].rawInt() < R[in->b].rawInt())
                pc = code + in->d;
            VM_NEXT;
        VM_CASE(FORLOOP) {
            Value& c = R[in->a];
            // The counter moves only while it has not reached the limit, so it never steps past
            // it. Each repeat costs one unit of budget.
            if (c.rawInt() < R[in->b].rawInt()) {
                if (--m_budget == 0)
                    fail("Execution limit exceeded");
                ++c.rawInt();
                pc = code + in->d;
            }
            VM_NEXT;
        }
        VM_CASE(FORLOOPD) {
            Value& c = R[in->a];
            if (c.rawInt() > R[in->b].rawInt()) {
                if (--m_budget == 0)
                    fail("Execution limit exceeded");
                --c.rawInt();
                pc = code + in->d;
            }
            VM_NEXT;
        }
        VM_CASE(CALL) {
            if (--m_budget == 0)
                fail("Execution limit exceeded");
            // The arguments already sit at R + in->a, which becomes the callee's base. pc, the
            // next instruction, is saved as the return address.
            R += in->a;
            pc = enterFrame(static_cast<std::uint32_t>(in->d), R, pc);
            VM_NEXT;
        }
        VM_CASE(CALLP) {
            const Value& p = R[in->c];
            // Only a script routine can be called here. Its index and parameter count must match
            // the call, since in->b is the number of arguments placed.
            if (p.procKind() != ProcKind::Script)
                fail("Nil procedure called");
            if (p.procIndex() >= m_routines.size() || m_routines[p.procIndex()].paramCount != in->b)
                fail("Invalid procedure value");
            if (--m_budget == 0)
                fail("Execution limit exceeded");
            R += in->a;
            pc = enterFrame(p.procIndex(), R, pc);
            VM_NEXT;
        }
        VM_CASE(CALLH)
        VM_CASE(CALLN)
            callHost(static_cast<std::uint32_t>(in->d), R + in->a, in->b, nullptr, {});
            VM_NEXT;
        VM_CASE(CALLM) {
            Value* self = R + in->a;
            HostObject* o = self->asObject();
            if (!o) {
                // Free on nil does nothing, as in Delphi: a finally block may free an
                // object whose creation failed
                if (isFreeMethod(static_cast<std::uint32_t>(in->d)))
                    break;
                fail("Nil object reference");
            }
            if (o->freed())
                fail("Object already freed");
            // The object is in the slot at R + in->a and its arguments follow it.
            callHost(static_cast<std::uint32_t>(in->d), self + 1, in->b, self, {});
            VM_NEXT;
        }
        VM_CASE(CTOR)
            callHost(static_cast<std::uint32_t>(in->d), R + in->a, in->b, nullptr,
                     m_program->classes[in->c].name);
            VM_NEXT;
        VM_CASE(CALLX)
            callExternal(static_cast<std::uint32_t>(in->d), R + in->a, in->b);
            VM_NEXT;
        VM_CASE(PGET) {
            Value* self = R + in->b;
            HostObject* o = self->asObject();
            if (!o)
                fail("Nil object reference");
            if (o->freed())
                fail("Object already freed");
            callHost(static_cast<std::uint32_t>(in->d), self + 1, in->c, self, {});
            // The code takes the getter's result from the object's slot and moves it to in->a when
            // that is a different slot.
            if (in->a != in->b) {
                Value v = std::move(*self);
                R[in->a] = std::move(v);
            }
            VM_NEXT;
        }
        VM_CASE(PSET) {
            Value* self = R + in->a;
            HostObject* o = self->asObject();
            if (!o)
                fail("Nil object reference");
            if (o->freed())
                fail("Object already freed");
            // in->b counts the object's slot as well, so one less is passed as the argument count.
            callHost(static_cast<std::uint32_t>(in->d), self + 1, in->b - 1, self, {});
            VM_NEXT;
        }
        VM_CASE(RET) {
            // The return address is read before leaveFrame pops the frame that holds it.
            const Instr* ret = m_frames.back().ret;
            leaveFrame();
            // When the frame count is back at baseDepth, execute's own routine has returned, and
            // handlers left over from this call are dropped.
            if (m_frames.size() <= baseDepth) {
                m_handlers.resize(std::min(m_handlers.size(), handlerMark));
                return;
            }
            pc = ret;
            // The result is now at the callee's base, which is the caller's R[in->a] of the CALL.
            R = m_frames.back().base;
            VM_NEXT;
        }
        VM_CASE(TRY)
            m_handlers.push_back(Handler{m_frames.size() - 1, code + in->d, m_exceptions.size()});
            VM_NEXT;
        VM_CASE(POPTRY)
            if (m_handlers.size() > handlerMark)
                m_handlers.pop_back();
            VM_NEXT;
        VM_CASE(ENDEXC)
            if (m_exceptions.size() > excMark)
                m_exceptions.pop_back();
            VM_NEXT;
        VM_CASE(RERAISE) {
            if (m_exceptions.size() <= excMark)
                fail("Re-raise outside an exception handler");
            // The exception is copied before it is popped, then thrown. execute catches it and
            // sends it to the next handler out.
            RuntimeError e = m_exceptions.back();
            m_exceptions.pop_back();
            throw e;
        }
        VM_CASE(MKARR) {
            // Builds an array of in->c elements copied from the consecutive slots that start at
            // in->b.
            ArrRep* a = rep::newArr(in->c);
            Value v;
            v.adoptArr(a);
            for (int i = 0; i < in->c; ++i)
                a->elems()[i] = R[in->b + i];
            R[in->a] = std::move(v);
            VM_NEXT;
        }
        VM_CASE(SETLENS) {
            Value* target = deref(R[in->a]);
            std::int64_t n = R[in->b].rawInt();
            // A negative length is clamped to 0. A length of 0 stores a null block and leaves
            // through break.
            if (n < 0)
                n = 0;
            if (static_cast<std::uint64_t>(n) > kMaxStringLength)
                fail("Out of memory");
            std::size_t old = sv(*target).size();
            if (n == 0) {
                target->adoptStr(nullptr);
                break;
            }
            StrRep* s = rep::uniqueStr(*target, static_cast<std::size_t>(n));
            // Grown bytes are zero-filled and a terminator is written. Example: growing from 3 to
            // 5 zeroes bytes 3 and 4 and sets data()[5] to 0.
            if (static_cast<std::size_t>(n) > old)
                std::memset(s->data() + old, 0, static_cast<std::size_t>(n) - old);
            s->len = static_cast<std::uint32_t>(n);
            s->data()[n] = '\0';
            VM_NEXT;
        }
        VM_CASE(SETLENA) {
            Value* target = deref(R[in->a]);
            std::int64_t n = R[in->b].rawInt();
            if (n < 0)
                n = 0;
            if (static_cast<std::uint64_t>(n) > kMaxArrayLength)
                fail("Out of memory");
            ArrRep* old = arrayOf(*target);
            if (n == 0) {
                target->adoptArr(nullptr);
                break;
            }
            // A new array is always built. It keeps min(old length, n) elements, and the rest get
            // the default of type in->d. Example: old length 2 and n = 4 copies 2 elements and
            // fills 2. The old array is released when target is replaced.
            ArrRep* a = rep::newArr(static_cast<std::size_t>(n));
            Value v;
            v.adoptArr(a);
            std::size_t keep = old ? std::min<std::size_t>(old->len, static_cast<std::size_t>(n)) : 0;
            for (std::size_t i = 0; i < keep; ++i)
                a->elems()[i] = old->elems()[i];
            const Value& def = m_defaults[static_cast<std::size_t>(in->d)];
            for (std::size_t i = keep; i < static_cast<std::size_t>(n); ++i)
                a->elems()[i] = def;
            *target = std::move(v);
            VM_NEXT;
        }
        VM_CASE(RANDF)
            R[in->a].setFloat(std::uniform_real_distribution<double>(0.0, 1.0)(m_random));
            VM_NEXT;
        VM_CASE(RANDI) {
            std::int64_t n = R[in->b].rawInt();
            // n <= 0 gives 0. Otherwise the result is uniform in 0 through n-1.
            R[in->a].setInt(n <= 0 ? 0
                                   : std::uniform_int_distribution<std::int64_t>(0, n - 1)(m_random));
            VM_NEXT;
        }
        // Switch builds reach this for an unknown opcode. Threaded builds reach L_INVALID through
        // the range check in VM_NEXT.
        default:
#if LMB_VM_THREADED
        L_INVALID:
#endif
            fail("Invalid instruction");
        }
    }
}
// clang-format on

} // namespace pascal
