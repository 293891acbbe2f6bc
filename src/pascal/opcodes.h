// The instruction set of compiled programs. Each instruction names up to three frame slots (a, b, c)
// and one 32-bit operand (d). The operand kinds drive the verifier, the serialiser and the listing:
//   N unused   S slot   i small immediate (unchecked)
//   I immediate   K constant   J jump target   R routine   H import   X native   G global
//   T run-time type   E external   C class
#pragma once

#include <cstdint>

namespace pascal {

// Each instruction is one row X(name, a, b, c, d), listed once. A consumer defines a
// five-parameter macro and passes it as X, getting one expansion per row in table order, as the Op
// enum below does. The four operand columns hold bare OperandKind tokens, so a consumer can paste
// them after OperandKind:: without restating the kinds. Because the parameter is itself named X,
// the token X cannot stand as an operand kind in a row: it would be replaced by the consumer
// macro. No row uses it.
#define PASCAL_OPCODES(X)                                                                                    \
    X(NOP, N, N, N, N)                                                                                       \
    X(MOV, S, S, N, N)                                                                                       \
    X(LOADK, S, N, N, K)                                                                                     \
    X(LOADI, S, N, N, I)                                                                                     \
    X(LOADG, S, N, N, G)                                                                                     \
    X(STOREG, S, N, N, G)                                                                                    \
    X(LOADDEF, S, N, N, T)                                                                                   \
    X(REFL, S, S, N, N)                                                                                      \
    X(REFG, S, N, N, G)                                                                                      \
    X(DEREF, S, S, N, N)                                                                                     \
    X(STOREREF, S, S, N, N)                                                                                  \
    X(REFFLD, S, S, N, I)                                                                                    \
    X(FLDREF, S, S, N, I)                                                                                    \
    X(REFIDXS, S, S, S, I)                                                                                   \
    X(REFIDXD, S, S, S, I)                                                                                   \
    X(GETFLD, S, S, N, I)                                                                                    \
    X(GETIDX, S, S, S, I)                                                                                    \
    X(GETCHR, S, S, S, N)                                                                                    \
    X(SETFLD, S, S, N, I)                                                                                    \
    X(SETIDXS, S, S, S, I)                                                                                   \
    X(SETIDXD, S, S, S, I)                                                                                   \
    X(SETCHR, S, S, S, N)                                                                                    \
    X(SETCHRREF, S, S, S, N)                                                                                 \
    X(I2F, S, S, N, N)                                                                                       \
    X(NARROW, S, S, N, I)                                                                                    \
    X(TOSINGLE, S, S, N, N)                                                                                  \
    X(CHR2S, S, S, N, N)                                                                                     \
    X(FROMVAR, S, S, N, T)                                                                                   \
    X(ADD32, S, S, S, N)                                                                                     \
    X(SUB32, S, S, S, N)                                                                                     \
    X(MUL32, S, S, S, N)                                                                                     \
    X(ADDU32, S, S, S, N)                                                                                    \
    X(SUBU32, S, S, S, N)                                                                                    \
    X(MULU32, S, S, S, N)                                                                                    \
    X(ADD64, S, S, S, N)                                                                                     \
    X(SUB64, S, S, S, N)                                                                                     \
    X(MUL64, S, S, S, N)                                                                                     \
    X(DIV64, S, S, S, N)                                                                                     \
    X(MOD64, S, S, S, N)                                                                                     \
    X(DIV32, S, S, S, N)                                                                                     \
    X(ADD32K, S, S, N, I)                                                                                    \
    X(SUB32K, S, S, N, I)                                                                                    \
    X(MUL32K, S, S, N, I)                                                                                    \
    X(ADD64K, S, S, N, I)                                                                                    \
    X(MOD32K, S, S, N, I)                                                                                    \
    X(ANDI, S, S, S, N)                                                                                      \
    X(ORI, S, S, S, N)                                                                                       \
    X(XORI, S, S, S, N)                                                                                      \
    X(SHL32, S, S, S, N)                                                                                     \
    X(SHLU32, S, S, S, N)                                                                                    \
    X(SHR32, S, S, S, N)                                                                                     \
    X(SHL64, S, S, S, N)                                                                                     \
    X(SHR64, S, S, S, N)                                                                                     \
    X(NEG32, S, S, N, N)                                                                                     \
    X(NEG64, S, S, N, N)                                                                                     \
    X(NOTI, S, S, N, N)                                                                                      \
    X(NOTU32, S, S, N, N)                                                                                    \
    X(ABS32, S, S, N, N)                                                                                     \
    X(ABS64, S, S, N, N)                                                                                     \
    X(EQ, S, S, S, N)                                                                                        \
    X(NE, S, S, S, N)                                                                                        \
    X(LT, S, S, S, N)                                                                                        \
    X(LE, S, S, S, N)                                                                                        \
    X(GT, S, S, S, N)                                                                                        \
    X(GE, S, S, S, N)                                                                                        \
    X(BAND, S, S, S, N)                                                                                      \
    X(BOR, S, S, S, N)                                                                                       \
    X(BXOR, S, S, S, N)                                                                                      \
    X(BNOT, S, S, N, N)                                                                                      \
    X(ADDF, S, S, S, N)                                                                                      \
    X(SUBF, S, S, S, N)                                                                                      \
    X(MULF, S, S, S, N)                                                                                      \
    X(DIVF, S, S, S, N)                                                                                      \
    X(NEGF, S, S, N, N)                                                                                      \
    X(ABSF, S, S, N, N)                                                                                      \
    X(EQF, S, S, S, N)                                                                                       \
    X(NEF, S, S, S, N)                                                                                       \
    X(LTF, S, S, S, N)                                                                                       \
    X(LEF, S, S, S, N)                                                                                       \
    X(GTF, S, S, S, N)                                                                                       \
    X(GEF, S, S, S, N)                                                                                       \
    X(CONCAT, S, S, S, N)                                                                                    \
    X(APPEND, S, S, N, N)                                                                                    \
    X(APPENDREF, S, S, N, N)                                                                                 \
    X(EQS, S, S, S, N)                                                                                       \
    X(NES, S, S, S, N)                                                                                       \
    X(LTS, S, S, S, N)                                                                                       \
    X(LES, S, S, S, N)                                                                                       \
    X(GTS, S, S, S, N)                                                                                       \
    X(GES, S, S, S, N)                                                                                       \
    X(LENS, S, S, N, N)                                                                                      \
    X(LENA, S, S, N, N)                                                                                      \
    X(SUNION, S, S, S, N)                                                                                    \
    X(SDIFF, S, S, S, N)                                                                                     \
    X(SINTER, S, S, S, N)                                                                                    \
    X(SEQ, S, S, S, N)                                                                                       \
    X(SNE, S, S, S, N)                                                                                       \
    X(SLE, S, S, S, N)                                                                                       \
    X(SGE, S, S, S, N)                                                                                       \
    X(SIN, S, S, S, N)                                                                                       \
    X(SNEW, S, N, N, N)                                                                                      \
    X(SADD, S, S, N, N)                                                                                      \
    X(SADDR, S, S, S, N)                                                                                     \
    X(VBIN, S, S, S, I)                                                                                      \
    X(VBINK, S, S, i, K)                                                                                     \
    X(VADD, S, S, S, N)                                                                                      \
    X(VADDK, S, S, N, K)                                                                                     \
    X(VSUB, S, S, S, N)                                                                                      \
    X(VSUBK, S, S, N, K)                                                                                     \
    X(VMUL, S, S, S, N)                                                                                      \
    X(VMULK, S, S, N, K)                                                                                     \
    X(VMOD, S, S, S, N)                                                                                      \
    X(VMODK, S, S, N, K)                                                                                     \
    X(VNEG, S, S, N, N)                                                                                      \
    X(VNOT, S, S, N, N)                                                                                      \
    X(ISCLS, S, S, N, C)                                                                                     \
    X(ASCLS, S, S, N, C)                                                                                     \
    X(ASSIGNED, S, S, N, N)                                                                                  \
    X(JMP, N, N, N, J)                                                                                       \
    X(JT, S, N, N, J)                                                                                        \
    X(JF, S, N, N, J)                                                                                        \
    X(JEQ, S, S, N, J)                                                                                       \
    X(JNE, S, S, N, J)                                                                                       \
    X(JLT, S, S, N, J)                                                                                       \
    X(JLE, S, S, N, J)                                                                                       \
    X(JGT, S, S, N, J)                                                                                       \
    X(JGE, S, S, N, J)                                                                                       \
    X(JEQK, S, i, N, J)                                                                                      \
    X(JNEK, S, i, N, J)                                                                                      \
    X(JLTK, S, i, N, J)                                                                                      \
    X(JLEK, S, i, N, J)                                                                                      \
    X(JGTK, S, i, N, J)                                                                                      \
    X(JGEK, S, i, N, J)                                                                                      \
    X(JEQSK, S, K, N, J)                                                                                     \
    X(SWITCH, S, i, N, I)                                                                                    \
    X(FORPREP, S, S, N, J)                                                                                   \
    X(FORLOOP, S, S, N, J)                                                                                   \
    X(FORPREPD, S, S, N, J)                                                                                  \
    X(FORLOOPD, S, S, N, J)                                                                                  \
    X(CALL, S, N, N, R)                                                                                      \
    X(CALLH, S, i, N, H)                                                                                     \
    X(CALLN, S, i, N, H)                                                                                     \
    X(CALLM, S, i, N, H)                                                                                     \
    X(CTOR, S, i, i, H)                                                                                      \
    X(CALLP, S, i, S, N)                                                                                     \
    X(CALLX, S, i, N, E)                                                                                     \
    X(PGET, S, S, i, H)                                                                                      \
    X(PSET, S, i, N, H)                                                                                      \
    X(RET, N, N, N, N)                                                                                       \
    X(TRY, N, N, N, J)                                                                                       \
    X(POPTRY, N, N, N, N)                                                                                    \
    X(RERAISE, N, N, N, N)                                                                                   \
    X(ENDEXC, N, N, N, N)                                                                                    \
    X(MKARR, S, S, i, N)                                                                                     \
    X(SETLENS, S, S, N, N)                                                                                   \
    X(SETLENA, S, S, N, T)                                                                                   \
    X(RANDF, S, N, N, N)                                                                                     \
    X(RANDI, S, S, N, N)                                                                                     \
    X(CLRSLOT, S, N, N, N)

// Op numbers are positions in PASCAL_OPCODES: OP_NOP is 0, OP_MOV is 1, and so on down to
// OP_CLRSLOT. OP_COUNT is one past the last row, so it equals the number of rows. Adding, removing
// or moving a row renumbers every later opcode and OP_COUNT, so any table indexed by Op, and any
// stored opcode numbers, must come from this same list. std::uint16_t matches the parameter type
// of opInfo, and because Op is an unscoped enum it converts to that type implicitly.
enum Op : std::uint16_t {
// Uses only the name column, pasted after OP_, and drops the four operand columns. The comma after
// each enumerator lets OP_COUNT follow the expansion directly, and the #undef right after frees
// the helper's name for other expansions of the table.
#define PASCAL_OP_ENUM(name, a, b, c, d) OP_##name,
    // Rows come in families that differ only in width or in taking a constant. ADD32, ADDU32 and
    // ADD64 take three slots; ADD32K takes two slots and an I; VADDK takes two slots and a K. JEQ
    // to JGE take two slots and a J target, JEQK to JGEK take a slot, an i and a J target, and
    // JEQSK takes a slot, a K and a J target. NOP, RET, POPTRY, RERAISE and ENDEXC have no
    // operands, while JMP and TRY have only a J target.
    PASCAL_OPCODES(PASCAL_OP_ENUM)
#undef PASCAL_OP_ENUM
        OP_COUNT
};

// The enumerators are spelled exactly as the letters in the table's columns, with lowercase i
// distinct from I, and carry the meanings listed at the top of this header. N marks an unused
// column. In the table, a is always S or N, and S never appears in d. I, J, R, H, G, T, E and C
// appear only in d, and K appears in d except in JEQSK, which puts it in b. X exists here but
// appears in no row.
enum class OperandKind : std::uint8_t { N, S, i, I, K, J, R, H, X, G, T, E, C };

// Describes one row of the table: a name and the four operand kinds in column order. opInfo hands
// it out by const reference, so callers read it in place.
struct OpInfo {
    const char* name;
    // a, b and c are not always slots. JEQSK holds a K in b, VBINK an i in c, CTOR an i in both b
    // and c, and PGET an i in c. Code walking the operands must therefore decide by each column's
    // kind rather than by its position.
    OperandKind a, b, c, d;
};

// Takes the raw std::uint16_t rather than Op, so any Op passes through implicit conversion.
// Nothing in this declaration limits the argument to values below OP_COUNT.
const OpInfo& opInfo(std::uint16_t op);

} // namespace pascal
