// The test run; see test_run.h.
#include "testrun/test_run.h"

#include "platform/lang.h"
#include "platform/system_folders.h"

#include <QEventLoop>
#include <QTimer>

namespace testrun {
namespace {

// How long stop waits after asking the runtime to end before killing it.
constexpr int kStopGraceMs = 2000;
// Status-bar icon index shown while a runtime runs.
constexpr int kIconRunning = 14;

QString lang(const char* key)
{
    return QString::fromStdString(platform::GetLangString(key));
}

} // namespace

TestRunController::TestRunController(TestRunHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    // Packets arrive on the link's thread; the windows hear of them in the event loop.
    m_link.setHandler([this](const platform::DebugPacket& p) {
        // The packet is captured by value because the queued call runs after the handler has
        // returned; with this as context the call is dropped if the controller is gone first.
        QMetaObject::invokeMethod(
            this, [this, p] { handle(p); }, Qt::QueuedConnection);
    });
    // Listening starts at construction, so linkNumber is known before the first run.
    m_link.listen();
}

TestRunController::~TestRunController()
{
    // m_process is set only during startAndWait; killing here ends a runtime still running when
    // the controller goes away.
    if (m_process)
        m_process->kill();
}

std::filesystem::path TestRunController::playerProgram() const
{
    // An empty path means "player" in the studio's executable folder.
    return m_player.empty() ? platform::executableDir() / "player" : m_player;
}

std::uint64_t TestRunController::linkNumber() const
{
    return m_link.listening() ? m_link.number() : 0;
}

QStringList TestRunController::arguments(const QString& projectFile) const
{
    // The project file comes first, then DEBUGER: and the link number, then the run parameters
    // split with quoting: -x "a b" adds -x and a b.
    QStringList args{projectFile, "DEBUGER:" + QString::number(linkNumber())};
    if (!m_parameters.isEmpty())
        args += QProcess::splitCommand(m_parameters);
    return args;
}

void TestRunController::run()
{
    // Panel 1's exit code text and hint are cleared on every attempt, even one that returns at
    // once.
    m_host.setStatusText(1, QString());
    m_host.setStatusHint(1, QString());
    // A running compile makes Run do nothing, with no message.
    if (m_host.compiling())
        return;
    if (m_running) {
        m_host.warning(lang("SPLEASECLOSERUN"), lang("SRUNERROR"));
        return;
    }
    m_host.clearMessages();
    // starting is true only while the host saves, so the commands are disabled for the save and
    // updated again after it.
    m_starting = true;
    m_host.updateCommandStates();
    const bool saved = m_host.saveBeforeRun();
    m_starting = false;
    m_host.updateCommandStates();

    std::uint32_t code = 0;
    // A failed save skips the run but still shows exit code 0 and its explanation.
    if (saved) {
        m_host.setStatusText(0, lang("SRUN"));
        m_host.setStatusIcon(kIconRunning);
        m_running = true;
        m_host.enterRunning();
        // Any exception while running counts as exit code 0, and the windows still leave the
        // running state.
        try {
            code = startAndWait();
        } catch (...) {
            code = 0;
        }
        m_host.leaveRunning();
        m_running = false;
        // The pid is cleared before updateCommandStates, which enables Stop and Evaluate from it.
        m_pid = 0;
        m_host.updateCommandStates();
        m_host.setStatusIcon(-1);
    }
    m_lastExitCode = code;
    m_host.setStatusText(1, exitCodeCaption(code));
    m_host.setStatusHint(1, exitCodeHint(code));
    m_host.updateCommandStates();
    m_host.runEnded();
}

std::uint32_t TestRunController::startAndWait()
{
    QProcess process;
    // Pointing at this stack object lets stop and the destructor reach the process only while
    // startAndWait runs; the QPointer clears itself when the process is destroyed.
    m_process = &process;
    m_stopRequested = false;
    process.setProgram(QString::fromStdString(playerProgram().string()));
    process.setArguments(arguments(m_host.projectFile()));
    // Forwarded channels pass the runtime's output to the studio's own, so no pipe fills up
    // unread.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // A runtime not started within ten seconds reports an error and counts as exit code 0.
    if (!process.waitForStarted(10000)) {
        m_host.error(lang("SUNABLETORUNPROJECT"), lang("SERROR"));
        return 0;
    }
    m_pid = process.processId();
    m_host.updateCommandStates();
    // A local event loop keeps the studio working while run blocks until the process finishes.
    QEventLoop wait;
    connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    // Checked after connecting, so a process that has already ended does not leave the loop
    // waiting.
    if (process.state() != QProcess::NotRunning)
        wait.exec();
    m_process = nullptr;
    // Any stop request counts as exit code 10, however the process then ended.
    if (m_stopRequested)
        return 10;
    if (process.exitStatus() == QProcess::CrashExit)
        return 0x80000000u | static_cast<std::uint32_t>(process.exitCode() & 0x7F); // ended by that signal
    return static_cast<std::uint32_t>(process.exitCode());
}

void TestRunController::stop()
{
    // Nothing to stop before the runtime has started or after it ended.
    if (!m_pid || !m_process)
        return;
    m_stopRequested = true;
    // The request goes to the window the runtime announced, 0 until it has.
    m_link.send(m_runtimeWindow, {platform::kDebugStop, 0, {}});
    // The timer holds a guarded pointer: once startAndWait returns and the process is destroyed,
    // the kill is skipped.
    QPointer<QProcess> process = m_process;
    QTimer::singleShot(kStopGraceMs, this, [process] {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    });
    m_host.setStatusIcon(-1);
}

void TestRunController::evaluate(const QString& constant)
{
    if (constant.isEmpty())
        return;
    // The constant is the packet's only text; the answer arrives later as a kDebugEvaluate packet
    // in handle.
    m_link.send(m_runtimeWindow, {platform::kDebugEvaluate, 0, {constant.toStdString()}});
}

void TestRunController::handle(const platform::DebugPacket& p)
{
    try {
        switch (p.message) {
        case platform::kDebugAnnounce:
            // Later stop and evaluate requests go to this window.
            m_runtimeWindow = p.param;
            break;
        case platform::kDebugHint:
        case platform::kDebugError:
        case platform::kDebugWarning:
            if (const auto row = scriptMessageRow(p))
                m_host.addMessage(*row);
            break;
        case platform::kDebugOutcome:
            m_host.addMessage(outcomeRow(p, m_host.editorLines()));
            break;
        case platform::kDebugEvaluate:
            m_host.addMessage(evaluationRow(p));
            m_host.information(evaluatedValue(p), lang("SEVC3"));
            break;
        default:
            break;
        }
    } catch (...) {
        // A message the windows cannot show is dropped; the run goes on.
    }
    // Emitted for every packet, even an unknown one or one whose display threw.
    emit linkPacketHandled(p.message);
}

} // namespace testrun
