// The test run with the real runtime: what the studio shows of a run (the script's messages, the
// outcome with its line, the exit code and its explanation), Stop Running, Evaluate Constant, a second
// Run while one runs, and the texts of the exit code panel.
#include "support/packed_project.h"
#include "support/temp_home.h"
#include "testrun/test_run.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

namespace fs = std::filesystem;

namespace {

// One QApplication for the whole test program, created on first use and kept until the process
// ends, as Qt needs before any widget or timer.
QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "test_testrun";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The form's timer fires every 100 ms, which lets a script end the run from Timer1OnTimer.
const char* const kForm = R"(object Form1: TForm
  Caption = 'Run'
  object Label1: TLabel
    Caption = 'Hi'
  end
  object Timer1: TTimer
    Interval = 100
  end
end
)";

// The studio as the test run sees it, with the project already saved.
class Studio : public testrun::TestRunHost {
public:
    QString file;
    QStringList lines;
    std::vector<testrun::RunRow> rows;
    // Index 0 and 1 of the status bar; a panel number is reduced to its lowest bit, so panel 2
    // writes index 0.
    QString status[2], hints[2];
    int icon = -1;
    // Set between enterRunning and leaveRunning, so a test can check that the run was left.
    bool inRunning = false;
    std::vector<QString> warnings, errors, infos;

    // Answers as if the project were already saved, so a run starts from `file` as it is.
    bool saveBeforeRun() override { return true; }
    QString projectFile() const override { return file; }
    QStringList editorLines() const override { return lines; }
    bool compiling() const override { return false; }
    void clearMessages() override { rows.clear(); }
    void addMessage(const testrun::RunRow& row) override { rows.push_back(row); }
    void setStatusText(int panel, const QString& text) override { status[panel & 1] = text; }
    void setStatusHint(int panel, const QString& hint) override { hints[panel & 1] = hint; }
    void setStatusIcon(int index) override { icon = index; }
    void enterRunning() override { inRunning = true; }
    void leaveRunning() override { inRunning = false; }
    void updateCommandStates() override {}
    void warning(const QString& text, const QString&) override { warnings.push_back(text); }
    void error(const QString& text, const QString&) override { errors.push_back(text); }
    void information(const QString& text, const QString&) override { infos.push_back(text); }

    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r.text.toStdString());
        return out;
    }
};

// Members are destroyed in reverse order, so the controller goes first and the temporary home
// last.
class TestRun : public ::testing::Test {
protected:
    lmbtest::TempHome home;
    Studio studio;
    std::unique_ptr<testrun::TestRunController> run;

    void SetUp() override
    {
        qtApp();
        run = std::make_unique<testrun::TestRunController>(studio);
        // Each test uses the player program of this build from the dist folder.
        run->setPlayerProgram(lmbtest::distDir() / "player");
    }

    void project(const std::string& script)
    {
        // Packs the script with kForm into run.lmb in the temporary home and gives the editor the
        // same text as lines.
        studio.file =
            QString::fromStdString(lmbtest::packProject(home.root(), "run", {kForm, script, {}}).string());
        studio.lines = QString::fromStdString(script).split("\n");
        // A script ending in a newline splits with a trailing empty line, which is dropped:
        // "a\nb\n" gives {"a", "b"}, and "" gives no lines at all.
        while (!studio.lines.isEmpty() && studio.lines.back().isEmpty())
            studio.lines.removeLast();
    }

    // Calls `action` once the runtime has announced itself, during the run.
    void whenAnnounced(std::function<void()> action)
    {
        // The connection lives as long as `run` and fires for every packet handled, so a test that
        // calls this more than once must disconnect in between.
        QObject::connect(run.get(), &testrun::TestRunController::linkPacketHandled, run.get(),
                         [action](quint32 message) {
                             // The action runs 50 ms later from the event loop, not inside the
                             // packet handler.
                             if (message == platform::kDebugAnnounce)
                                 QTimer::singleShot(50, action);
                         });
    }
};

TEST_F(TestRun, ScriptMessagesOutcomeAndExitCode)
{
    project("procedure Form1OnCreate(Sender: TObject);\n"
            "begin\n"
            "  SendCommandToDebugger(DC_HINT, 'a hint   ');\n"
            "  SendCommandToDebugger(DC_WARNING, 'a warning');\n"
            "  SendCommandToDebugger(DC_ERROR, StringOfChar('e', 300));\n"
            "  SendCommandToDebugger(DC_HINT, '   ');\n"
            "end;\n"
            "procedure Timer1OnTimer(Sender: TObject);\n"
            "begin\n"
            "  Form1.Close;\n"
            "end;\n");
    // The checks below rely on run() returning only once the runtime has ended.
    run->run();
    // Expected: trailing spaces are trimmed, a message of spaces only adds no row, and the
    // 300-character error is cut to 255 characters.
    EXPECT_EQ(studio.rowTexts(),
              (std::vector<std::string>{"[Hint]: a hint", "[Warning]: a warning",
                                        "[Error]: " + std::string(255, 'e'), "Successfully executed"}));
    ASSERT_EQ(studio.rows.size(), 4u);
    // Icons 1, 2 and 3 mark hint, warning and error; the closing row names no line (-1).
    EXPECT_EQ(studio.rows[0].icon, 1);
    EXPECT_EQ(studio.rows[1].icon, 2);
    EXPECT_EQ(studio.rows[2].icon, 3);
    EXPECT_EQ(studio.rows[3].row, -1);
    EXPECT_EQ(studio.status[1], "Exit Code: 0");
    EXPECT_EQ(studio.hints[1], "Explanation:\r\nOK (Normal Process Termination)");
    // After the run nothing is running and the process id is back to 0.
    EXPECT_FALSE(run->running());
    EXPECT_FALSE(studio.inRunning);
    EXPECT_EQ(run->processId(), 0);
}

TEST_F(TestRun, RuntimeErrorsNameTheirLine)
{
    struct Case {
        const char* script;
        std::string row;
        int line;
    } cases[] = {
        {"procedure Timer1OnTimer(Sender: TObject);\n"
         "var Zero: Integer;\n"
         "begin\n"
         "  Zero := StrToInt('0');\n"
         "  Timer1.Tag := 1 div Zero;\n"
         "end;\n",
         "[Warning] Runtime error at line 5 : \"Division by zero\".", 5},
        // An error of the generated main block lies after the editor's text.
        {"procedure Form1OnCreate(Sender: TObject);\n"
         "begin\n"
         "  Form1.Free;\n"
         "end;\n",
         "[Warning] Runtime error at line -1 : \"Object already freed\".", -1},
    };
    // One controller runs every case; project() replaces the saved file and the editor lines
    // before each run.
    for (const Case& c : cases) {
        project(c.script);
        run->run();
        ASSERT_FALSE(studio.rows.empty()) << c.script;
        EXPECT_EQ(studio.rows.back().text.toStdString(), c.row);
        // The row is the editor line of the failing statement; the column stays 0 in both cases.
        EXPECT_EQ(studio.rows.back().row, c.line);
        EXPECT_EQ(studio.rows.back().column, 0);
        EXPECT_EQ(studio.rows.back().icon, 3);
        // Both runtime errors end the run with exit code 30.
        EXPECT_EQ(studio.status[1], "Exit Code: 30");
    }
}

TEST_F(TestRun, StopRunningEndsWith10)
{
    // A runtime that waits in its event loop hears the request; one stuck in a loop of the script is
    // ended all the same.
    for (const char* script :
         {"", "procedure Form1OnCreate(Sender: TObject);\nbegin\n  while True do ;\nend;\n"}) {
        project(script);
        // The stop request goes out 50 ms after the runtime announces itself, for the idle form
        // and the endless loop alike.
        whenAnnounced([this] { run->stop(); });
        run->run();
        EXPECT_EQ(run->lastExitCode(), 10u) << script;
        EXPECT_EQ(studio.status[1], "Exit Code: 10");
        EXPECT_EQ(
            studio.hints[1],
            "Explanation:\r\nYou used the \"Stop Running\" Command and the program was forced to close.");
        // Drops every connection from `run`'s signals, or the next iteration would ask for a stop
        // twice.
        run->disconnect();
    }
}

TEST_F(TestRun, EvaluateConstantAndRunWhileRunning)
{
    project("");
    // Counts evaluate packets, so the stop is asked for only after the first answer.
    int step = 0;
    QObject::connect(run.get(), &testrun::TestRunController::linkPacketHandled, run.get(),
                     [&](quint32 message) {
                         if (message == platform::kDebugAnnounce)
                             QTimer::singleShot(50, [&] {
                                 run->run(); // F9 while a runtime runs
                                 run->evaluate("%SRCDIR%");
                             });
                         // step++ == 0 holds only for the first evaluate packet; later ones do not
                         // stop again.
                         if (message == platform::kDebugEvaluate && step++ == 0)
                             run->stop();
                     });
    run->run();
    EXPECT_EQ(studio.warnings,
              (std::vector<QString>{"You must first stop the running project (USE CTRL+F2)"}));
    const std::string dist = lmbtest::distDir().string();
    // The only row is the evaluation; %SRCDIR% is expected to be the folder holding the player
    // program, also shown as an information message.
    EXPECT_EQ(studio.rowTexts(),
              (std::vector<std::string>{"Constant \"%SRCDIR%\" evaluated to \"" + dist + "\""}));
    EXPECT_EQ(studio.infos, (std::vector<QString>{QString::fromStdString(dist)}));
}

TEST_F(TestRun, ExitCodeWithTheTopBitSet)
{
    project("");
    // SIGABRT, not SIGSEGV: a sanitized build's runtime turns a SEGV into an ordinary exit.
    whenAnnounced([this] { ::kill(static_cast<pid_t>(run->processId()), SIGABRT); });
    run->run();
    // An exit code with the top bit set is shown in hexadecimal, and no explanation matches it.
    EXPECT_EQ(studio.status[1], "Exit Code: 0x80000006");
    EXPECT_EQ(studio.hints[1], "Explanation:\r\nNo Explanation.");
}

TEST(ExitCodePanel, CaptionsAndExplanations)
{
    // 0x7fffffff is still decimal while 0xffffffff is hexadecimal: only codes with the top bit set
    // take the hex form.
    const std::pair<std::uint32_t, const char*> rows[] = {
        {0, "Exit Code: 0"},
        {102, "Exit Code: 102"},
        {4294967295u, "Exit Code: 0xffffffff"},
        {0x7fffffff, "Exit Code: 2147483647"},
    };
    for (const auto& [code, caption] : rows)
        EXPECT_EQ(testrun::exitCodeCaption(code).toStdString(), caption);
    // Code 123 has an explanation of its own; 7 has none.
    EXPECT_EQ(testrun::exitCodeHint(123).toStdString(),
              "Explanation:\r\nThe \"/ABOUT\" switch was used on the command line.");
    EXPECT_EQ(testrun::exitCodeHint(7).toStdString(), "Explanation:\r\nNo Explanation.");
}

TEST(RunMessages, PositionsNameEditorLines)
{
    const QStringList lines{"ab", "", "cde", "f"};
    const std::pair<std::int64_t, int> rows[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 4}, {7, -1}};
    for (const auto& [position, line] : rows)
        EXPECT_EQ(testrun::lineOfPosition(lines, position), line) << position;
}

} // namespace
