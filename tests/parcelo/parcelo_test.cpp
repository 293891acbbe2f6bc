// Runs the parcelo program of this build against stand-in `xdg-email` programs that record their
// command line, and checks the exit status the studio reads.
#include "support/run_program.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each Mailer owns a temporary home with a bin folder and makes that folder the whole PATH until
// it is destroyed. Members initialize in declaration order, so home exists before bin is derived
// from it.
struct Mailer {
    lmbtest::TempHome home;
    fs::path bin = home.root() / "bin";
    // Read during member initialization, which runs before the constructor body replaces PATH. An
    // unset PATH is saved as "" and restored as an empty string.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    // The stand-in answers with `status` after writing its arguments, one a line.
    explicit Mailer(const std::string& script = {})
    {
        fs::create_directories(bin);
        // An empty script writes no xdg-email at all, so the lookup through PATH finds nothing;
        // the "no xdg-email" row relies on this.
        if (!script.empty()) {
            home.writeFile("bin/xdg-email", script);
            // owner_all includes execute, so the script can be started directly through its #!
            // line.
            fs::permissions(bin / "xdg-email", fs::perms::owner_all);
        }
        ::setenv("PATH", bin.c_str(), 1); // nothing else: no real mail client is ever reached
    }
    ~Mailer() { ::setenv("PATH", savedPath.c_str(), 1); }

    static std::string recording(int status)
    {
        return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/args\"\nexit " +
               std::to_string(status) + "\n";
    }
    lmbtest::ProgramRun run(const std::vector<std::string>& args)
    {
        return lmbtest::runProgram(lmbtest::distDir() / "parcelo", args, home.root());
    }
    // Reads the file the script wrote. Tests that expect no mail call check that this file is
    // absent instead.
    std::string args() const { return lmbtest::readFile(bin / "args"); }
};

} // namespace

TEST(Parcelo, HandsTheProjectToTheMailClient)
{
    Mailer m(Mailer::recording(0));
    const fs::path project = m.home.writeFile("work/My Menu.lmb", "project");
    // Only the first argument is sent; "ignored" must not appear in the recorded command line.
    const auto r = m.run({project.string(), "ignored"});
    EXPECT_EQ(r.status, 0);
    // Each option is followed by its value on the next line. The body itself holds a CRLF between
    // its two sentences, while the script separates arguments with LF.
    EXPECT_EQ(m.args(), "--subject\nLumeni Zarerud Project\n"
                        "--body\nTo open this file you need Lumeni Zarerud\r\n"
                        "Get your free copy of Lumeni Zarerud from https://lumeni-zarerud.example/\n"
                        "--attach\n" +
                            project.string() + "\n");
}

TEST(Parcelo, NothingToSendEndsAtOnce)
{
    Mailer m(Mailer::recording(0));
    // No arguments, a path that does not exist, and a directory: each must exit 0 without running
    // xdg-email, which shows as no args file.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {(m.home.root() / "none.lmb").string()}, {m.home.root().string()}}) {
        EXPECT_EQ(m.run(args).status, 0);
        EXPECT_FALSE(fs::exists(m.bin / "args"));
    }
}

TEST(Parcelo, StatusesOfTheMailHandOff)
{
    struct Row {
        const char* what;
        std::string script; // empty: no xdg-email at all
        int status;
    };
    // Maps xdg-email outcomes to parcelo's exit code. A missing or unstartable program, or exit 3,
    // gives 1. Exits 4 and 1 give 2. Exit 2 gives 11, and exit 5 gives 12.
    const Row rows[] = {
        {"no xdg-email", "", 1},
        {"xdg-email that cannot start", "#!/no/such/interpreter\n", 1},
        {"no mail client", Mailer::recording(3), 1},
        {"the action failed", Mailer::recording(4), 2},
        {"wrong command line", Mailer::recording(1), 2},
        {"attachment missing", Mailer::recording(2), 11},
        {"attachment unreadable", Mailer::recording(5), 12},
    };
    for (const Row& row : rows) {
        // A fresh Mailer per row gives each row its own home and no leftover args file. Its
        // destructor restores PATH at the end of each iteration.
        Mailer m(row.script);
        const fs::path project = m.home.writeFile("p.lmb", "project");
        EXPECT_EQ(m.run({project.string()}).status, row.status) << row.what;
    }
}

TEST(Parcelo, CarriesItsVersionInformation)
{
    lmbtest::TempHome home;
    // lmbtool's version command reports parcelo's version information. Only substrings are
    // checked, not the whole output.
    const auto r = lmbtest::runProgram(lmbtest::distDir() / "lmbtool",
                                       {"version", (lmbtest::distDir() / "parcelo").string()}, home.root());
    // ASSERT stops before the find checks, so a failed lmbtool run shows its stderr.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("File version: 1.0.0.0\n"), std::string::npos);
    EXPECT_NE(r.out.find("040904e4 FileDescription: Simple Parcelo application\n"), std::string::npos);
    EXPECT_NE(r.out.find("040904e4 OriginalFilename: parcelo.exe\n"), std::string::npos);
}
