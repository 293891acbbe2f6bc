// The verifier: the checks a compiled program must pass before it may run, so that a damaged or
// hostile compiled output is refused instead of run.
#include "pascal/program.h"
#include "platform/errors.h"

namespace pascal {

void verifyProgram(const Program& p)
{
    // The first failed check throws, with a short note on what failed.
    auto bad = [](const std::string& what) { throw platform::Error("Invalid compiled program: " + what); };
    // Negative values fail: -1 with n = 3 is out of range, so callers that allow -1 as "none" test
    // for it first.
    auto inRange = [](std::int64_t v, std::size_t n) { return v >= 0 && static_cast<std::uint64_t>(v) < n; };
    const std::size_t nt = p.types.size();
    for (std::size_t i = 0; i < nt; ++i) {
        const RtType& t = p.types[i];
        // element and field types come first, so defaults can be built in order
        if ((t.kind == RtKind::Array || t.kind == RtKind::DynArray) &&
            !(t.elem >= 0 && static_cast<std::size_t>(t.elem) < i))
            bad("type order");
        // At most 1 << 22 = 4,194,304 elements per fixed array.
        if (t.kind == RtKind::Array && t.length > (1u << 22))
            bad("array size");
        for (auto f : t.fields)
            if (!(f >= 0 && static_cast<std::size_t>(f) < i))
                bad("type order");
        // Integer kinds run from 0 to 6, the same range OP_NARROW accepts besides 255.
        if (t.intKind > 6)
            bad("integer kind");
    }
    // This also refuses a program with no routines.
    if (!inRange(p.mainRoutine, p.routines.size()))
        bad("main routine");
    for (const ClassEntry& c : p.classes)
        if (c.parent != -1 && !inRange(c.parent, p.classes.size()))
            bad("class parent");
    if (p.globalInit.size() != p.globalTypes.size() || p.globalNames.size() != p.globalTypes.size())
        bad("globals");
    for (std::size_t i = 0; i < p.globalTypes.size(); ++i) {
        if (!inRange(p.globalTypes[i], nt))
            bad("global type");
        // -1 means the global has no initial constant.
        if (p.globalInit[i] != -1 && !inRange(p.globalInit[i], p.constants.size()))
            bad("global value");
    }
    for (const ExportedVariable& e : p.exports)
        if (!inRange(e.global, p.globalTypes.size()) || !inRange(e.type, nt))
            bad("exported variable");
    for (const Import& imp : p.imports) {
        // Imports must give exactly argCount modes and argCount argument types.
        if (imp.modes.size() != imp.argCount || imp.argTypes.size() != imp.argCount)
            bad("import");
        for (auto t : imp.argTypes)
            if (!inRange(t, nt))
                bad("import type");
        if (imp.resultType != -1 && !inRange(imp.resultType, nt))
            bad("import type");
    }
    for (const ExternalRoutine& x : p.externals) {
        if (x.modes.size() != x.argTypes.size())
            bad("external");
        for (auto t : x.argTypes)
            if (!inRange(t, nt))
                bad("external type");
        if (x.resultType != -1 && !inRange(x.resultType, nt))
            bad("external type");
    }
    // Program::positionOf relies on this order for its binary search.
    for (std::size_t i = 1; i < p.positions.size(); ++i)
        if (p.positions[i].pc < p.positions[i - 1].pc)
            bad("positions");
    for (const RoutineCode& rc : p.routines) {
        // A nonempty range inside the code, which also makes code[rc.end - 1] below a valid read.
        if (rc.entry >= rc.end || rc.end > p.code.size())
            bad("routine range");
        // Every frame has at least one slot, and the parameters fit in it.
        if (rc.frameSize == 0 || rc.params.size() > rc.frameSize)
            bad("frame");
        if (rc.resultSlot != -1 && !inRange(rc.resultSlot, rc.frameSize))
            bad("result slot");
        if (rc.resultType != -1 && !inRange(rc.resultType, nt))
            bad("result type");
        for (const ParamInfo& pi : rc.params)
            if (!inRange(pi.type, nt) || pi.mode > 3)
                bad("parameter");
        for (auto& [slot, type] : rc.init)
            if (slot >= rc.frameSize || !inRange(type, nt))
                bad("slot type");
        const std::uint16_t last = p.code[rc.end - 1].op;
        if (last != OP_RET && last != OP_JMP)
            bad("routine end");
        for (std::uint32_t pc = rc.entry; pc < rc.end; ++pc) {
            const Instr& in = p.code[pc];
            // Checked before opInfo, which would otherwise give the "?" entry with no operands.
            if (in.op >= OP_COUNT)
                bad("opcode");
            const OpInfo& info = opInfo(in.op);
            // Operands of kind S are frame slots; a, b and c are checked here, and the kind of d
            // in the switch below.
            auto slot = [&](OperandKind k, std::uint16_t v) {
                if (k == OperandKind::S && v >= rc.frameSize)
                    bad("slot");
            };
            slot(info.a, in.a);
            slot(info.b, in.b);
            slot(info.c, in.c);
            if (info.b == OperandKind::K && in.b >= p.constants.size())
                bad(std::string("operand of ") + info.name);
            bool ok = true;
            switch (info.d) {
            case OperandKind::K:
                ok = inRange(in.d, p.constants.size());
                break;
            case OperandKind::J:
                // A jump target must lie inside the same routine.
                ok = in.d >= static_cast<std::int64_t>(rc.entry) && in.d < static_cast<std::int64_t>(rc.end);
                break;
            case OperandKind::R:
                ok = inRange(in.d, p.routines.size());
                break;
            case OperandKind::H:
                ok = inRange(in.d, p.imports.size());
                break;
            case OperandKind::G:
                ok = inRange(in.d, p.globalTypes.size());
                break;
            case OperandKind::T:
                ok = inRange(in.d, nt);
                break;
            case OperandKind::E:
                ok = inRange(in.d, p.externals.size());
                break;
            case OperandKind::C:
                ok = inRange(in.d, p.classes.size());
                break;
            default:
                break;
            }
            if (!ok)
                bad(std::string("operand of ") + info.name);
            // argument blocks stay inside the frame
            std::size_t fs = rc.frameSize;
            switch (in.op) {
            case OP_MKARR:
                // Slots b through b + c - 1 must lie in the frame: b = 4, c = 3 needs a frame of
                // at least 7.
                ok = static_cast<std::size_t>(in.b) + in.c <= fs;
                break;
            case OP_CALLH:
            case OP_CALLN:
            case OP_CALLX:
            case OP_CALLP:
            case OP_CTOR:
                // a + b may equal the frame size; OP_CTOR also needs c to name a class.
                ok = static_cast<std::size_t>(in.a) + in.b < fs + 1 &&
                     (in.op != OP_CTOR || in.c < p.classes.size());
                break;
            case OP_CALLM:
                // One slot more than the calls above: with a frame of 8, a = 5 and b = 3 pass for
                // OP_CALLH but fail here.
                ok = static_cast<std::size_t>(in.a) + in.b + 1 <= fs;
                break;
            case OP_PGET:
                ok = static_cast<std::size_t>(in.b) + in.c + 1 <= fs;
                break;
            case OP_PSET:
                ok = in.b >= 1 && static_cast<std::size_t>(in.a) + in.b <= fs;
                break;
            case OP_NARROW:
                ok = in.d == 255 || (in.d >= 0 && in.d <= 6);
                break;
            case OP_SWITCH:
                // pc + 1 + b must lie in the routine: at pc 10 with b = 3, an end of 14 is refused
                // and an end of 15 passes.
                ok = static_cast<std::uint64_t>(pc) + 1 + in.b < rc.end;
                break;
            default:
                break;
            }
            if (!ok)
                bad(std::string("operands of ") + info.name);
        }
    }
}

} // namespace pascal
