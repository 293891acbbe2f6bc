// The disk fails under a real save: the project save, lmbtool pack and EXE2LMB run under the fault
// shim (tests/support/fault_shim.c), once to count their file calls and then once for every one of
// them, failing that call. Each run must end in one of two ways: saved, and the file reads back
// complete; or refused with a message, the old file byte for byte as it was and nothing beside it.
#include "export/single_executable.h"
#include "reliability_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

using namespace reliability;

namespace {

struct Sweep {
    fs::path program;
    std::vector<std::string> args;
    fs::path target;
    std::optional<std::string> old; // the target before each run; nothing: there is none
    bool named = false;             // the file system cannot make files without a name
    // What the target holds when it is complete, in the terms `contentOf` gives.
    std::function<std::string(const fs::path&)> contentOf;
};

std::vector<std::string> shimEnvironment(const fs::path& report, long failAt, bool named)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = {
        "LD_PRELOAD=" + faultShim().string(), "LMB_FAULT_REPORT=" + report.string(),
        // The shim comes first in a sanitized program; the sanitizer is told that this is meant.
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"};
    if (failAt > 0)
        env.push_back("LMB_FAULT_AT=" + std::to_string(failAt));
    if (named)
        env.push_back("LMB_FAULT_NO_TMPFILE=1");
    return env;
}

void runSweep(const lmbtest::TempHome& home, const Sweep& s)
{
    const fs::path report = home.root() / "fault-report";
    const fs::path dir = s.target.parent_path();
    const auto restore = [&] {
        if (s.old)
            home.writeFile(s.target.lexically_relative(home.root()).string(), *s.old);
        else
            fs::remove(s.target);
    };
    restore();
    const std::set<std::string> before = namesIn(dir);
    std::set<std::string> after = before;
    after.insert(s.target.filename().string());

    const lmbtest::ProgramRun clean =
        lmbtest::runProgram(s.program, s.args, home.root(), {shimEnvironment(report, 0, s.named), {}, {}});
    ASSERT_EQ(clean.status, 0) << clean.err;
    const std::string complete = s.contentOf(s.target);
    ASSERT_FALSE(complete.empty());
    long calls = 0;
    std::istringstream(lmbtest::readFile(report)) >> calls;
    ASSERT_GT(calls, 5) << "the shim is not loaded";

    int saved = 0, refused = 0;
    for (long n = 1; n <= calls; ++n) {
        restore();
        const lmbtest::ProgramRun r = lmbtest::runProgram(s.program, s.args, home.root(),
                                                          {shimEnvironment(report, n, s.named), {}, {}});
        std::istringstream reported(lmbtest::readFile(report));
        long counted = 0;
        std::string failedCall;
        reported >> counted >> failedCall;
        SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls) + " (" +
                     failedCall + ")");
        if (r.status == 0) {
            ++saved;
            EXPECT_TRUE(s.contentOf(s.target) == complete) << "saved, but not complete";
            EXPECT_EQ(namesIn(dir), after);
        } else {
            ++refused;
            EXPECT_GT(r.status, 0) << "ended by a signal";
            EXPECT_FALSE(r.err.empty() && r.out.find("error") == std::string::npos)
                << "refused without a word";
            if (s.old) {
                EXPECT_TRUE(lmbtest::readFile(s.target) == *s.old) << "the old file changed";
            }
            EXPECT_EQ(namesIn(dir), before) << r.err;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(saved, 0) << "every failure refused: the counting and the runs disagree";
}

class FaultInjection : public testing::TestWithParam<bool> {
protected:
    lmbtest::TempHome home;
    bool named() const { return GetParam(); }
};

} // namespace

TEST_P(FaultInjection, ProjectSave)
{
    const fs::path source = home.root() / "source.lmb";
    saveSampleProject(home, source, 60000, "new");
    const fs::path target = home.root() / "work" / "Menu.lmb";
    fs::create_directories(target.parent_path());
    saveSampleProject(home, target, 20000, "old");
    Sweep s;
    s.program = saveProgram();
    s.args = {source.string(), target.string()};
    s.target = target;
    s.old = lmbtest::readFile(target);
    s.named = named();
    s.contentOf = projectContent;
    runSweep(home, s);
}

TEST_P(FaultInjection, LmbtoolPack)
{
    const fs::path source = home.root() / "source.lmb";
    saveSampleProject(home, source, 60000, "new");
    const fs::path dir = home.root() / "unpacked";
    const lmbtest::ProgramRun unpacked = lmbtest::runProgram(
        lmbtest::distDir() / "lmbtool", {"unpack", source.string(), dir.string()}, home.root());
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const fs::path target = home.root() / "work" / "Menu.lmb";
    fs::create_directories(target.parent_path());
    saveSampleProject(home, target, 20000, "old");
    Sweep s;
    s.program = lmbtest::distDir() / "lmbtool";
    s.args = {"pack", dir.string(), target.string()};
    s.target = target;
    s.old = lmbtest::readFile(target);
    s.named = named();
    s.contentOf = projectContent;
    runSweep(home, s);
}

TEST_P(FaultInjection, Exe2Lmb)
{
    std::string runtime(4096, '\x90');
    runtime.replace(0, 64, std::string(64, '\0'));
    const fs::path exe = home.writeFile("app.exe", runtime);
    const std::string payload = randomBytes(300000, 8);
    exporting::AppendProjectToExe(exe, home.writeFile("p.lmb", payload));
    const fs::path target = home.root() / "work" / "Out.lmb";
    fs::create_directories(target.parent_path());
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing output" : "a new output");
        Sweep s;
        s.program = lmbtest::distDir() / "EXE2LMB";
        s.args = {exe.string(), target.string()};
        s.target = target;
        if (existing)
            s.old = "an older project";
        s.named = named();
        s.contentOf = [](const fs::path& p) { return lmbtest::readFile(p); };
        runSweep(home, s);
        EXPECT_EQ(lmbtest::readFile(target), payload);
    }
}

INSTANTIATE_TEST_SUITE_P(OnAFailingDisk, FaultInjection, testing::Bool(),
                         [](const auto& info) { return info.param ? "NamedTemporary" : "UnnamedFile"; });
