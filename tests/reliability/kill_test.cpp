// Saves killed with SIGKILL at moments drawn from a fixed seed: after each kill the target holds the
// old file or the complete new one, and nothing else is beside it. Where the file system cannot
// make files without a name (simulated by the fault shim), a killed save may leave its locked
// temporary behind; the next save into the folder removes it.
#include "export/single_executable.h"
#include "reliability_support.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

using namespace reliability;

namespace {

constexpr int kKills = 20;

struct KillRun {
    fs::path program;
    std::vector<std::string> args;
    fs::path target;
    std::string old;
    std::function<std::string(const fs::path&)> contentOf;
    bool named = false;
};

std::vector<std::string> environment(bool named)
{
    if (!named)
        return {};
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" + faultShim().string(), "LMB_FAULT_NO_TMPFILE=1",
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                "verify_asan_link_order=0"};
}

bool isOurTemporary(const std::string& name, const std::string& target)
{
    return name.size() == 9 + target.size() &&
           std::regex_match(name.substr(0, 9), std::regex("lmb-[0-9A-V]{5}")) && name.substr(9) == target;
}

void killRepeatedly(const lmbtest::TempHome& home, const KillRun& k)
{
    const fs::path dir = k.target.parent_path();
    const std::string name = k.target.filename().string();
    const auto restore = [&] { home.writeFile(k.target.lexically_relative(home.root()).string(), k.old); };
    const auto clearScratch = [&] {
        for (const auto& e : fs::directory_iterator(home.tmp()))
            fs::remove_all(e.path());
    };
    restore();
    const std::set<std::string> before = namesIn(dir);

    // The kills fall within the time a save takes here: the quicker of two clean runs.
    std::chrono::microseconds took = std::chrono::hours(1);
    for (int i = 0; i < 2; ++i) {
        restore();
        const auto t0 = std::chrono::steady_clock::now();
        const lmbtest::ProgramRun clean =
            lmbtest::runProgram(k.program, k.args, home.root(), {environment(k.named), {}, {}});
        took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - t0));
        ASSERT_EQ(clean.status, 0) << clean.err;
    }
    const std::string complete = k.contentOf(k.target);
    ASSERT_FALSE(complete.empty());
    clearScratch();

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> moment(0, took.count());
    int killed = 0;
    for (int i = 0; i < kKills; ++i) {
        restore();
        const std::chrono::microseconds at(moment(rng));
        const lmbtest::ProgramRun r =
            lmbtest::runProgram(k.program, k.args, home.root(), {environment(k.named), at, {}});
        SCOPED_TRACE("kill " + std::to_string(i) + " after " + std::to_string(at.count()) + " us");
        killed += r.killed;
        if (!r.killed) {
            EXPECT_EQ(r.status, 0) << r.err;
        }
        const std::string now = lmbtest::readFile(k.target);
        EXPECT_TRUE(now == k.old || k.contentOf(k.target) == complete)
            << "neither the old file nor the new one";
        for (const std::string& n : namesIn(dir)) {
            if (before.count(n))
                continue;
            // Only a save that could not do without a name may leave one, and only its own.
            EXPECT_TRUE(k.named && isOurTemporary(n, name)) << "left behind: " << n;
        }
        clearScratch();
    }
    EXPECT_GE(killed, kKills / 4) << "the kills came too late to test anything";

    // The next save removes what the killed ones left.
    restore();
    const lmbtest::ProgramRun next =
        lmbtest::runProgram(k.program, k.args, home.root(), {environment(k.named), {}, {}});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(namesIn(dir), before);
    EXPECT_TRUE(k.contentOf(k.target) == complete);
}

class KilledSave : public testing::TestWithParam<bool> {
protected:
    lmbtest::TempHome home;
};

} // namespace

TEST_P(KilledSave, ProjectSave)
{
    const fs::path source = home.root() / "source.lmb";
    saveSampleProject(home, source, 4 << 20, "new");
    const fs::path target = home.root() / "work" / "Menu.lmb";
    fs::create_directories(target.parent_path());
    saveSampleProject(home, target, 20000, "old");
    home.writeFile("work/lmb-0000Anotes.txt", "a file of the user's that looks like a temporary");
    KillRun k;
    k.program = saveProgram();
    k.args = {source.string(), target.string()};
    k.target = target;
    k.old = lmbtest::readFile(target);
    k.contentOf = projectContent;
    k.named = GetParam();
    killRepeatedly(home, k);
}

TEST_P(KilledSave, Exe2Lmb)
{
    std::string runtime(4096, '\x90');
    runtime.replace(0, 64, std::string(64, '\0'));
    const fs::path exe = home.writeFile("app.exe", runtime);
    const std::string payload = randomBytes(12 << 20, 4);
    exporting::AppendProjectToExe(exe, home.writeFile("p.lmb", payload));
    fs::remove(home.root() / "p.lmb");
    KillRun k;
    k.program = lmbtest::distDir() / "EXE2LMB";
    k.target = home.root() / "work" / "Out.lmb";
    fs::create_directories(k.target.parent_path());
    k.args = {exe.string(), k.target.string()};
    k.old = "an older project";
    k.contentOf = [](const fs::path& p) { return lmbtest::readFile(p); };
    k.named = GetParam();
    killRepeatedly(home, k);
}

INSTANTIATE_TEST_SUITE_P(AtRandomMoments, KilledSave, testing::Bool(),
                         [](const auto& info) { return info.param ? "NamedTemporary" : "UnnamedFile"; });
