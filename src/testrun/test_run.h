// The test run: Run saves the project and starts the runtime on it with a debugger link, waits for it
// while the studio keeps working, shows the runtime's messages and outcome in the Messages list, and
// explains its exit code in the status bar. Stop Running asks the runtime to end with 10 and kills it
// when it has not after two seconds; Evaluate Constant asks it for a constant's value.
//
// The controller reaches the studio only through TestRunHost (save, the editor's lines, the Messages
// list, the status bar, the running state of the windows), so the studio's feature wires it in and
// tests drive it with the real runtime and no studio window.
#pragma once

#include "platform/debug_link.h"
#include "testrun/run_messages.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>

namespace testrun {

class TestRunHost {
public:
    virtual ~TestRunHost() = default;
    // Saves the project when it is modified or its file does not exist (which compiles it first and
    // asks for a name when it has none). True when the saved project is there to run.
    virtual bool saveBeforeRun() = 0;
    virtual QString projectFile() const = 0;
    virtual QStringList editorLines() const = 0;
    virtual bool compiling() const = 0;

    virtual void clearMessages() = 0;
    // Adds a row and scrolls it into view.
    virtual void addMessage(const RunRow& row) = 0;
    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual void setStatusHint(int panel, const QString& hint) = 0;
    virtual void setStatusIcon(int index) = 0; // panel 0; -1 removes it

    // The windows while a runtime runs: the caption marked " [Running]", the editor read-only, the
    // design form hidden and the designer detached, no Close in the system menu; and back.
    virtual void enterRunning() = 0;
    virtual void leaveRunning() = 0;
    // The commands' enabling follows running() and starting().
    virtual void updateCommandStates() = 0;
    // After a run: the inspector shows the design form again.
    virtual void runEnded() {}

    virtual void warning(const QString& text, const QString& caption) = 0;
    virtual void error(const QString& text, const QString& caption) = 0;
    virtual void information(const QString& text, const QString& caption) = 0;
};

class TestRunController : public QObject {
    Q_OBJECT
public:
    explicit TestRunController(TestRunHost& host, QObject* parent = nullptr);
    ~TestRunController() override;

    // Run (F9): returns when the runtime has ended (or could not start).
    void run();
    // Stop Running (Ctrl+F2).
    void stop();
    // Sends an evaluation request to the runtime window; nothing for an empty text.
    void evaluate(const QString& constant);

    // TestRunActive: from just before the runtime starts until the wait ends.
    bool running() const { return m_running; }
    // Between Run's start and the start of the runtime: Compile and Run are disabled.
    bool starting() const { return m_starting; }
    // The runtime's process id, 0 when none: Stop Running and Evaluate Constant are enabled exactly
    // while it is set; Compile and Run exactly while it is not.
    qint64 processId() const { return m_pid; }
    std::int64_t runtimeWindow() const { return m_runtimeWindow; }
    std::uint32_t lastExitCode() const { return m_lastExitCode; }

    // Extra command-line text for test runs (the Run Parameters dialog); empty at start.
    QString runParameters() const { return m_parameters; }
    void setRunParameters(const QString& text) { m_parameters = text; }

    // The runtime started: player beside the studio unless set.
    void setPlayerProgram(const std::filesystem::path& program) { m_player = program; }
    std::filesystem::path playerProgram() const;
    // The number that names the studio's end of the debugger link (0 when there is none).
    std::uint64_t linkNumber() const;
    // The command line a run uses (without the program).
    QStringList arguments(const QString& projectFile) const;

signals:
    // A runtime announced itself, or a message of it was shown (for tests and the views).
    void linkPacketHandled(quint32 message);

private:
    void handle(const platform::DebugPacket& packet);
    std::uint32_t startAndWait();

    TestRunHost& m_host;
    platform::DebugLinkServer m_link;
    QString m_parameters;
    std::filesystem::path m_player;
    QPointer<QProcess> m_process;
    qint64 m_pid = 0;
    std::int64_t m_runtimeWindow = 0;
    std::uint32_t m_lastExitCode = 0;
    bool m_running = false;
    bool m_starting = false;
    bool m_stopRequested = false;
};

} // namespace testrun
