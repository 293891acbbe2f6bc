// The declarations a compile hands to editors: kinds, types and classes, the routine each local
// belongs to, body rows, positions through includes, and what a failed compile still gives.
#include "pascal/compiler.h"
#include "pascal/registration.h"

#include <gtest/gtest.h>

namespace {

using Kind = pascal::ScriptSymbol::Kind;

// Registers a small class chain (TLabel, then TControl, TPersistent, TObject) so variables can be
// typed with classes. With viaPreprocessor, compileSource gets an include callback that answers
// any name with a single line declaring FromInclude, sets the path to the requested name and
// reports success.
pascal::CompileResult compileSymbols(const std::string& text, bool viaPreprocessor = false)
{
    pascal::Compiler c;
    // Without this switch no symbols are collected, as the last test shows for a plain Compiler.
    c.setCollectSymbols(true);
    c.addDeclarations([](pascal::Registrar& r) {
        r.addClass("TPersistent", "TObject");
        r.addClass("TControl", "TPersistent").addProperty("Caption", "String", 0);
        r.addClass("TLabel", "TControl");
    });
    if (!viaPreprocessor)
        return c.compile(text);
    return c.compileSource(text, "",
                           [](const std::string&, const std::string& name, pascal::IncludeFile& out) {
                               out.path = name;
                               out.text = "var FromInclude: TLabel;\r\n";
                               return true;
                           });
}

// Linear search with an exact, case-sensitive match; returns the first symbol of that name, or
// nullptr.
const pascal::ScriptSymbol* find(const pascal::CompileResult& r, const std::string& name)
{
    for (const auto& s : r.symbols)
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace

TEST(ScriptSymbols, DeclarationsWithTypesClassesOwnersAndRows)
{
    // The trailing numbers are the rows; columns count from 1, so Max on row 1 is at column 7,
    // after "const ".
    const std::string text = "const Max = 3;\r\n"                                           // 1
                             "type TMyLabel = TLabel;\r\n"                                  // 2
                             "var L: TLabel; N: Integer;\r\n"                               // 3
                             "function Make(const S: string; var X: TMyLabel): TLabel;\r\n" // 4
                             "var Local: TControl;\r\n"                                     // 5
                             "begin\r\n"                                                    // 6
                             "  Result := X;\r\n"                                           // 7
                             "end;\r\n"                                                     // 8
                             "begin end.";
    const pascal::CompileResult r = compileSymbols(text);
    ASSERT_TRUE(r.success);
    struct Row {
        const char* name;
        Kind kind;
        const char* className;
        bool local;
        int row, col;
    };
    // X is declared as TMyLabel but expected with className TLabel, so aliases are resolved to
    // their class; Integer and string symbols have an empty className.
    const Row rows[] = {
        {"Max", Kind::Constant, "", false, 1, 7},        {"TMyLabel", Kind::Type, "", false, 2, 6},
        {"L", Kind::Variable, "TLabel", false, 3, 5},    {"N", Kind::Variable, "", false, 3, 16},
        {"Make", Kind::Routine, "TLabel", false, 4, 10}, {"S", Kind::Parameter, "", true, 4, 21},
        {"X", Kind::Parameter, "TLabel", true, 4, 36},   {"Local", Kind::Variable, "TControl", true, 5, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pascal::ScriptSymbol* s = find(r, row.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->kind, row.kind);
        EXPECT_EQ(s->className, row.className);
        EXPECT_EQ(s->row, row.row);
        EXPECT_EQ(s->col, row.col);
        EXPECT_TRUE(s->module.empty());
        // routine is an index into r.symbols for locals and parameters, and -1 for globals; it is
        // cast because it is signed.
        if (row.local)
            EXPECT_EQ(r.symbols[static_cast<std::size_t>(s->routine)].name, "Make");
        else
            EXPECT_EQ(s->routine, -1);
    }
    const pascal::ScriptSymbol* make = find(r, "Make");
    // The declaration text is rebuilt and not copied: "string" becomes "String" and the alias
    // TMyLabel becomes TLabel.
    EXPECT_EQ(make->declaration, "function Make(const S: String; var X: TLabel): TLabel");
    // bodyRow is the row of the routine's heading (4), not of its begin (6); endRow is the row of
    // its closing end.
    EXPECT_EQ(make->bodyRow, 4);
    EXPECT_EQ(make->endRow, 8);
}

TEST(ScriptSymbols, FailedCompileKeepsWhatCameBeforeTheErrorAndTheOpenRoutine)
{
    const std::string text = "var A: TLabel;\r\n"
                             "procedure P;\r\n"
                             "var B: TControl;\r\n"
                             "begin\r\n"
                             "  B.\r\n"
                             "end;\r\n"
                             "var Later: Integer;\r\n"
                             "begin end.";
    // The error is on row 5 at "B.", inside P's body.
    const pascal::CompileResult r = compileSymbols(text);
    ASSERT_FALSE(r.success);
    ASSERT_NE(find(r, "A"), nullptr);
    ASSERT_NE(find(r, "B"), nullptr);
    const pascal::ScriptSymbol* p = find(r, "P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bodyRow, 2);
    // Symbols declared before the error survive, P keeps its heading row, and Later, declared
    // after the error, is never collected.
    EXPECT_EQ(p->endRow, -1); // the body was never closed
    EXPECT_EQ(find(r, "Later"), nullptr);
}

TEST(ScriptSymbols, ForwardRoutineKeepsItsDeclarationAndGetsTheBodyRows)
{
    const std::string text = "procedure Later(N: Integer); forward;\r\n"
                             "procedure Later(N: Integer);\r\n"
                             "begin\r\n"
                             "end;\r\n"
                             "begin end.";
    // The forward declaration and the body make a single Routine symbol: row from the forward line
    // (1), bodyRow from the second heading (2) and endRow from its end (4).
    const pascal::CompileResult r = compileSymbols(text);
    ASSERT_TRUE(r.success);
    int routines = 0;
    for (const auto& s : r.symbols)
        routines += s.kind == Kind::Routine;
    EXPECT_EQ(routines, 1);
    const pascal::ScriptSymbol* later = find(r, "Later");
    EXPECT_EQ(later->row, 1);
    EXPECT_EQ(later->bodyRow, 2);
    EXPECT_EQ(later->endRow, 4);
}

TEST(ScriptSymbols, IncludedDeclarationsNameTheirFileAndNothingIsCollectedUnasked)
{
    // The include's own declaration is on row 1 of extra.inc, and Mine stays on row 2 of the main
    // text, so rows are counted per file and the included lines do not shift them.
    const pascal::CompileResult r =
        compileSymbols("{$I extra.inc}\r\nvar Mine: Integer;\r\nbegin end.", true);
    ASSERT_TRUE(r.success) << (r.firstError() ? r.firstError()->text : "");
    const pascal::ScriptSymbol* inc = find(r, "FromInclude");
    ASSERT_NE(inc, nullptr);
    EXPECT_EQ(inc->module, "extra.inc");
    EXPECT_EQ(inc->row, 1);
    EXPECT_EQ(find(r, "Mine")->row, 2);

    pascal::Compiler plain;
    EXPECT_TRUE(plain.compile("var X: Integer; begin end.").symbols.empty());
}
