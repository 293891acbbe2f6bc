// The export as a user runs it, with the programs of this build: lmbtool exports the sample, the
// exported runtime draws it, EXE2LMB gives the project back byte for byte, and a bundled folder
// runs where the system's Qt and SDL libraries are hidden.
#include "export/runtime_bundle.h"
#include "platform/process.h"
#include "support/run_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every run in a test receives the same TempHome root as runProgram's third argument, so its
// programs all share the one temporary home.
lmbtest::ProgramRun run(const lmbtest::TempHome& home, const fs::path& program,
                        const std::vector<std::string>& args)
{
    return lmbtest::runProgram(program, args, home.root());
}

// Paths are resolved under lmbtest::distDir(), so each test runs the programs and samples found
// there.
fs::path dist(const char* name)
{
    return lmbtest::distDir() / name;
}

// Compares the first 8 bytes with the PNG file signature; a file shorter than 8 bytes gives a
// shorter substring and fails.
bool isPng(const fs::path& file)
{
    return lmbtest::readFile(file).substr(0, 8) == "\x89PNG\r\n\x1A\n";
}

} // namespace

// The steps depend on each other: the snapshot at the end draws back.lmb, the file EXE2LMB
// extracted, so it also checks that the extracted project loads.
TEST(ExportEndToEnd, SingleExecutableRunsAndGivesItsProjectBack)
{
    lmbtest::TempHome home;
    const fs::path sample = dist("Samples/Welcome.lmb");
    const fs::path out = home.root() / "cd";
    const auto exported = run(home, dist("lmbtool"),
                              {"export", sample.string(), out.string(), "--single", "--version", "1.2.3",
                               "--company", "Acme", "--description", "Welcome menu"});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_NE(exported.out.find("Information: Appending project to exe file..."), std::string::npos);
    // The report must name exactly two files, Welcome.exe and then Autorun.inf, each on its own
    // line and in that order.
    EXPECT_NE(exported.out.find("Successfully exported 2 files :\n" + (out / "Welcome.exe").string() + "\n" +
                                (out / "Autorun.inf").string()),
              std::string::npos)
        << exported.out;
    EXPECT_FALSE(fs::exists(out / "lib")); // a single executable bundles nothing unless asked

    // The version command reads the resource back from the exported file, so this checks what was
    // written and not merely the options that were passed.
    const auto version = run(home, dist("lmbtool"), {"version", (out / "Welcome.exe").string()});
    ASSERT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("File version: 1.2.3.0\n"), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("040904e4 CompanyName: Acme\n"), std::string::npos);
    EXPECT_NE(version.out.find("040904e4 FileDescription: Welcome menu\n"), std::string::npos);

    // The copy's About box shows what the export wrote.
    const auto about = run(home, out / "Welcome.exe", {"/ABOUT"});
    // The /ABOUT run is expected to exit with 123 rather than 0.
    EXPECT_EQ(about.status, 123);
    // rfind with position 0 matches only at the start, so this is a prefix check: description,
    // then version, then company.
    EXPECT_EQ(about.out.rfind("Welcome menu\nVersion 1.2.3.0\nAcme\n", 0), 0u) << about.out;

    const fs::path back = home.root() / "back.lmb";
    const auto extracted = run(home, dist("EXE2LMB"), {(out / "Welcome.exe").string(), back.string()});
    ASSERT_EQ(extracted.status, 0) << extracted.out;
    // The extracted project must equal the sample byte for byte, so any padding or trailing bytes
    // left by the append would fail here.
    EXPECT_EQ(lmbtest::readFile(back), lmbtest::readFile(sample));

    const fs::path shot = home.root() / "shot.png";
    const auto drawn = run(home, out / "Welcome.exe", {"/SNAPSHOT=" + shot.string(), back.string()});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(isPng(shot));
}

// Bad option values are expected to exit with status 1 and usage errors with 2; each message only
// has to appear somewhere in stderr.
TEST(ExportEndToEnd, CommandLineRefusals)
{
    lmbtest::TempHome home;
    const std::string sample = dist("Samples/Welcome.lmb").string();
    const std::string out = (home.root() / "cd").string();
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Row rows[] = {
        {{"export", sample, out, "--version", "1.a"}, 1, "File version is in incorrect format."},
        {{"export", sample, out, "--runtime", (home.root() / "no-player.bin").string()},
         1,
         "The specified player file does not exists!"},
        {{"export", sample, out, "--prefix", "../x"}, 1, "The export prefix must be a file name"},
        {{"export", (home.root() / "none.lmb").string(), out}, 1, "none.lmb"},
        {{"export", sample}, 2, "usage: lmbtool export"},
        {{"export", sample, out, "--frobnicate"}, 2, "usage: lmbtool export"},
    };
    for (const Row& row : rows) {
        const auto r = run(home, dist("lmbtool"), row.args);
        EXPECT_EQ(r.status, row.status) << row.message;
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    }
    // This is checked once after every row, so any single refusal that created the output folder
    // fails the test.
    EXPECT_FALSE(fs::exists(out));
}

TEST(ExportEndToEnd, BundledFolderRunsWithoutTheSystemsQtAndSdl)
{
    const auto bwrap = platform::findProgram("bwrap");
    // The test is skipped if bwrap is missing, or if it cannot even run `true` with the root bound
    // read-only.
    if (!bwrap || platform::runProgram({bwrap->string(), "--ro-bind", "/", "/", "true"}) != 0)
        GTEST_SKIP() << "bubblewrap cannot make a sandbox here";
    lmbtest::TempHome home;
    const fs::path out = home.root() / "cd";
    const auto exported =
        run(home, dist("lmbtool"), {"export", dist("Samples/Welcome.lmb").string(), out.string()});
    ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
    // An export without --single bundles the libraries into lib/ and writes qt.conf beside the
    // executable.
    ASSERT_TRUE(fs::exists(out / "lib" / "libQt6Core.so.6"));
    ASSERT_TRUE(fs::exists(out / "qt.conf"));

    // Hide every Qt and SDL library of the system, and Qt's plugins, where the runtime found them.
    const auto listing = platform::runProgramForOutput({"ldd", dist("player").string()}, 1 << 20);
    ASSERT_TRUE(listing);
    fs::path libDir;
    // The folder of libQt6Core as ldd resolves it for the build's player is taken as the system
    // library folder; if it appears more than once, the last entry wins.
    for (const auto& [name, path] : exporting::parseLddOutput(listing->out)) {
        if (name.rfind("libQt6Core", 0) == 0)
            libDir = path.parent_path();
    }
    ASSERT_FALSE(libDir.empty());
    // Root is read-only, /dev and /proc are fresh, and the temporary home stays writable so the
    // snapshot PNG can be written.
    std::vector<std::string> sandbox = {
        "--ro-bind",         "/", "/", "--dev", "/dev", "--proc", "/proc", "--bind", home.root().string(),
        home.root().string()};
    // Each libQt6* and libSDL2* in that one folder is overlaid with /dev/null so it cannot load;
    // copies in any other folder stay visible.
    for (const auto& entry : fs::directory_iterator(libDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("libQt6", 0) == 0 || name.rfind("libSDL2", 0) == 0)
            sandbox.insert(sandbox.end(), {"--ro-bind", "/dev/null", entry.path().string()});
    }
    // Qt's plugin folder beside the libraries is replaced with an empty tmpfs.
    if (fs::is_directory(libDir / "qt6"))
        sandbox.insert(sandbox.end(), {"--tmpfs", (libDir / "qt6").string()});

    // Each call copies the sandbox arguments and appends the runtime, its /SNAPSHOT target and the
    // exported project, so both runs see the same hidden set.
    auto snapshot = [&](const fs::path& runtime, const fs::path& png) {
        std::vector<std::string> args = sandbox;
        args.insert(args.end(),
                    {runtime.string(), "/SNAPSHOT=" + png.string(), (out / "Welcome.lmb").string()});
        return run(home, *bwrap, args);
    };
    // The runtime of the build cannot start there: the libraries are hidden indeed.
    const auto plain = snapshot(dist("player"), home.root() / "plain.png");
    // The failing plain run shows that the hiding works; without it, the bundled run's success
    // would prove nothing.
    EXPECT_NE(plain.status, 0);
    EXPECT_NE(plain.err.find("libQt6"), std::string::npos) << plain.err;

    const auto bundled = snapshot(out / "Welcome.exe", home.root() / "bundled.png");
    EXPECT_EQ(bundled.status, 0) << bundled.err;
    EXPECT_TRUE(isPng(home.root() / "bundled.png"));
}
