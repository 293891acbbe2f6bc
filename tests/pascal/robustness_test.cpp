// Bad input gets a clear message, never a crash, a hang or an exhausted stack.
#include "pascal/compiler.h"
#include "pascal/interpreter.h"
#include "pascal/preprocessor.h"
#include "pascal/program.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Each call builds its own Compiler, so no text is compiled by a compiler that has already seen
// another text.
pascal::CompileResult compile(const std::string& text)
{
    pascal::Compiler c;
    return c.compile(text);
}

TEST(Robustness, HostileTextsEndInOneClearError)
{
    // Each row pairs a hostile text with the exact text its first error must have; an empty error
    // means the text must compile.
    struct Row {
        std::string name;
        std::string text;
        std::string error; // first error's text
    };
    // One literal inside 100000 parentheses on each side must end in the nesting error instead of
    // using up the stack.
    std::string deepParens =
        "var X: Integer; begin X := " + std::string(100000, '(') + "1" + std::string(100000, ')') + "; end.";
    // 100000 begins that are never closed must stop at the nesting limit and not be reported as a
    // missing end.
    std::string deepBegins;
    for (int i = 0; i < 100000; ++i)
        deepBegins += "begin ";
    // A flat sum of 1 and 20000 "+ X" terms is expected to reach the same nesting limit as the
    // parentheses.
    std::string longChain = "var X: Integer; begin X := 1";
    for (int i = 0; i < 20000; ++i)
        longChain += " + X";
    longChain += "; end.";
    // 200 record types, each holding the one before (T199 holds T198 and so on down to T0), make a
    // chain of types deep enough to hit the nesting limit.
    std::string deepTypes = "type T0 = record A: Integer; end;\n";
    for (int i = 1; i < 200; ++i)
        deepTypes += std::string("T") + std::to_string(i) + std::string(" = record A: T") +
                     std::to_string(i - 1) + std::string("; end;\n");
    deepTypes += "begin end.";
    // The open comment after "end." is expected to compile, but one opened inside the body is an
    // unexpected end of file. The NUL row passes a length of 12, because building a string from a
    // char pointer alone would stop at the embedded NUL.
    const Row rows[] = {
        {"parens", deepParens, "Nesting too deep"},
        {"begins", deepBegins, "Nesting too deep"},
        {"chain", longChain, "Nesting too deep"},
        {"types", deepTypes, "Nesting too deep"},
        {"huge array", "var A: array[0..2000000000] of Integer; begin end.", "Data type too large"},
        {"comment", "begin end.\n{ open", ""},
        {"comment inside", "begin { open\nend.", "Unexpected end of file"},
        {"nul bytes", std::string("begin \0 end.", 12), "Illegal character in input file: ($00)"},
        {"number", "var X: Int64; begin X := $1FFFFFFFFFFFFFFFF; end.", "Constant out of range"},
        {"empty", "", "'BEGIN' expected"},
    };
    for (const Row& row : rows) {
        auto r = compile(row.text);
        // An empty expected error means the compile must succeed, and the error check is skipped.
        if (row.error.empty()) {
            EXPECT_TRUE(r.success) << row.name;
            continue;
        }
        // ASSERT rather than EXPECT ends the test before firstError() is dereferenced for a text
        // that compiled.
        ASSERT_FALSE(r.success) << row.name;
        EXPECT_EQ(r.firstError()->text, row.error) << row.name;
    }
}

TEST(Robustness, TenMegabyteStringLiteral)
{
    // 10 << 20 is 10485760 characters, inside a literal that is properly closed.
    std::string text = "var S: String; begin S := '" + std::string(10 << 20, 'x') + "'; end.";
    auto r = compile(text);
    EXPECT_TRUE(r.success);
    // With no closing quote the error points at the opening quote: "var S: String; begin S := " is
    // 26 characters, so the quote is at (1:27).
    std::string open = "var S: String; begin S := '" + std::string(10 << 20, 'x');
    r = compile(open);
    ASSERT_FALSE(r.success);
    EXPECT_EQ(r.firstError()->longForm(), "[Error] (1:27): Unterminated string");
}

TEST(Robustness, RandomBytesNeverCrashTheCompiler)
{
    // The fixed seed gives the same megabyte of bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    auto r = compile(bytes);
    EXPECT_FALSE(r.success);
    // and a megabyte of plausible tokens in random order
    const char* words[] = {"begin", "end", "(",   ")", "x", ":=", ";", "if",
                           "then",  "1",   "'s'", "[", "]", ".",  ","};
    std::string soup;
    // rng() % 15 must match the number of entries in words.
    while (soup.size() < (1 << 20))
        soup += std::string(words[rng() % 15]) + " ";
    r = compile(soup);
    EXPECT_FALSE(r.success);
}

TEST(Robustness, RunawayScriptsStopAtTheLimit)
{
    auto r = compile("var I: Integer; begin I := 0; while True do Inc(I); end.");
    ASSERT_TRUE(r.success);
    pascal::Bindings b;
    pascal::Interpreter vm(r.program, b);
    // The loop never ends by itself, so the limit of 100000 instructions must turn it into a
    // RuntimeError.
    vm.setInstructionLimit(100000);
    EXPECT_THROW(vm.run(), pascal::RuntimeError);
    // A 2000000000-character string must give an "Out of memory" RuntimeError and not end the
    // process.
    r = compile("var S: String; begin SetLength(S, 2000000000); end.");
    ASSERT_TRUE(r.success);
    pascal::Interpreter vm2(r.program, b);
    // try/catch lets the message be checked; FAIL() marks a run that returned normally.
    try {
        vm2.run();
        FAIL();
    } catch (const pascal::RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Out of memory");
    }
}

TEST(Robustness, DamagedCompiledOutputIsRefused)
{
    // A program with a loop, so its code holds jumps that the loader checks.
    auto r = compile("var I: Integer; begin for I := 1 to 3 do I := I; end.");
    ASSERT_TRUE(r.success);
    std::string out = r.output();
    EXPECT_NO_THROW(pascal::deserializeProgram(out));
    // Half of the serialized output, one flipped bit and arbitrary text must all raise
    // platform::Error rather than load.
    EXPECT_THROW(pascal::deserializeProgram(out.substr(0, out.size() / 2)), platform::Error);
    std::string flipped = out;
    flipped[flipped.size() / 2] ^= 0x40;
    EXPECT_THROW(pascal::deserializeProgram(flipped), platform::Error);
    EXPECT_THROW(pascal::deserializeProgram("garbage"), platform::Error);
    // a program whose code jumps outside its routine is refused even with a good checksum
    pascal::Program p = *r.program;
    p.code[p.routines[0].entry].op = pascal::OP_JMP;
    p.code[p.routines[0].entry].d = 1 << 20;
    EXPECT_THROW(pascal::verifyProgram(p), platform::Error);
}

TEST(Robustness, CaseJumpsOutsideTheirTablesAreRefused)
{
    // a case table that reaches past its routine, a string label beyond the constants
    auto c =
        compile("var I: Integer; S: string;\nbegin\n  case I of 1: I := 2; 2, 3: I := 4; 5: I := 0; end;\n"
                "  case S of 'a': I := 1; end;\nend.");
    ASSERT_TRUE(c.success);
    EXPECT_NO_THROW(pascal::verifyProgram(*c.program));
    // For each opcode, operand b is set to 60000 in every matching instruction; changed counts
    // them as it goes, since ++changed is never zero.
    for (std::uint16_t op : {pascal::OP_SWITCH, pascal::OP_JEQSK}) {
        pascal::Program q = *c.program;
        int changed = 0;
        for (auto& in : q.code)
            if (in.op == op && ++changed)
                in.b = 60000;
        // Exactly one instruction per opcode (one integer case and one string case) confirms the
        // test changed the instruction it means to.
        EXPECT_EQ(changed, 1);
        EXPECT_THROW(pascal::verifyProgram(q), platform::Error);
    }
}

} // namespace
