// The export feature's commands on the frame; see export_feature.h.
#include "exportui/export_feature.h"

#include "editor/code_editor.h"
#include "export/export_command.h"
#include "exportui/compress_window.h"
#include "exportui/convert_dialog.h"
#include "exportui/export_dialog.h"
#include "exportui/export_ui.h"
#include "exportui/status_window.h"
#include "platform/path_macros.h"
#include "project/project_model.h"
#include "vcl/component.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

namespace exportui {
namespace {

// The walk is depth-first with the parent first, and duplicate names are kept. A form owning two
// buttons gives three names, the form's class first.
void collectClasses(const vcl::Component& c, std::vector<std::string>& out)
{
    out.push_back(c.classInfo().name);
    for (const auto& owned : c.components())
        collectClasses(*owned, out);
}

QString commandCaption(frame::StudioFrame& frame, const char* name)
{
    QAction* a = frame.action(name);
    // Ampersands are removed so the caption reads without accelerator marks, for example "&Export"
    // becomes "Export". A missing action gives an empty caption.
    return a ? a->text().remove(QLatin1Char('&')) : QString();
}

} // namespace

// The frame's answers to the windows' questions.
class ExportFeature::FrameUi : public ExportUi {
public:
    explicit FrameUi(frame::StudioFrame& frame) : m_frame(frame) {}

    frame::BoxAnswer ask(const QString& text, const QString& caption, frame::MessageIcon icon,
                         frame::BoxButtons buttons) override
    {
        // Each prompter call is wrapped in a DialogScope for as long as the box is open;
        // execDialog goes through runDialog instead.
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().ask(text, caption, icon, buttons);
    }
    QString openFileName(const frame::FileDialogRequest& r) override
    {
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().openFileName(r);
    }
    QString saveFileName(const frame::FileDialogRequest& r) override
    {
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().saveFileName(r);
    }
    QString chooseFolder(const QString& title, const QString& start) override
    {
        const frame::DialogScope open(m_frame);
        // The folder chooser is parented to whatever window is active at that moment.
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
    }
    int execDialog(QDialog& dialog) override { return m_frame.runDialog(dialog); }
    void showHelpTopic(int topic) override { m_frame.helpTopic(topic); }
    bool openUrl(const QUrl& url) override { return m_frame.prompter().openUrl(url); }
    void translate(QWidget* window) override { m_frame.translateWindow(window); }

private:
    frame::StudioFrame& m_frame;
};

// The export command's questions, answered with the studio's boxes, its Save and the dialog.
class ExportFeature::CommandPrompter : public exporting::ExportPrompter {
public:
    CommandPrompter(frame::StudioFrame& frame, ExportUi& ui) : m_frame(frame), m_ui(ui) {}
    // The cursor is restored only when chooseOptions set it, so each setOverrideCursor has exactly
    // one restore. The prompter lives for the whole export command, so the cursor stays busy until
    // runExportCommand returns.
    ~CommandPrompter() override
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }

    std::filesystem::path projectFile() override { return m_frame.project().fileName; }
    bool projectModified() override { return m_frame.project().modified; }
    bool askSave(const std::string& text, const std::string& caption) override
    {
        return m_ui.ask(QString::fromStdString(text), QString::fromStdString(caption),
                        frame::MessageIcon::Warning, frame::BoxButtons::YesNoCancel) == frame::BoxAnswer::Yes;
    }
    void save() override { m_frame.SaveProject(QString::fromStdString(m_frame.project().fileName.string())); }
    void warning(const std::string& text, const std::string& caption) override
    {
        m_ui.message(QString::fromStdString(text), QString::fromStdString(caption),
                     frame::MessageIcon::Warning);
    }
    bool chooseOptions(exporting::ExportOptions& options) override
    {
        Texport dialog(m_ui, &m_frame.window());
        dialog.setOptions(options, commandCaption(m_frame, "TBXItem8"));
        // When the dialog is not accepted, `options` is left untouched and the cursor is not
        // changed.
        if (m_ui.execDialog(dialog) != QDialog::Accepted)
            return false;
        options = dialog.options();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
        return true;
    }
    exporting::ExportProject project() override
    {
        exporting::ExportProject p;
        p.file = m_frame.project().fileName;
        // The script is copied from the editor at the moment the command asks for it.
        for (const QString& line : m_frame.editor().lines())
            p.scriptLines.push_back(line.toStdString());
        std::vector<std::string> classes;
        // Without a designed form the class list stays empty, and usesFlash is asked about no
        // classes.
        if (const vcl::Component* form = m_frame.designedForm())
            collectClasses(*form, classes);
        p.usesFlash = exporting::usesFlash(classes);
        return p;
    }

private:
    frame::StudioFrame& m_frame;
    ExportUi& m_ui;
    bool m_busy = false;
};

ExportFeature::ExportFeature(QObject* parent) : frame::Feature(parent)
{}

ExportFeature::~ExportFeature() = default;

void ExportFeature::install(frame::StudioFrame& frame)
{
    // install must run before the other members, which dereference m_frame and m_ui.
    m_frame = &frame;
    m_ui = std::make_unique<FrameUi>(frame);
    // Both commands start the same export.
    connect(frame.claimCommand("TBXItem8"), &QAction::triggered, this, &ExportFeature::exportProject);
    connect(frame.claimCommand("TBXItem9"), &QAction::triggered, this, &ExportFeature::exportProject);
    connect(frame.claimCommand("TBXItem104"), &QAction::triggered, this,
            &ExportFeature::standaloneToDataFile);
    connect(frame.claimCommand("TBXItem51"), &QAction::triggered, this, &ExportFeature::sendAsEmail);
}

void ExportFeature::updateCommandStates()
{
    // Only these three commands follow the test run; TBXItem104 keeps its state.
    const bool idle = !m_frame->testRunActive();
    for (const char* name : {"TBXItem8", "TBXItem9", "TBXItem51"})
        m_frame->action(name)->setEnabled(idle);
}

ExportUi& ExportFeature::ui()
{
    return *m_ui;
}

TStatus& ExportFeature::statusWindow()
{
    // The status window is created on first use, parented to the main window, and reused by every
    // later export.
    if (!m_status)
        m_status = new TStatus(&m_frame->window());
    return *m_status;
}

void ExportFeature::exportProject()
{
    if (!m_frame->CheckNotRunning())
        return;
    const frame::DialogScope active(*m_frame);
    TStatus& log = statusWindow();
    WindowedPackerRunner packer(*m_ui, m_frame->window());
    std::optional<exporting::ExportResult> result;
    {
        // The inner scope ends the prompter, and so restores the cursor, before the final status
        // is shown.
        CommandPrompter prompter(*m_frame, *m_ui);
        result = exporting::runExportCommand(prompter, log, packer);
    }
    // No result means the command stopped early, so no final status is shown.
    if (!result)
        return;
    m_frame->window().activateWindow();
    log.ShowFinalStatus(*m_ui);
}

void ExportFeature::standaloneToDataFile()
{
    TFormConvertFromExe dialog(*m_ui, &m_frame->window());
    m_ui->execDialog(dialog);
}

// Codes 1, 2, 11 and 12 get the mailer's own texts. Any other code is read as a system error
// number, so 5 shows the text for error 5.
QString mailStatusText(int status)
{
    switch (status) {
    case 1:
        return frame::lang("SMAILNOTAVAILABLE");
    case 2:
        return frame::lang("SMAILFAILED");
    case 11:
        return frame::lang("SMAILNOATTACHMENT");
    case 12:
        return frame::lang("SMAILUNREADABLE");
    default:
        return systemErrorText(status);
    }
}

void ExportFeature::sendAsEmail()
{
    if (!m_frame->CheckNotRunning())
        return;
    const project::Project& project = m_frame->project();
    // The project counts as saved only when it has a file name, that file exists, and nothing has
    // changed since it was written.
    auto saved = [&] {
        return !project.fileName.empty() &&
               QFileInfo::exists(QString::fromStdString(project.fileName.string())) && !project.modified;
    };
    if (!saved()) {
        if (m_ui->ask(frame::lang("SSAVEPLEASE"), frame::lang("SWARNING"), frame::MessageIcon::Warning,
                      frame::BoxButtons::YesNo) != frame::BoxAnswer::Yes)
            return;
        m_frame->SaveProject(QString::fromStdString(project.fileName.string()));
        // The check is repeated after saving. If the project is still unsaved, for example because
        // the save was cancelled, the mail is dropped without a message.
        if (!saved())
            return;
    }
    const frame::DialogScope active(*m_frame);
    const QString mailer = QString::fromStdString(platform::ExpandPathMacros("%SRCDIR%/parcelo"));
    const std::optional<int> status = runAndWait(mailer, {QString::fromStdString(project.fileName.string())});
    // A mailer that cannot be started is said too, rather than taken for a success.
    const QString reason = !status        ? systemErrorText(startFailureCode(mailer))
                           : *status != 0 ? mailStatusText(*status)
                                          : QString();
    if (!reason.isEmpty())
        m_ui->message(frame::lang("SMailError") + "\n\n" + reason, frame::lang("SERROR"),
                      frame::MessageIcon::Error);
}

} // namespace exportui
