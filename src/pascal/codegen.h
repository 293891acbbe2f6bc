// Code generator: turns the checked tree of each routine into instructions of the Program, with
// frame slots for parameters, locals and temporaries, and a position entry for every run of
// instructions that came from the same token.
#pragma once

#include "pascal/ast.h"
#include "pascal/environment.h"
#include "pascal/program.h"
#include "pascal/source_map.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace pascal {

class Parser;
struct RoutineCtx;

class CodeGen {
public:
    // Positions are taken from the lexer's rows, or from map when given.
    CodeGen(Environment& env, Program& prog, std::string_view text, const SourceMap* map);

    void declareRoutine(Routine& r);
    void declareExternal(Routine& r);
    void routine(Parser& p, RoutineCtx& ctx, Stmt* body);
    void mainBlock(Parser& p, RoutineCtx& ctx, Stmt* body);
    // Globals, exports and the checks that need the whole program.
    void finish();

    int rtType(const Type* t);

private:
    struct Loop {
        std::vector<std::uint32_t> breaks, continues;
        std::size_t tryDepth;
    };
    enum class TryKind { ExceptBody, ExceptHandler, FinallyBody, FinallyHandler };
    struct Try {
        TryKind kind;
        Stmt* finallyBody;
    };

    void beginRoutine(RoutineCode& rc, RoutineCtx& ctx);
    void endRoutine(Stmt* body);
    std::uint32_t emit(std::uint16_t op, int a = 0, int b = 0, int c = 0, std::int32_t d = 0);
    void patch(std::uint32_t at, std::uint32_t target)
    {
        m_prog.code[at].d = static_cast<std::int32_t>(target);
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(m_prog.code.size()); }
    void at(std::uint32_t pos) { m_pos = pos; }
    int temp();
    void reserve(int n);
    int constant(const Value& v);

    // statements
    void stmt(Stmt* s);
    void assign(Expr* target, Expr* value);
    bool appendInPlace(Expr* target, Expr* value);
    bool sameLvalue(Expr* x, Expr* y, std::vector<const Symbol*>& syms);
    bool sameIndex(Expr* x, Expr* y, std::vector<const Symbol*>& syms);
    void storeTo(Expr* target, int valueSlot);
    void forLoop(Stmt* s);
    void caseStmt(Stmt* s);
    bool caseTable(Stmt* s, int v, std::vector<std::vector<std::uint32_t>>& armJumps);
    void tryExcept(Stmt* s);
    void tryFinally(Stmt* s);
    void leave(std::size_t downTo); // unwinds the try blocks above downTo before a jump out
    void condJump(Expr* cond, bool when, std::vector<std::uint32_t>& out);
    // Conditions of comparisons joined by and / or that evaluate both sides: every operand is taken
    // first, in order, then the comparisons are made as jumps (see codegen_cond.cpp).
    struct CondLeaf {
        int left = -1, right = -1; // comparison operands (right -1: the immediate k)
        std::int16_t k = 0;
        int value = -1; // a condition that is no comparison: its value
    };
    static bool isComparison(BinOp op);
    bool fullCondition(Expr* c) const;
    CondLeaf prepareLeaf(Expr* c);
    void prepareLeaves(Expr* c, std::vector<CondLeaf>& leaves);
    void jumpLeaves(Expr* c, bool when, std::vector<std::uint32_t>& out, const std::vector<CondLeaf>& leaves,
                    std::size_t& next);
    void compareJump(Expr* c, const CondLeaf& leaf, bool when, std::vector<std::uint32_t>& out);
    void patchAll(std::vector<std::uint32_t>& jumps, std::uint32_t target);

    // expressions
    int any(Expr* e);          // a slot holding the value (a local's own slot, or a temporary)
    void to(Expr* e, int dst); // the value into dst
    void binaryTo(Expr* e, int dst);
    void convTo(Expr* e, int dst);
    void intrinsicTo(Expr* e, int dst);
    int call(Expr* e, int dst); // returns the slot of the result
    void args(const Signature& sig, Expr** args, std::uint32_t n, int base,
              std::vector<std::pair<Expr*, int>>& writeBack);
    int ref(Expr* lvalue); // a slot holding a reference to the lvalue's storage
    // A slot holding the lvalue's storage itself (a local) or a reference to it: the base of a write
    // to one of its fields or elements.
    int place(Expr* lvalue);
    // A slot holding e's value, or a reference to where it is stored, for reading a part of it at
    // once: nothing may run before that read, so the storage stays where it is.
    int borrow(Expr* e);
    // Whether evaluating e can run no code of the script or the host (no calls, no property reads).
    static bool callFree(const Expr* e);
    bool isLocal(const Expr* e) const;
    int importFor(ImportKind kind, const Member* m, const ClassInfo* cls);
    int importRoutine(Routine& r);
    int classIndex(const ClassInfo* c);

    Environment& m_env;
    Program& m_prog;
    std::string_view m_text;
    const SourceMap* m_map;
    Parser* m_parser = nullptr;
    RoutineCtx* m_ctx = nullptr;
    RoutineCode* m_rc = nullptr;
    int m_next = 0;
    int m_max = 0;
    std::uint32_t m_pos = 0;
    std::uint32_t m_lastPos = 0xFFFFFFFFu;
    std::vector<std::uint32_t> m_exits;
    std::vector<Loop> m_loops;
    std::vector<Try> m_tries;
    std::vector<Routine*> m_declared;
    std::unordered_map<std::string, int> m_stringConsts;
    std::unordered_map<std::uint64_t, int> m_intConsts, m_floatConsts, m_boolConsts;
    std::vector<int> m_lineStarts;
};

} // namespace pascal
