// The project commands of the main window: New, Open, Re-Open, Save, Save As, Project Settings,
// the password, dropped files and paths handed over by a second start, with their guards
// CheckNotRunning and AskSaveChanges and the caption rule.
//
// Loading builds the new project completely before the current one is replaced, so a file that
// cannot be read leaves the editor, the form and the modified flag as they were.
#include "designer/design_form_feature.h"
#include "editor/code_editor.h"
#include "platform/path_macros.h"
#include "platform/settings.h"
#include "platform/temp_files.h"
#include "platform/text_encoding.h"
#include "platform/version.h"
#include "project/project_file.h"
#include "shell/main_form.h"
#include "shell/messages_panel.h"
#include "shell/password_forms.h"
#include "shell/project_settings_form.h"
#include "shell/small_forms.h"
#include "shell/status_bar.h"
#include "shell/translate.h"
#include "vcl/form_stream.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Open offers both the project type and all files; SaveAs uses only the project entry.
const char* const kProjectFilter = "Lumeni Zarerud (*.lmb);;*.* (*)";

// Forwards the project layer's progress to the progress window and the status bar's bar.
class SaveLoadProgress : public project::Progress {
public:
    // References are held, so both objects must outlive this one; here it lives on the stack
    // inside `SaveProject` and `LoadProject`.
    SaveLoadProgress(TMess& mess, StudioStatusBar& status) : m_mess(mess), m_status(status) {}
    void setText(const std::string& text) override { m_mess.setText(text); }
    // A percentage goes both to the progress window and to the status bar's bar, while a text goes
    // only to the window.
    void setPercent(int percent) override
    {
        m_mess.setPercent(percent);
        m_status.showProgress(QString(), percent);
    }

private:
    TMess& m_mess;
    StudioStatusBar& m_status;
};

// Passes progress on, and runs `start` before the first text: the work's window appears only once
// the steps that may ask the user something are behind it.
class ProgressGate : public project::Progress {
public:
    ProgressGate(project::Progress& next, std::function<void()> start)
        : m_next(next), m_start(std::move(start))
    {}
    void setText(const std::string& text) override
    {
        // `std::exchange` empties `m_start` before calling it, so the start step runs once, even
        // if it leads to another `setText`.
        if (m_start)
            std::exchange(m_start, nullptr)();
        m_next.setText(text);
    }
    void setPercent(int percent) override
    {
        // Percentages that arrive before the first text are dropped, because the progress window
        // is not shown yet.
        if (!m_start)
            m_next.setPercent(percent);
    }

private:
    project::Progress& m_next;
    std::function<void()> m_start;
};

fs::path tmpAppDir()
{
    fs::path dir = platform::TemporaryFiles::instance().appDir();
    // The `error_code` overload keeps `is_directory` from throwing; an unreadable or missing
    // directory just leads to creating a new one.
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec))
        dir = platform::TemporaryFiles::instance().createAppDir();
    return dir;
}

} // namespace

// --- Guards ----------------------------------------------------------------------------------

bool TMainForm::CheckNotRunning()
{
    if (!m_testRunActive)
        return true;
    m_prompter.message(lang("SPLEASECLOSERUN"), lang("Swarning"), MessageIcon::Warning);
    return false;
}

bool TMainForm::AskSaveChanges()
{
    if (!m_project.modified)
        return true;
    switch (
        m_prompter.ask(lang("SNOTSAVED2"), lang("Snost"), MessageIcon::Warning, BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes:
        SaveProject(projectFileName());
        // The answer counts as a go-ahead only if the save actually cleared the modified flag, so
        // a cancelled Save As or a failed save stops the caller.
        return !m_project.modified;
    case BoxAnswer::No:
        return true;
    // Cancel, and any other answer, stops the caller without saving.
    default:
        return false;
    }
}

QString TMainForm::projectFileName() const
{
    return QString::fromStdString(m_project.fileName.string());
}

QString TMainForm::embeddedDir() const
{
    return QString::fromStdString(m_project.embeddedDir.string());
}

void TMainForm::UpdateCaption()
{
    // For a project file "demo.lmb", the title becomes the base title followed by "  [demo.lmb]".
    const QString name = m_project.fileName.empty() ? lang("SUNTI") : QFileInfo(projectFileName()).fileName();
    setWindowTitle(m_titleBase + "  [" + name + "]");
}

// --- Re-open list ----------------------------------------------------------------------------

void TMainForm::AddRecentFile(const QString& path)
{
    // Entries are compared case-insensitively after macro expansion. A path already in the list
    // returns early and is not moved to the top.
    const QString expanded = expandMacros(path);
    for (const QString& entry : m_recent) {
        if (platform::equalsNoCase(entry.toStdString(), expanded.toStdString()))
            return;
    }
    m_recent.prepend(expanded);
    // The newest path sits first, and the oldest ones are dropped beyond `maxEntries`.
    while (m_recent.size() > static_cast<int>(platform::settings::RecentFiles::maxEntries))
        m_recent.removeLast();
    updateReopenMenu();
}

void TMainForm::updateReopenMenu()
{
    QMenu* menu = m_menus.value("ReOpen1");
    for (QAction* a : menu->actions()) {
        // Entries from the last build are marked by the "lmbRecent" property. They are deleted
        // later because this can run while one of them is still delivering its click (`OpenRecent`
        // through `LoadProject` and `AddRecentFile`).
        if (a->property("lmbRecent").isValid()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    QAction* separator = nullptr;
    // The last separator is taken as the anchor. If there is none, `insertAction(nullptr, …)`
    // appends the entries at the end.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            separator = a;
    }
    for (int i = 0; i < m_recent.size(); ++i) {
        // Keys go from 1 to 9 and then to letters: i = 9 gets "A", and i = 10 gets "B".
        const QChar key = i < 9 ? QChar('1' + i) : QChar('A' + (i - 9));
        QString caption = QString("&") + key + " " + m_recent[i];
        auto* a = new QAction(this);
        // The path itself may hold "&": shown as it is.
        a->setText(QString("&") + key + " " + QString(m_recent[i]).replace("&", "&&"));
        a->setProperty("lmbRecent", i);
        a->setProperty("lmbCaption", caption);
        // Only the index is captured; `OpenRecent` reads the list again when clicked and ignores
        // an index that is out of range.
        connect(a, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        menu->insertAction(separator, a);
    }
    const bool any = !m_recent.isEmpty();
    // With an empty list, the submenu is disabled and its separator and Clear item are hidden.
    menu->menuAction()->setEnabled(any);
    if (separator)
        separator->setVisible(any);
    action("ClearReopen1")->setVisible(any);
}

void TMainForm::OpenRecent(int index)
{
    if (index < 0 || index >= m_recent.size())
        return;
    // The path is copied before the save question, because saving calls `AddRecentFile`, which may
    // put a new entry at the top and shift the indexes.
    const QString path = m_recent[index];
    if (CheckNotRunning() && AskSaveChanges())
        LoadProject(path, true);
}

void TMainForm::ClearReopenList()
{
    BoxAnswer answer;
    {
        const frame::DialogScope asking(*this);
        answer =
            m_prompter.ask(lang("SRESETREOPEN"), lang("SWARNING"), MessageIcon::Warning, BoxButtons::YesNo);
    }
    if (answer == BoxAnswer::Yes) {
        m_recent.clear();
        updateReopenMenu();
    }
}

// --- New, Open, Save -------------------------------------------------------------------------

void TMainForm::NewProject()
{
    m_status->setPanelText(1, QString());
    if (!CheckNotRunning() || !AskSaveChanges())
        return;
    m_messages->clear();
    // The features set themselves up from a default-constructed project before the editor and file
    // name are reset.
    const project::Project fresh;
    for (const auto& feature : m_features)
        feature->prepareProject(fresh, true);
    m_project.fileName.clear();
    UpdateCaption();
    // The editor starts with a single line holding one space rather than with no lines.
    m_editor->setLines({" "});
    m_project.bookmarks = {};
    // A new project counts as modified, so leaving it later goes through the save question.
    m_project.modified = true;
    for (const auto& feature : m_features)
        feature->projectReplaced(m_project);
    // The project gets a new embedded-files directory inside the temporary application directory.
    project::renewEmbeddedDir(m_project, tmpAppDir());
    m_project.password.clear();
}

void TMainForm::Open()
{
    if (!CheckNotRunning() || !AskSaveChanges())
        return;
    FileDialogRequest request;
    request.title = m_openTitle->title();
    request.filter = kProjectFilter;
    request.defaultSuffix = "lmb";
    QString path;
    {
        const frame::DialogScope asking(*this);
        // An empty path means the dialog was cancelled, and nothing is loaded.
        path = m_prompter.openFileName(request);
    }
    if (!path.isEmpty())
        LoadProject(path, true);
}

void TMainForm::Save()
{
    // With no file name yet, `SaveProject` receives an empty path and turns this into a Save As.
    if (CheckNotRunning())
        SaveProject(projectFileName());
}

void TMainForm::SaveAs()
{
    if (!CheckNotRunning())
        return;
    FileDialogRequest request;
    request.title = m_saveTitle->title();
    request.filter = "Lumeni Zarerud (*.lmb)";
    request.defaultSuffix = "lmb";
    request.overwritePrompt = true;
    QString path;
    {
        const frame::DialogScope asking(*this);
        path = m_prompter.saveFileName(request);
    }
    if (!path.isEmpty())
        SaveProject(path);
}

bool TMainForm::SaveProject(const QString& path)
{
    m_status->setPanelText(1, QString());
    if (!CheckNotRunning())
        return false;
    if (path.isEmpty()) {
        // `SaveAs` calls `SaveProject` again with the chosen path. Success is judged afterwards
        // from the project state, so a cancelled dialog returns false.
        SaveAs();
        return !m_project.modified && !m_project.fileName.empty();
    }
    const frame::WorkScope working(*this);

    // The project is filled from the editor's lines and from every feature before it is written.
    m_project.lines.clear();
    for (const QString& line : m_editor->lines())
        m_project.lines.push_back(line.toStdString());
    for (const auto& feature : m_features)
        feature->collectProject(m_project);

    project::SaveOptions options;
    options.compressionIndex = m_compressionIndex;
    options.programVersion = platform::programVersion();
    // The compose step is passed on only when a script composer is set.
    if (m_composeScript)
        options.compose = [this](const project::Project&) { return m_composeScript(); };

    TMess* mess = progressWindow();
    // This is read before any window appears: while a dialog is active, the main window is not
    // disabled.
    const bool disable = !m_dialogActive;
    bool started = false;
    // The progress window appears once the compile has passed.
    SaveLoadProgress progress(*mess, *m_status);
    // The start step runs only when the save layer reports its first text, after the steps that
    // may ask the user something, such as the compile.
    ProgressGate gate(progress, [&] {
        started = true;
        mess->start(path, lang("SCOMPILING"));
        if (disable)
            disableWhileWorking();
        m_editor->setReadOnly(true);
        for (const auto& feature : m_features)
            feature->setWindowsHidden(true);
    });

    const bool ok = project::SaveProject(m_project, path.toStdString(), options, m_prompter, gate);

    // Only what the start step changed is undone, so a save that stopped before its first text
    // leaves the window state as it was.
    if (started) {
        mess->finish();
        m_status->hideProgress();
        setEnabled(true);
        // The editor stays read-only if a compile or test run is still going on.
        m_editor->setReadOnly(m_compiling || m_testRunActive);
        for (const auto& feature : m_features)
            feature->setWindowsHidden(false);
    }
    // A failed save leaves the recent list, the caption and the features untouched.
    if (!ok)
        return false;
    AddRecentFile(path);
    for (const auto& feature : m_features)
        feature->projectSaved(m_project);
    UpdateCaption();
    updateCommandStates();
    raise();
    return true;
}

bool TMainForm::LoadProject(const QString& path, bool addToRecent)
{
    m_status->setPanelText(1, QString());
    // A missing file is reported before anything in the window changes.
    if (!QFileInfo::exists(path)) {
        m_prompter.message(lang("SCantOpenInexistentFile", {path}), lang("SERROR"), MessageIcon::Error);
        return false;
    }
    if (!CheckNotRunning())
        return false;
    const frame::WorkScope working(*this);

    TMess* mess = progressWindow();
    // The window stays disabled until `setEnabled(true)` below, which runs whether the load
    // succeeds or fails with a `std::exception`.
    disableWhileWorking();
    m_messages->clear();
    // The progress window appears with the reader's first text, after the password prompt: the
    // prompt is the only window while it asks.
    SaveLoadProgress shown(*mess, *m_status);
    bool started = false;
    ProgressGate progress(shown, [&] {
        started = true;
        mess->start(path, "Please Wait...");
    });
    project::LoadOptions options;
    options.tmpAppDir = tmpAppDir();
    // `loaded` stays empty when the reader returns nothing, and that case ends at the `!loaded`
    // check below without a message of its own.
    std::optional<project::Project> loaded;
    try {
        loaded = project::LoadProject(path.toStdString(), options, m_prompter, progress);
        if (loaded) {
            for (const auto& feature : m_features)
                feature->prepareProject(*loaded, false);
        }
    } catch (const std::exception&) {
        // If a feature throws after the read, the embedded directory already unpacked for the new
        // project is removed before the project is dropped.
        if (loaded)
            fs::remove_all(loaded->embeddedDir);
        loaded.reset();
        m_prompter.message(lang("SERORLOADINGPROJ", {path}), lang("SERROR"), MessageIcon::Error);
    }
    if (started) {
        mess->finish();
        m_status->hideProgress();
    }
    setEnabled(true);

    if (!loaded) {
        raise();
        return false;
    }
    // The new project replaces the current one only now that it was read completely.
    QStringList lines;
    for (const std::string& line : loaded->lines)
        lines << QString::fromStdString(line);
    // The editor, the project and the features are changed only at this point, after everything
    // before has succeeded.
    m_editor->setLines(lines);
    project::adoptProject(m_project, std::move(*loaded));
    for (const auto& feature : m_features)
        feature->projectReplaced(m_project);
    // This is set after the features' notifications, so the loaded project starts out unmodified.
    m_project.modified = false;
    if (addToRecent)
        AddRecentFile(path);
    else
        m_project.fileName.clear();
    UpdateCaption();
    updateCommandStates();
    raise();
    activateWindow();
    for (const auto& feature : m_features)
        feature->raiseWindows();
    return true;
}

// The designed form goes through its stream: the features' state is collected, the stream is read
// into a component, edited, written back, and then handed to the features again. This does not set
// the modified flag.
void TMainForm::editDesignedForm(const std::function<void(vcl::Component&)>& edit)
{
    for (const auto& feature : m_features)
        feature->collectProject(m_project);
    const std::unique_ptr<vcl::Component> form = vcl::readFormStream(m_project.formStream);
    edit(*form);
    m_project.formStream = vcl::writeComponentStream(*form);
    for (const auto& feature : m_features)
        feature->prepareProject(m_project, false);
    for (const auto& feature : m_features)
        feature->projectReplaced(m_project);
}

void TMainForm::disableWhileWorking()
{
    setEnabled(false);
    // Disabling a window disables the windows it owns as well; the dialogs a load or save shows
    // meanwhile (the progress window, the password prompt) must stay usable.
    for (QDialog* dialog : findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        dialog->setEnabled(true);
}

// --- Dialogs ---------------------------------------------------------------------------------

TMess* TMainForm::progressWindow()
{
    // Each dialog below is created on first use, parented to the window, and reused afterwards.
    if (!m_mess)
        m_mess = new TMess(this);
    return m_mess;
}

TProjectSettings* TMainForm::projectSettingsForm()
{
    if (!m_projectSettings)
        m_projectSettings = new TProjectSettings(this);
    return m_projectSettings;
}

TFormPassword* TMainForm::passwordForm()
{
    if (!m_formPassword)
        m_formPassword = new TFormPassword(this);
    return m_formPassword;
}

TFormSetProjectPassword* TMainForm::setPasswordForm()
{
    if (!m_formSetPassword)
        m_formSetPassword = new TFormSetProjectPassword(m_prompter, this);
    return m_formSetPassword;
}

TSelectForm* TMainForm::selectForm()
{
    if (!m_selectForm)
        m_selectForm = new TSelectForm(this);
    return m_selectForm;
}

void TMainForm::ProjectSettings()
{
    designer::DesignFormWindow* window = m_designer->designForm();
    if (!window)
        return;
    TProjectSettings* dialog = projectSettingsForm();
    designer::DesignFormModel& form = window->model();
    dialog->prepare(form.clientWidth(), form.clientHeight(), form.caption());
    if (runDialog(*dialog) != QDialog::Accepted)
        return;
    bool ok = false;
    // The width is applied only if it parses, the height only if both parse, and the caption only
    // if both do. For example, a width of "abc" changes nothing, but the form is still reported as
    // changed and the project is still marked modified.
    const int width = dialog->widthField()->text().toInt(&ok);
    if (ok) {
        form.setClientWidth(width);
        const int height = dialog->heightField()->text().toInt(&ok);
        if (ok) {
            form.setClientHeight(height);
            form.setCaption(dialog->titleField()->text());
        }
    }
    m_designer->formChanged();
    m_project.modified = true;
}

void TMainForm::PasswordProtect()
{
    TFormSetProjectPassword* dialog = setPasswordForm();
    dialog->prepare(projectPassword());
    if (runDialog(*dialog) != QDialog::Accepted)
        return;
    // The password is stored in the project and the project is marked modified, but nothing is
    // written to disk until the next save.
    m_project.password = dialog->password().toStdString();
    m_project.modified = true;
}

// --- Files from outside ----------------------------------------------------------------------

void TMainForm::filesDropped(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QString path = paths.first();
    // When several files are dropped, the user picks one; cancelling or picking nothing stops
    // here.
    if (paths.size() > 1) {
        TSelectForm* select = selectForm();
        select->prepare(paths);
        if (runDialog(*select) != QDialog::Accepted)
            return;
        path = select->selectedPath();
        if (path.isEmpty())
            return;
    }
    // Dropping replaces the project like Open does, so unsaved work is asked for first.
    if (CheckNotRunning() && AskSaveChanges())
        LoadProject(path, true);
}

void TMainForm::instanceData(const QString& path)
{
    // While the window is busy, the path is queued, and `takeHandovers` replays it later.
    if (m_working > 0) {
        m_handovers.append(path);
        return;
    }
    // Taken before the window comes to the front, which clears the flag. A message box waiting
    // for an answer (the save question of a closing studio) counts as a dialog too: replacing the
    // project under it would answer it for the wrong project.
    const bool dialogOpen = m_dialogActive || QApplication::activeModalWidget() != nullptr;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A start without a file only brings the studio to the front.
    if (path.isEmpty())
        return;
    if (dialogOpen) {
        // The file is added to the recent list, so it can be opened later through Re-Open once the
        // dialog is gone.
        AddRecentFile(path);
        m_prompter.message(lang("SNOTOPENWHENDIALOGACTIVE", {path}), lang("SWARNING"), MessageIcon::Warning);
        return;
    }
    if (!QFileInfo(path).isFile())
        return;
    // The file is checked again after the save question, because the file may change while that
    // question waits for an answer.
    if (CheckNotRunning() && AskSaveChanges() && QFileInfo(path).isFile())
        LoadProject(path, true);
}

void TMainForm::takeHandovers()
{
    // Each replay may start a load; if work begins again, `instanceData` queues the path again and
    // this loop stops until the next call.
    while (m_working == 0 && !m_handovers.isEmpty())
        instanceData(m_handovers.takeFirst());
}

void TMainForm::afterShow(const QString& firstArgument)
{
    // A new project is set up first, so an unreadable command-line file still leaves a usable
    // empty project.
    NewProject();
    if (!firstArgument.isEmpty() && QFileInfo(firstArgument).isFile()) {
        LoadProject(firstArgument, true);
        m_openedFromCommandLine = true;
    }
    raise();
    activateWindow();
    for (const auto& feature : m_features)
        feature->raiseWindows();
    // The features learn whether a file was opened from the command line only after all windows
    // have been brought to the front.
    for (const auto& feature : m_features)
        feature->started(m_openedFromCommandLine);
}

} // namespace shell
