// The compiled program's tables: the operation table and the lookups by name and by position.
#include "pascal/program.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace pascal {

const OpInfo& opInfo(std::uint16_t op)
{
    // Built once from the opcode list, so entry n describes opcode n.
    static const OpInfo table[] = {
#define PASCAL_OP_INFO(name, a, b, c, d)                                                                     \
    {#name, OperandKind::a, OperandKind::b, OperandKind::c, OperandKind::d},
        PASCAL_OPCODES(PASCAL_OP_INFO)
#undef PASCAL_OP_INFO
    };
    static const OpInfo invalid{"?", OperandKind::N, OperandKind::N, OperandKind::N, OperandKind::N};
    // Codes past the table get "?" with no operands, so the listing can print bad code without
    // reading outside the table.
    return op < OP_COUNT ? table[op] : invalid;
}

std::string Import::key() const
{
    // Builds the upper-case key: class Form and name Show give "FORM.SHOW", and with no class just
    // "SHOW".
    std::string k;
    if (!className.empty())
        k = platform::toUpperAscii(className) + ".";
    return k + platform::toUpperAscii(name);
}

int Program::findRoutine(std::string_view name) const
{
    // A linear, case-insensitive search that skips the main routine; the first match wins, and -1
    // means none.
    for (std::size_t i = 0; i < routines.size(); ++i)
        if (static_cast<std::int32_t>(i) != mainRoutine && platform::equalsNoCase(routines[i].name, name))
            return static_cast<int>(i);
    return -1;
}

const PositionEntry* Program::positionOf(std::uint32_t pc) const
{
    // Positions are sorted by pc, and the verifier checks this; upper_bound finds the first entry
    // past pc, and the one before it applies: with entries at 0, 5 and 9, pc 7 gives the entry at
    // 5.
    auto it = std::upper_bound(positions.begin(), positions.end(), pc,
                               [](std::uint32_t p, const PositionEntry& e) { return p < e.pc; });
    // An empty table, or a pc before the first entry, has no position.
    if (it == positions.begin())
        return nullptr;
    return &*(it - 1);
}

} // namespace pascal
