// The readable listing of a compiled program's code, for tests and debugging.
#include "pascal/program.h"

namespace pascal {

std::string Program::listing() const
{
    std::string out;
    for (std::size_t r = 0; r < routines.size(); ++r) {
        const RoutineCode& rc = routines[r];
        // A routine with an empty name is labelled (main).
        out += "routine " + (rc.name.empty() ? std::string("(main)") : rc.name) + " frame " +
               std::to_string(rc.frameSize) + "\n";
        // Also bounded by the code size, so a routine whose end runs past the code does not read
        // outside it.
        for (std::uint32_t pc = rc.entry; pc < rc.end && pc < code.size(); ++pc) {
            const Instr& in = code[pc];
            const OpInfo& info = opInfo(in.op);
            out += "  " + std::to_string(pc) + ": " + info.name;
            // Only the operands the opcode declares are printed, giving lines such as "  12: name
            // 3 7".
            if (info.a != OperandKind::N) {
                out += ' ';
                out += std::to_string(in.a);
            }
            if (info.b != OperandKind::N) {
                out += ' ';
                out += std::to_string(in.b);
            }
            if (info.c != OperandKind::N) {
                out += ' ';
                out += std::to_string(in.c);
            }
            if (info.d != OperandKind::N) {
                out += ' ';
                out += std::to_string(in.d);
            }
            out += "\n";
        }
    }
    return out;
}

} // namespace pascal
