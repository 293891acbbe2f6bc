// The project files' commands on the frame; see project_files_feature.h.
#include "projectfiles/project_files_feature.h"

#include "export/linked_files.h"
#include "platform/path_macros.h"
#include "platform/settings.h"
#include "platform/whole_file.h"
#include "project/project_model.h"
#include "project/project_wizard.h"
#include "project/templates.h"
#include "projectfiles/embedded_form.h"
#include "projectfiles/form_picture.h"
#include "projectfiles/input_box.h"
#include "projectfiles/make_template_form.h"
#include "projectfiles/slide_wizard_form.h"
#include "projectfiles/templates_form.h"
#include "projectfiles/texts.h"
#include "projectfiles/welcome_form.h"
#include "vcl/component.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <filesystem>

namespace projectfiles {

namespace fs = std::filesystem;

namespace {

// The help topic number that the slide wizard's ? button passes to helpTopic.
constexpr int kSlideWizardHelpTopic = 516;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

QString qs(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// Templates, data/slideshow.dat and the Samples folder are all looked up under this folder.
fs::path installDir()
{
    return platform::sourceDir();
}

} // namespace

ProjectFilesFeature::ProjectFilesFeature(QObject* parent) : frame::Feature(parent)
{}

ProjectFilesFeature::~ProjectFilesFeature() = default;

// The frame is kept for every later command. The commands use m_frame without a check, so install
// must run before any of them.
void ProjectFilesFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    connect(frame.claimCommand("EmbeddedFiles1"), &QAction::triggered, this,
            &ProjectFilesFeature::EmbeddedFiles);
    connect(frame.claimCommand("NewFromTemplate1"), &QAction::triggered, this,
            &ProjectFilesFeature::NewFromTemplate);
    connect(frame.claimCommand("SaveAsTemplate1"), &QAction::triggered, this,
            &ProjectFilesFeature::SaveAsTemplate);
    connect(frame.claimCommand("TBXItem113"), &QAction::triggered, this,
            &ProjectFilesFeature::SlideShowWizard);
    // The wizards' submenu holds the slide show wizard only: it opens with it.
    if (QMenu* wizards = frame.menu("NewUsingWizard1")) {
        wizards->menuAction()->setProperty("lmbPending", QVariant());
        wizards->menuAction()->setEnabled(true);
    }
}

void ProjectFilesFeature::started(bool openedFromCommandLine)
{
    // The Welcome dialog is skipped when a file was opened from the command line or when the
    // ShowWelcome setting is off.
    if (!openedFromCommandLine && platform::settings::general::ShowWelcome.read())
        ShowWelcome();
}

void ProjectFilesFeature::projectReplaced(project::Project&)
{
    // The linked files belong to the project made from the template, not to one that replaced it.
    m_linkedFrom.clear();
}

// Runs after every save, but only the first save after New from Template finds m_linkedFrom set.
// Clearing it afterwards makes later saves copy nothing.
void ProjectFilesFeature::projectSaved(project::Project& current)
{
    if (m_linkedFrom.isEmpty())
        return;
    copyLinkedFiles(current);
    m_linkedFrom.clear();
}

// --- Embedded Files ----------------------------------------------------------------------------

void ProjectFilesFeature::EmbeddedFiles()
{
    // m_compression belongs to the feature and outlives the dialog. prepare must run before the
    // dialog is shown and finish after it has closed.
    TEmbeddedForm form(*m_frame, m_compression, &m_frame->window());
    form.prepare();
    m_frame->runDialog(form);
    form.finish();
}

// --- New from Template ---------------------------------------------------------------------------

void ProjectFilesFeature::NewFromTemplate()
{
    // Status panel 1 is emptied first, even when the command then stops.
    m_frame->status().setPanelText(1, QString());
    // Stops when a program is running or the user cancels saving changes. The Welcome dialog skips
    // these checks by calling newFromTemplateDialog directly.
    if (!m_frame->CheckNotRunning() || !m_frame->AskSaveChanges())
        return;
    newFromTemplateDialog();
}

void ProjectFilesFeature::newFromTemplateDialog()
{
    // The scope is held for the whole function: around the templates dialog and every wizard
    // question.
    const frame::DialogScope active(*m_frame);
    TTemplates dialog(&m_frame->window());
    // A false result from fill is treated as no templates found: a warning is shown, and nothing
    // else changes.
    if (!dialog.fill(project::listTemplates(project::templateFolders(installDir())))) {
        m_frame->prompter().message(lang("SNOTEMPLATES"), lang("SWARNING"), frame::MessageIcon::Warning);
        return;
    }
    if (m_frame->runDialog(dialog) != QDialog::Accepted)
        return;
    // An empty selection or a failed load ends the command before the wizard runs and before
    // m_linkedFrom is set.
    const QString path = dialog.selectedPath();
    // A template opens untitled: it is never saved over by accident.
    if (path.isEmpty() || !m_frame->LoadProject(path, false))
        return;
    // Order matters: the wizard edits the loaded form first; then the project is marked modified,
    // its password is cleared, and the caption is updated to show both.
    runProjectWizard();
    m_frame->setModified(true);
    m_frame->project().password.clear();
    m_frame->UpdateCaption();
    // The template's folder is remembered so its linked files can be copied at the first save
    // (projectSaved), unless another project replaces this one first (projectReplaced).
    m_linkedFrom = QFileInfo(path).absolutePath();
}

void ProjectFilesFeature::runProjectWizard()
{
    // Each question gets a fresh input box. Cancel returns std::nullopt to the wizard; OK returns
    // the field's text.
    const auto ask = [this](const project::WizardRequest& r) -> std::optional<std::string> {
        TInputBox box(&m_frame->window());
        box.prepare(lang("ProjectWizard"), qs(r.prompt), qs(r.defaultValue));
        if (m_frame->runDialog(box) != QDialog::Accepted)
            return std::nullopt;
        return box.value().toStdString();
    };
    // Any exception from the edit or from the wizard is swallowed. The template stays loaded and
    // is still marked modified afterwards.
    try {
        m_frame->editDesignedForm([this, &ask](vcl::Component& form) {
            // Where a new form opens, not where the template's author left it.
            const QPoint at = m_frame->newWindowPosition();
            // Negative positions are clamped to 0: a new window position of (-20, 15) puts the
            // form at Left 0, Top 15.
            form.setInteger("Left", std::max(0, at.x()));
            form.setInteger("Top", std::max(0, at.y()));
            project::runProjectWizard(form, ask);
        });
    } catch (...) {
        // The wizard's failures leave the template as it opened.
    }
}

void ProjectFilesFeature::copyLinkedFiles(const project::Project& current)
{
    // Copies from the template's folder into the folder of the project file as it was just saved.
    const fs::path from = m_linkedFrom.toStdString();
    const fs::path to = current.fileName.parent_path();
    frame::MessagesList& messages = m_frame->messagesList();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every project line is offered to copyLinkedFile. Lines that are not directives, and skipped
    // lines, add no message.
    for (const std::string& line : current.lines) {
        const exporting::LinkedFileResult r = exporting::copyLinkedFile(line, from, to);
        switch (r.outcome) {
        case exporting::LinkedFileOutcome::Copied:
            // Copied and Failed both add the copying row with last field 1. Failed adds a second
            // row, with last field 2, naming source and destination.
            messages.addRow({lang("COPYINGLINKEDFILES", {qs(r.name)}), -1, -1, 1});
            break;
        case exporting::LinkedFileOutcome::Failed:
            messages.addRow({lang("COPYINGLINKEDFILES", {qs(r.name)}), -1, -1, 1});
            messages.addRow({lang("SUNABLETOCOPYFROMTO", {qs(r.source), qs(r.destination)}), -1, -1, 2});
            break;
        case exporting::LinkedFileOutcome::Refused:
            // A refused file gets a single row naming it and is not copied.
            messages.addRow({lang("SLINKEDOUTSIDE", {qs(r.name)}), -1, -1, 2});
            break;
        case exporting::LinkedFileOutcome::NotADirective:
        case exporting::LinkedFileOutcome::Skipped:
            break;
        }
    }
    QApplication::restoreOverrideCursor();
}

// --- Save As Template ----------------------------------------------------------------------------

void ProjectFilesFeature::SaveAsTemplate()
{
    // There is no AskSaveChanges here: the current project is not replaced, it is saved under the
    // template's file.
    if (!m_frame->CheckNotRunning())
        return;
    const frame::DialogScope active(*m_frame);
    const std::vector<fs::path> folders = project::templateFolders(installDir());
    TMakeTemplate dialog(m_frame->prompter(), &m_frame->window());
    // The proposed name is already unique across all template folders, so accepting it unchanged
    // never clashes.
    dialog.prepare(qs(project::uniqueTemplateName(folders, lang("NewTemplate").toStdString())));
    if (m_frame->runDialog(dialog) != QDialog::Accepted)
        return;

    // Templates are read from several folders but written to this one, which is created here if
    // missing. If creation fails, the error is reported and nothing is written.
    const fs::path folder = project::templateWriteFolder(installDir());
    try {
        fs::create_directories(folder);
    } catch (const std::exception& e) {
        m_frame->prompter().message(lang("SCANTSAVETEMPLATE", {qs(folder), qs(std::string(e.what()))}),
                                    lang("SERROR"), frame::MessageIcon::Error);
        return;
    }
    // Never over an existing template: a number is appended instead.
    const std::string name = project::uniqueTemplateName(folders, dialog.templateName().toStdString());
    // templateFiles derives the template's project, description and picture paths from the folder
    // and the name.
    const project::TemplateFiles files = project::templateFiles(folder, name);
    // If the project save fails, nothing more is written, so no description or picture is left
    // without its project.
    if (!m_frame->SaveProject(qs(files.project)))
        return;

    std::string description;
    // Every line ends in CR LF, including the last: the lines "a" and "b" give "a\r\nb\r\n".
    for (const QString& line : dialog.descriptionLines())
        description += line.toStdString() + "\r\n";
    std::string why;
    // A description that cannot be written is reported, but the project is already saved and the
    // picture is still attempted.
    if (!platform::writeFileAtomically(files.description, description, &why))
        m_frame->prompter().message(lang("SCANTSAVETEMPLATE", {qs(folder), qs(why)}), lang("SERROR"),
                                    frame::MessageIcon::Error);
    // The picture is an extra: a template without one still opens.
    if (const vcl::Component* form = m_frame->designedForm()) {
        // The result is ignored and any exception is caught, so a failed picture is never
        // reported.
        try {
            saveTemplatePicture(*form, qs(files.picture));
        } catch (...) {
        }
    }
}

// --- Slide show wizard ---------------------------------------------------------------------------

void ProjectFilesFeature::SlideShowWizard()
{
    // The command does nothing, without a message, when the slide show file is missing. ec keeps
    // is_regular_file from throwing.
    const fs::path show = installDir() / "data" / "slideshow.dat";
    std::error_code ec;
    if (!fs::is_regular_file(show, ec))
        return;
    if (!m_frame->CheckNotRunning() || !m_frame->AskSaveChanges())
        return;
    // The show is loaded untitled, so the final save asks for a path.
    if (!m_frame->LoadProject(qs(show), false))
        return;
    m_frame->UpdateCaption();

    TSlideWizard wizard(&m_frame->window());
    // The wizard's Embedded Files button runs the same command as the menu, on the show just
    // loaded, while the wizard stays open.
    wizard.openEmbeddedFiles = [this] { EmbeddedFiles(); };
    wizard.showHelp = [this] { m_frame->helpTopic(kSlideWizardHelpTopic); };
    m_frame->runDialog(wizard);
    // The result of runDialog is not checked: the options are applied however the wizard was
    // closed.
    const SlideShowOptions options = wizard.options();
    try {
        m_frame->editDesignedForm([this, &options](vcl::Component& form) {
            const QPoint at = m_frame->newWindowPosition();
            form.setInteger("Left", std::max(0, at.x()));
            form.setInteger("Top", std::max(0, at.y()));
            applySlideShowOptions(form, options);
        });
    } catch (...) {
        // A slide show the options cannot be written into is still a slide show.
    }
    // The show is marked modified even when the options could not be written, so it counts as new
    // work.
    m_frame->setModified(true);
    // Untitled: the save asks where the new show goes.
    m_frame->SaveProject(QString());
}

// --- Welcome -------------------------------------------------------------------------------------

void ProjectFilesFeature::ShowWelcome()
{
    namespace general = platform::settings::general;
    TWelcome dialog(&m_frame->window());
    // The check box starts from the setting. Whatever button closed the dialog, the setting is
    // written back as the inverse of dontShowAgain before the choice is looked at.
    dialog.prepare(m_frame->recentFiles(), general::ShowWelcome.read());
    const int result = m_frame->runDialog(dialog);
    general::ShowWelcome.write(!dialog.dontShowAgain());
    if (result != QDialog::Accepted)
        return;

    switch (dialog.choice()) {
    case TWelcome::Choice::NewEmpty:
        // The studio holds a new project already.
        return;
    case TWelcome::Choice::FromTemplate:
        // The flag is false during newFromTemplateDialog and true after it, whether or not a
        // template opened.
        m_frame->setModified(false);
        newFromTemplateDialog();
        m_frame->setModified(true);
        return;
    case TWelcome::Choice::Open:
        break;
    }
    // Cleared before any load. The last lines set it again from what is actually open.
    m_frame->setModified(false);
    // The Samples row offers an open dialog in the Samples folder. The More files row triggers the
    // frame's Open command. Any other row is a recent file, loaded only if it still exists as a
    // file.
    if (dialog.row() == TWelcome::kSamplesRow) {
        frame::FileDialogRequest request;
        request.title = sectionText("MainForm", "OpenDialog1", "Open Project");
        request.filter = QStringLiteral("Lumeni Zarerud (*.lmb);;*.* (*)");
        request.defaultSuffix = QStringLiteral("lmb");
        request.directory = qs(installDir() / "Samples");
        QString path;
        {
            // The scope covers only the file dialog, not the load that follows.
            const frame::DialogScope asking(*m_frame);
            path = m_frame->prompter().openFileName(request);
        }
        if (!path.isEmpty())
            m_frame->LoadProject(path, true);
    } else if (dialog.row() == TWelcome::kMoreFilesRow) {
        if (QAction* open = m_frame->action("Open1"))
            open->trigger();
    } else {
        const QString file = dialog.recentFile();
        if (QFileInfo(file).isFile())
            m_frame->LoadProject(file, true);
    }
    // Nothing opened: the new project is unsaved work again.
    const fs::path opened = m_frame->project().fileName;
    std::error_code ec;
    // Nothing chosen leaves fileName empty, so the project is marked modified again. A loaded file
    // that exists leaves it unmodified.
    m_frame->setModified(opened.empty() || !fs::is_regular_file(opened, ec));
}

} // namespace projectfiles
