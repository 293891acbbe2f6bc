// The test run feature; see testrun_feature.h.
#include "testrun/testrun_feature.h"

#include "editor/code_editor.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "project/project_model.h"
#include "testrun/run_dialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QShortcut>
#include <filesystem>

namespace testrun {

using frame::lang;

TestRunFeature::TestRunFeature(QObject* parent) : frame::Feature(parent)
{}

TestRunFeature::~TestRunFeature() = default;

void TestRunFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    // The feature is its own host; the cast reaches the private base from inside the class.
    m_run = std::make_unique<TestRunController>(static_cast<TestRunHost&>(*this));
    connect(frame.claimCommand("TBXItem41"), &QAction::triggered, this, &TestRunFeature::Run);
    connect(frame.claimCommand("TBXItem42"), &QAction::triggered, this, &TestRunFeature::StopRunning);
    connect(frame.claimCommand("TBXItem43"), &QAction::triggered, this, &TestRunFeature::EvaluateConstant);
    connect(frame.claimCommand("TBXItem81"), &QAction::triggered, this, &TestRunFeature::Parameters);
    // A separate F9 shortcut, since the Run action is disabled while a runtime runs; through it
    // Run shows its warning instead of nothing happening.
    m_runWhileRunning = new QShortcut(QKeySequence(Qt::Key_F9), &frame.window());
    // Off until updateCommandStates sees a runtime, so otherwise F9 goes to the Run action alone.
    m_runWhileRunning->setEnabled(false);
    connect(m_runWhileRunning, &QShortcut::activated, this, &TestRunFeature::Run);
}

void TestRunFeature::updateCommandStates()
{
    // Calls before install change nothing.
    if (!m_frame || !m_run)
        return;
    // The process id decides, not running(): it is set only from the runtime's start until its
    // end.
    const bool runtime = m_run->processId() != 0;
    // Run also stays off while the project is saved before a run and while a compile runs.
    m_frame->action("TBXItem41")->setEnabled(!runtime && !m_run->starting() && !m_frame->compiling());
    m_frame->action("TBXItem42")->setEnabled(runtime);
    m_frame->action("TBXItem43")->setEnabled(runtime);
    m_runWhileRunning->setEnabled(runtime);
}

void TestRunFeature::readSettings()
{
    // Kept in the current user's settings under the studio's executable file, for whatever backend
    // setAudio gave.
    platform::loadAudioSettings(*platform::Registry::currentUser(), platform::executableFile(), m_audio);
}

void TestRunFeature::writeSettings()
{
    platform::storeAudioSettings(*platform::Registry::currentUser(), platform::executableFile(), m_audio);
}

// ---- the commands ----------------------------------------------------------------------------------

void TestRunFeature::Run()
{
    m_run->run();
}

void TestRunFeature::StopRunning()
{
    m_run->stop();
}

void TestRunFeature::EvaluateConstant()
{
    // Made once and kept, so the same dialog is reused; prepare reloads the list from the settings
    // every time.
    if (!m_evaluate)
        m_evaluate = std::make_unique<TEvaluateConstForm>(&m_frame->window());
    m_evaluate->prepare(m_themeColor);
    // The frame runs the dialog; a cancelled dialog yields an empty text, which evaluate ignores.
    const QString text = m_evaluate->ask([this](QDialog& d) { return m_frame->runDialog(d); });
    m_run->evaluate(text);
}

void TestRunFeature::Parameters()
{
    TAutorunParameters dialog(m_run->runParameters(), m_themeColor, &m_frame->window());
    // Only OK replaces the parameters; Cancel keeps the old ones.
    if (m_frame->runDialog(dialog) == QDialog::Accepted)
        m_run->setRunParameters(dialog.parameters());
}

// ---- TestRunHost -----------------------------------------------------------------------------------

bool TestRunFeature::saveBeforeRun()
{
    project::Project& p = m_frame->project();
    // Passing an error code keeps is_regular_file from throwing; a failed check counts as missing.
    std::error_code ec;
    const bool missing = p.fileName.empty() || !std::filesystem::is_regular_file(p.fileName, ec);
    // Saving is skipped only when the project is unmodified and its file exists; otherwise
    // SaveProject gets the current name, which may be empty.
    if (p.modified || missing)
        m_frame->SaveProject(QString::fromStdString(p.fileName.string()));
    m_frame->updateCommandStates();
    // Checked again after saving: a cancelled or failed save leaves the project modified, nameless
    // or without its file, and Run then does not start.
    return !p.modified && !p.fileName.empty() && std::filesystem::is_regular_file(p.fileName, ec);
}

QString TestRunFeature::projectFile() const
{
    return QString::fromStdString(m_frame->project().fileName.string());
}

QStringList TestRunFeature::editorLines() const
{
    // Read at each outcome packet, so the line follows the editor's text at that moment.
    return m_frame->editor().lines();
}

bool TestRunFeature::compiling() const
{
    return m_frame->compiling();
}

void TestRunFeature::clearMessages()
{
    m_frame->messagesList().clear();
}

void TestRunFeature::addMessage(const RunRow& row)
{
    // Copied field by field into the list's own row type.
    m_frame->messagesList().addRow({row.text, row.row, row.column, row.icon});
}

void TestRunFeature::setStatusText(int panel, const QString& text)
{
    m_frame->status().setPanelText(panel, text);
}

void TestRunFeature::setStatusHint(int panel, const QString& hint)
{
    m_frame->status().setPanelHint(panel, hint);
}

void TestRunFeature::setStatusIcon(int index)
{
    m_frame->status().setPanelIcon(index);
}

void TestRunFeature::enterRunning()
{
    QMainWindow& window = m_frame->window();
    // Saved so leaveRunning restores exactly this caption; enterRunning must come before
    // leaveRunning.
    m_caption = window.windowTitle();
    window.setWindowTitle(m_caption + " " + lang("SRUNING"));
    // The editor turns read-only and the project's windows step aside with the flag.
    m_frame->setTestRunActive(true);
}

void TestRunFeature::leaveRunning()
{
    QMainWindow& window = m_frame->window();
    window.setWindowTitle(m_caption);
    // Panel 0 held the running text; it goes back to the frame's help hint.
    m_frame->status().setPanelText(0, m_frame->helpHint());
    m_frame->setTestRunActive(false);
    // Brings the studio forward again once the runtime has ended.
    window.raise();
    window.activateWindow();
}

void TestRunFeature::warning(const QString& text, const QString& caption)
{
    // The scope object lives until the message box returns.
    const frame::DialogScope open(*m_frame);
    m_frame->prompter().message(text, caption, frame::MessageIcon::Warning);
}

void TestRunFeature::error(const QString& text, const QString& caption)
{
    const frame::DialogScope open(*m_frame);
    m_frame->prompter().message(text, caption, frame::MessageIcon::Error);
}

void TestRunFeature::information(const QString& text, const QString& caption)
{
    const frame::DialogScope open(*m_frame);
    m_frame->prompter().message(text, caption, frame::MessageIcon::Information);
}

} // namespace testrun
