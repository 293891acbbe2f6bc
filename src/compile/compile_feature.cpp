// The compile feature; see compile_feature.h.
#include "compile/compile_feature.h"

#include "editor/code_editor.h"
#include "platform/lang.h"
#include "platform/path_macros.h"
#include "script/form_info.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

namespace compile {
namespace {

using frame::lang;

// The status bar's side of a compile.
class StatusCompileProgress : public script::CompileProgress {
public:
    // The progress reports of one compile go to the status line this object borrows, so it must
    // not outlive the frame's status line; Compile keeps it on its own stack.
    explicit StatusCompileProgress(frame::StatusLine& status) : m_status(status) {}
    // Panel 0 names the object being processed, then queued events run with user input left out,
    // so the status line repaints mid-compile while clicks and keys wait.
    void processing(const std::string& objectName) override
    {
        m_status.setPanelText(0, lang("Sproces", {QString::fromStdString(objectName)}));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The count is ignored; the bar just starts at zero percent.
    void started(std::size_t) override { m_status.showProgress(lang("SCOMPILING2") + " ", 0); }
    void progress(int percent) override
    {
        // Each report redraws the bar and resets panel 0 to the plain compiling text, replacing
        // any object name that processing() put there.
        m_status.showProgress(lang("SCOMPILING2") + " ", percent);
        m_status.setPanelText(0, lang("SCOMPILING"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void finished() override { m_status.hideProgress(); }

private:
    frame::StatusLine& m_status;
};

} // namespace

CompileFeature::CompileFeature(QObject* parent) : frame::Feature(parent)
{}

// Keeps the frame pointer that every other method dereferences, so install must run before
// Compile, CompileCommand or updateCommandStates; the event lists are loaded once here from the
// data folder.
void CompileFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    m_eventLists = script::EventLists::load(platform::sourceDir() / "data");
    connect(frame.claimCommand("TBXItem39"), &QAction::triggered, this, &CompileFeature::CompileCommand);
    // The frame's script composer compiles first: a failed compile gives nullopt, a successful one
    // the freshly composed script.
    frame.setScriptComposer([this]() -> std::optional<std::string> {
        if (!Compile())
            return std::nullopt;
        return m_composedScript.toStdString();
    });
}

void CompileFeature::updateCommandStates()
{
    // The command is enabled only while no compile and no test run are under way.
    m_frame->action("TBXItem39")->setEnabled(!m_frame->compiling() && !m_frame->testRunActive());
}

bool CompileFeature::Compile()
{
    // A nested call, for instance from an event run by processEvents, or a host still busy returns
    // false at once and leaves the window as it is.
    if (m_frame->compiling() || m_compiler.busy())
        return false;
    const frame::WorkScope working(*m_frame);
    frame::StatusLine& status = m_frame->status();
    editor::CodeEditor& editor = m_frame->editor();
    QMainWindow& window = m_frame->window();
    // The icon is set for the compile's length and cleared with -1 at the end.
    status.setPanelIcon(45);
    editor.setErrorLine(-1);
    m_frame->setCompiling(true);
    // The caption is kept so the marked title can be put back after the compile.
    const QString caption = window.windowTitle();
    window.setWindowTitle(caption + " " + lang("SCOMPILI"));
    // The editor is made read-only while its text is read; afterwards it stays read-only only if a
    // test run is active.
    editor.setReadOnly(true);
    m_frame->messagesList().clear();
    // compiling() is now true, so this disables the command for the compile's length.
    m_frame->updateCommandStates();

    StatusCompileProgress progress(status);
    script::CompileOutcome outcome;
    try {
        const vcl::Component* form = m_frame->designedForm();
        // Without a design form the request carries no form; info lives on this stack frame
        // because request.form points into it until compile returns.
        const script::DesignFormInfo info = form ? script::describeForm(*form) : script::DesignFormInfo{};
        script::CompileRequest request;
        request.editorText = editor.lines().join("\r\n").toStdString();
        request.form = form ? &info : nullptr;
        request.lists = &m_eventLists;
        request.progress = &progress;
        outcome = m_compiler.compile(request);
    } catch (const std::exception& e) {
        outcome = {};
        outcome.rows.push_back(
            {platform::GetLangString("FailedWhenCompiling"), -1, -1, script::MessageIcon::Error});
        outcome.rows.push_back({e.what(), -1, -1, script::MessageIcon::Error});
    }
    for (const script::MessageRow& row : outcome.rows)
        m_frame->messagesList().addRow(
            {QString::fromStdString(row.text), row.row, row.col, static_cast<int>(row.icon)});
    if (outcome.firstError) {
        // A failure while showing the first error is swallowed so the restoring steps below always
        // run.
        try {
            const script::FirstError& e = *outcome.firstError;
            editor.setCaret(e.row, e.col);
            editor.setFocus();
            editor.setErrorLine(e.row);
            m_frame->prompter().message(QString::fromStdString(e.longText), lang("FailedWhenCompiling"),
                                        frame::MessageIcon::Error);
        } catch (...) {
        }
    }
    // Only success replaces the composed script; a failure keeps the previous one and marks the
    // project modified.
    if (outcome.success)
        m_composedScript = QString::fromStdString(outcome.composedText);
    else
        m_frame->setModified(true);

    // The mark is dropped, the painted line stays until the script is edited or compiled again.
    editor.setErrorLine(-1, false);
    m_frame->setCompiling(false);
    editor.setReadOnly(m_frame->testRunActive());
    window.setWindowTitle(caption);
    status.setPanelIcon(-1);
    status.setPanelText(0, m_frame->helpHint());
    m_frame->updateCommandStates();
    return outcome.success;
}

void CompileFeature::CompileCommand()
{
    // Panel 1's text and hint are cleared before the compile starts.
    m_frame->status().setPanelText(1, QString());
    m_frame->status().setPanelHint(1, QString());
    // The command is disabled at once; if Compile returns early because a compile is running, the
    // state update below puts it back as the frame's state says.
    m_frame->action("TBXItem39")->setEnabled(false);
    Compile();
    m_frame->updateCommandStates();
}

} // namespace compile
