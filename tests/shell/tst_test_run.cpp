// The test run from the main window with the real runtime: Run saves and starts it, the script's
// rows and the outcome arrive in the Messages list, the exit code is explained in the status bar;
// while it runs the caption is marked, the script read-only, the design form aside, the commands
// switched and closing refused; Stop Running, Evaluate Constant and F9 during a run.
#include "designer/design_form_window.h"
#include "editor/code_editor.h"
#include "shell/messages_panel.h"
#include "shell/status_bar.h"
#include "studio_fixture.h"
#include "support/packed_project.h"
#include "testrun/testrun_feature.h"

#include <QAction>
#include <QComboBox>
#include <QTimer>

using namespace lmbtest;

namespace {

// The form's timer ticks every 200 ms, and the scripts below use its handler either to close
// Form1, which ends the run by itself, or to raise a runtime error. Label1 only gives the form
// some content.
const char* const kForm = R"(object Form1: TForm
  Caption = 'Run'
  object Label1: TLabel
    Caption = 'Hi'
  end
  object Timer1: TTimer
    Interval = 200
  end
end
)";

// Collects each Messages row's text in list order, so a QCOMPARE against a QStringList checks both
// the wording and the order of the rows. It gives an empty list when the panel has no rows.
QStringList rowTexts(shell::TMainForm& m)
{
    QStringList out;
    for (int i = 0; i < m.messages()->count(); ++i)
        out << m.messages()->rowAt(i).text;
    return out;
}

} // namespace

class TestTestRun : public QObject {
    Q_OBJECT
private slots:
    void runSavesRunsAndReports();
    void runtimeErrorsNameTheirLine();
    void stopEvaluateAndRunWhileRunning();

private:
    // Opens a packed project in the studio and points the test run at the runtime of the build.
    void open(Studio& s, const std::string& script)
    {
        // The project file is packed under the studio's home from the form text above and the
        // given script.
        const auto file = packProject(s.home.root(), "project", {kForm, script, {}});
        QVERIFY(s.main->LoadProject(QString::fromStdString(file.string()), true));
        s.main->testRun()->controller().setPlayerProgram(distDir() / "player");
    }
    // Runs the action 100 ms after the controller has handled a kDebugAnnounce packet from the
    // running program. The single shot moves the action out of the packet handler and into the
    // event loop. Each call adds one more connection, so calling this twice would run both
    // actions.
    void whenAnnounced(Studio& s, std::function<void()> action)
    {
        auto& run = s.main->testRun()->controller();
        connect(&run, &testrun::TestRunController::linkPacketHandled, &run, [action](quint32 message) {
            if (message == platform::kDebugAnnounce)
                QTimer::singleShot(100, action);
        });
    }
};

void TestTestRun::runSavesRunsAndReports()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Form1OnCreate sends one row of each kind to the debugger, and the timer then closes the form
    // after 200 ms, so the run ends normally with exit code 0.
    open(s, "procedure Form1OnCreate(Sender: TObject);\n"
            "begin\n"
            "  SendCommandToDebugger(DC_HINT, 'a hint');\n"
            "  SendCommandToDebugger(DC_WARNING, 'a warning');\n"
            "  SendCommandToDebugger(DC_ERROR, 'an error');\n"
            "end;\n"
            "procedure Timer1OnTimer(Sender: TObject);\n"
            "begin\n"
            "  Form1.Close;\n"
            "end;\n");
    // An edit since the last save: Run saves (and so compiles) first.
    m.codeEditor()->setLines(m.codeEditor()->lines() << "// changed");
    // With the project marked as modified, Run has to save and compile before it starts, and the
    // check after the run expects the flag cleared again.
    m.setModified(true);
    const QString caption = m.windowTitle();
    // Each default is the value its check below rejects. If the announce callback never ran, every
    // one of those checks would fail instead of passing by chance.
    struct During {
        QString caption;
        bool readOnly = false, designFormShown = true, runEnabled = true, stopEnabled = false;
        bool closed = true;
        int boxes = 0;
    } during;
    whenAnnounced(s, [&] {
        during.caption = m.windowTitle();
        during.readOnly = m.codeEditor()->isReadOnly();
        during.designFormShown = m.designForm() && m.designForm()->isVisible();
        during.runEnabled = m.action("TBXItem41")->isEnabled();
        during.stopEnabled = m.action("TBXItem42")->isEnabled();
        // Closing while the program runs must be refused. The refusal is read back through
        // visibility and the number of message boxes the prompter has recorded.
        m.close();
        during.closed = !m.isVisible();
        during.boxes = static_cast<int>(s.prompter.boxes.size());
    });
    // The checks that follow run as soon as trigger returns. By then the announce callback and the
    // timer's close have both happened and the run has ended.
    m.action("TBXItem41")->trigger();

    QVERIFY(!m.modified());
    // The save's compile lists its row first.
    QCOMPARE(rowTexts(m), QStringList({"Succesfully compiled", "[Hint]: a hint", "[Warning]: a warning",
                                       "[Error]: an error", "Successfully executed"}));
    // Hint and success rows share icon 1, the warning row has icon 2 and the error row has icon 3.
    // Row 0, the compile row, is not checked.
    QCOMPARE(m.messages()->rowAt(1).icon, 1);
    QCOMPARE(m.messages()->rowAt(2).icon, 2);
    QCOMPARE(m.messages()->rowAt(3).icon, 3);
    QCOMPARE(m.messages()->rowAt(4).icon, 1);
    QCOMPARE(m.studioStatusBar()->panelText(1), QString("Exit Code: 0"));
    QCOMPARE(m.studioStatusBar()->panelHint(1), QString("Explanation:\r\nOK (Normal Process Termination)"));

    QCOMPARE(during.caption, caption + "  [Running]");
    QVERIFY(during.readOnly);
    QVERIFY(!during.designFormShown);
    QVERIFY(!during.runEnabled);
    QVERIFY(during.stopEnabled);
    QVERIFY(!during.closed);
    // Exactly one box is expected, and it is the refusal of the close above.
    QCOMPARE(during.boxes, 1);
    QCOMPARE(s.prompter.boxes[0].text, QString("You must first stop the running project (USE CTRL+F2)"));

    // Afterwards everything is back.
    QCOMPARE(m.windowTitle(), caption);
    QCOMPARE(m.studioStatusBar()->panelText(0), QString("For Help, press F1"));
    QVERIFY(!m.codeEditor()->isReadOnly());
    QVERIFY(m.designForm()->isVisible());
    QVERIFY(m.action("TBXItem41")->isEnabled());
    QVERIFY(!m.action("TBXItem42")->isEnabled());
    QVERIFY(!m.testRunActive());
}

void TestTestRun::runtimeErrorsNameTheirLine()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    open(s, "procedure Timer1OnTimer(Sender: TObject);\n"
            "var Zero: Integer;\n"
            "begin\n"
            "  Zero := StrToInt('0');\n"
            "  Timer1.Tag := 1 div Zero;\n"
            "end;\n");
    m.action("TBXItem41")->trigger();
    // Nothing was edited since loading, so no save-and-compile row comes before the error row.
    QCOMPARE(m.messages()->count(), 1);
    const shell::MessageRow row = m.messages()->rowAt(0);
    QCOMPARE(row.text, QString("[Warning] Runtime error at line 5 : \"Division by zero\"."));
    QCOMPARE(row.row, 5);
    QCOMPARE(row.column, 0);
    QCOMPARE(row.icon, 3);
    QCOMPARE(m.studioStatusBar()->panelText(1), QString("Exit Code: 30"));

    // Loading a second project into the same studio leaves only the new error in row 0. Freeing
    // Form1 inside its own OnCreate is reported with row -1, because no script line is named.
    open(s, "procedure Form1OnCreate(Sender: TObject);\nbegin\n  Form1.Free;\nend;\n");
    m.action("TBXItem41")->trigger();
    QCOMPARE(m.messages()->rowAt(0).text,
             QString("[Warning] Runtime error at line -1 : \"Object already freed\"."));
    QCOMPARE(m.messages()->rowAt(0).row, -1);
}

void TestTestRun::stopEvaluateAndRunWhileRunning()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // The script is empty, so the program never ends by itself and only Stop Running ends it.
    open(s, "");
    // Evaluate Constant answers from the runtime; Stop Running then ends it.
    s.prompter.dialogs << [](QDialog& d) {
        d.findChild<QComboBox*>()->setEditText("%SRCDIR%");
        d.accept();
        return d.result();
    };
    auto& run = m.testRun()->controller();
    // Once the evaluation's answer packet has been handled, the run is stopped. Stopping gives
    // exit code 10 and the stop explanation instead of the normal one.
    connect(&run, &testrun::TestRunController::linkPacketHandled, &run, [&](quint32 message) {
        if (message == platform::kDebugEvaluate)
            m.action("TBXItem42")->trigger();
    });
    whenAnnounced(s, [&] {
        // Run while a run is active is refused, which is the first box, "Unable to run project".
        // TBXItem43 then opens the dialog that the handler above fills in.
        m.testRun()->Run(); // F9 while running
        m.action("TBXItem43")->trigger();
    });
    m.action("TBXItem41")->trigger();
    const QString dist = QString::fromStdString(distDir().string());
    // After a stop, the Messages list holds the evaluation row and no "Successfully executed" row.
    // The box shows the bare value, while the row wraps it in quotes.
    QCOMPARE(rowTexts(m), QStringList({"Constant \"%SRCDIR%\" evaluated to \"" + dist + "\""}));
    QCOMPARE(s.prompter.boxes.size(), 2);
    QCOMPARE(s.prompter.boxes[0].caption, QString("Unable to run project"));
    QCOMPARE(s.prompter.boxes[1].caption, QString("Constant Evaluation"));
    QCOMPARE(s.prompter.boxes[1].text, dist);
    QCOMPARE(m.studioStatusBar()->panelText(1), QString("Exit Code: 10"));
    QCOMPARE(
        m.studioStatusBar()->panelHint(1),
        QString(
            "Explanation:\r\nYou used the \"Stop Running\" Command and the program was forced to close."));
    // The evaluate command is disabled again once the run is over.
    QVERIFY(!m.action("TBXItem43")->isEnabled());
}

QTEST_MAIN(TestTestRun)
#include "tst_test_run.moc"
