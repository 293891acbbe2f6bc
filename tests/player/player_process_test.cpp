// The runtime as a program: its switches, where it finds its project, its embedded files and its
// temporary folder, its exit codes.
#include "export/single_executable.h"
#include "support/packed_project.h"
#include "support/run_program.h"
#include "support/temp_home.h"

#include <chrono>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

const char* const kForm = R"(object Form1: TForm
  Caption = 'Runtime'
  object Label1: TLabel
    Caption = 'Hi'
  end
  object Timer1: TTimer
    Interval = 1000
  end
end
)";

// Ends at once with 40 + the number of run parameters, so the exit code tells which project ran and
// what it was given.
const char* const kCountParameters = "procedure Form1OnCreate(Sender: TObject);\n"
                                     "begin\n"
                                     "  ExitProcess(40 + ParamCount);\n"
                                     "end;\n";

fs::path player()
{
    return lmbtest::distDir() / "player";
}

// Folders named like %TMPAPPDIR% in the temporary folder.
int appDirsIn(const fs::path& tmp)
{
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("lmb-", 0) == 0 && name.ends_with("_al"))
            ++n;
    }
    return n;
}

// Files of that name anywhere below `folder`.
int filesNamedIn(const fs::path& folder, const std::string& name)
{
    int n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->path().filename() == name;
    return n;
}

bool waitUntil(const std::function<bool()>& condition, milliseconds timeout = seconds(10))
{
    const auto until = steady_clock::now() + timeout;
    while (!condition()) {
        if (steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

TEST(PlayerProcess, SwitchesAndNoProject)
{
    lmbtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {{"/?"}, 124},
        {{"/ABOUT"}, 123},
        {{"/about"}, 123},
        {{"/DFP"}, 50},
        {{(home.root() / "missing.lmb").string()}, 102},
        {{}, 102}, // no project beside the program either
    };
    for (const Row& r : rows) {
        const lmbtest::ProgramRun run = lmbtest::runProgram(player(), r.args, home.root());
        EXPECT_EQ(run.status, r.status) << (r.args.empty() ? "" : r.args[0]) << run.err;
    }
    EXPECT_NE(lmbtest::runProgram(player(), {"/?"}, home.root()).out.find("player /ABOUT"),
              std::string::npos);
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

TEST(PlayerProcess, FindsItsProjectByArgumentAppendedAndBeside)
{
    lmbtest::TempHome home;
    const fs::path project = lmbtest::packProject(home.root(), "count", {kForm, kCountParameters, {}});

    // The first argument.
    EXPECT_EQ(lmbtest::runProgram(player(), {project.string(), "a", "b"}, home.root()).status, 42);

    // Appended to a copy of the runtime: every argument is a run parameter.
    const fs::path single = home.root() / "single" / "menu.exe";
    fs::create_directories(single.parent_path());
    fs::copy_file(player(), single);
    exporting::AppendProjectToExe(single, project);
    EXPECT_EQ(lmbtest::runProgram(single, {"x"}, home.root()).status, 41);

    // <own base name>.lmb beside a copy of the runtime.
    const fs::path folder = home.root() / "folder";
    fs::create_directories(folder);
    fs::copy_file(player(), folder / "menu");
    fs::copy_file(project, folder / "menu.lmb");
    EXPECT_EQ(lmbtest::runProgram(folder / "menu", {}, home.root()).status, 40);
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

TEST(PlayerProcess, EmbeddedFilesAreThereWhileItRuns)
{
    lmbtest::TempHome home;
    const fs::path project = lmbtest::packProject(
        home.root(), "embedded",
        {kForm,
         "procedure Form1OnCreate(Sender: TObject);\n"
         "begin\n"
         "  if ReadStringFromFile(RepConst('%Embedded%\\data.txt')) = 'payload' then ExitProcess(21);\n"
         "  ExitProcess(22);\n"
         "end;\n",
         {{"data.txt", "payload"}}});
    EXPECT_EQ(lmbtest::runProgram(player(), {project.string()}, home.root()).status, 21);
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

TEST(PlayerProcess, ScriptErrorsEndWith30)
{
    lmbtest::TempHome home;
    const fs::path project =
        lmbtest::packProject(home.root(), "error",
                             {kForm,
                              "procedure Form1OnCreate(Sender: TObject);\n"
                              "begin\n"
                              "  Label1.Caption := IntToStr(10 div StrToInt(Label1.Caption + '0') - 1);\n"
                              "end;\n",
                              {}});
    const lmbtest::ProgramRun r = lmbtest::runProgram(player(), {project.string()}, home.root());
    EXPECT_EQ(r.status, 30);
    EXPECT_NE(r.err.find("Runtime error at (3:"), std::string::npos) << r.err;
    EXPECT_EQ(appDirsIn(home.tmp()), 0);
}

// Killed from outside (as Stop Running does when the runtime does not end), it still leaves no
// temporary folder behind.
TEST(PlayerProcess, TemporaryFolderGoesAlsoWhenKilled)
{
    lmbtest::TempHome home;
    const fs::path project = lmbtest::packProject(home.root(), "waits", {kForm, "", {{"big.bin", "x"}}});
    const std::string exe = player().string(), arg = project.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(exe.c_str(), exe.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // The folder appears a moment before the helper that removes it is started; the embedded file is
    // unpacked after that, so once it is there the runtime is running with its helper.
    EXPECT_TRUE(
        waitUntil([&] { return appDirsIn(home.tmp()) == 1 && filesNamedIn(home.tmp(), "big.bin") == 1; }));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(waitUntil([&] { return appDirsIn(home.tmp()) == 0; }));
}

} // namespace
