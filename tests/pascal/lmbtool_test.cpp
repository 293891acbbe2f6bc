// `lmbtool check` and `lmbtool run` as a user calls them: messages, output, exit codes.
#include "support/run_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// Exit status plus stdout followed by stderr in one string, so the tests do not tell the two
// streams apart.
struct Ran {
    int status;
    std::string out;
};

// Runs lmbtool; what it printed on standard output, then on standard error.
Ran lmbtool(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    const lmbtest::ProgramRun r = lmbtest::runProgram(lmbtest::distDir() / "lmbtool", args, home.root());
    return {r.status, r.out + r.err};
}

TEST(Lmbtool, CheckPrintsTheLongForm)
{
    lmbtest::TempHome home;
    // The unused variable only produces a hint, so the status stays 0.
    auto good = home.writeFile("good.pas", "var Unused: Integer;\nbegin\n  Writeln('x');\nend.\n");
    auto bad = home.writeFile("bad.pas", "begin\n  Foo;\nend.\n");
    home.writeFile("inc/part.inc", "procedure Part;\nbegin\n  Nope;\nend;\n");
    // The path goes through inc/.. and back. The error message names the file as home/inc/part.inc
    // without the detour.
    auto inc = home.writeFile("inc.pas", "{$I inc/../inc/part.inc}\nbegin\nend.\n"); // named plainly
    Ran r = lmbtool(home, {"check", good.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[Hint] (1:5): Variable 'Unused' never used\n");
    r = lmbtool(home, {"check", bad.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[Error] (2:3): Unknown identifier 'Foo'\n");
    r = lmbtool(home, {"check", inc.string()});
    // An error inside an included file is prefixed with that file's path; in the main file only
    // the position is shown.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "[Error] " + (home.root() / "inc/part.inc").string() + "(3:3): Unknown identifier 'Nope'\n");
}

TEST(Lmbtool, RunEndsWithTheScriptsCode)
{
    lmbtest::TempHome home;
    struct Row {
        const char* script;
        int status;
        const char* output;
    };
    // ExitProcess(7) ends with code 7 after its output. A runtime error exits with 30 and prints
    // its position. A compile error exits with 1 and prints the same message as check.
    const Row rows[] = {
        {"begin\n  Writeln('hello');\nend.\n", 0, "hello\n"},
        {"begin\n  Writeln('bye');\n  ExitProcess(7);\nend.\n", 7, "bye\n"},
        {"begin\n  Writeln(Format('%d%s', [1, Concat('a', 'b')]));\nend.\n", 0, "1ab\n"},
        {"var Z: Integer;\nbegin\n  Z := 0;\n  Writeln(IntToStr(1 div Z));\nend.\n", 30,
         "Runtime error at (4:22): Division by zero\n"},
        {"begin\n  Nope;\nend.\n", 1, "[Error] (2:3): Unknown identifier 'Nope'\n"},
    };
    for (const Row& row : rows) {
        auto f = home.writeFile("s.pas", row.script);
        Ran r = lmbtool(home, {"run", f.string()});
        EXPECT_EQ(r.status, row.status) << row.script;
        EXPECT_EQ(r.out, row.output) << row.script;
    }
    // run without a file exits with 2.
    EXPECT_EQ(lmbtool(home, {"run"}).status, 2);
}

TEST(Lmbtool, RunReadsIncludesAsTheStudioDoes)
{
    // Nested includes come from the folder of the including file; a file made on Windows is read in
    // its code page.
    lmbtest::TempHome home;
    // a.inc includes b.inc by bare name, and it is found in inc/, the folder of a.inc, not of
    // main.pas.
    home.writeFile("inc/a.inc", "{$I b.inc}\n");
    home.writeFile("inc/b.inc", "procedure Say;\nbegin\n  Writeln('caf\xE9');\nend;");
    auto f = home.writeFile("main.pas", "{$I inc/a.inc}\nbegin\n  Say;\nend.\n");
    Ran r = lmbtool(home, {"run", f.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    // The single byte above 0x7F in b.inc comes out as a two-byte sequence.
    EXPECT_EQ(r.out, "caf\xC3\xA9\n");
}

} // namespace
