// How a feature of the studio reaches the main window, the frame.
//
// The frame (shell::TMainForm) keeps the window: menus and toolbars as containers, the docks, the
// status bar, themes, language, and the project lifecycle on one project::Project. Everything else
// is a feature in a folder of its own (the design form in designer/, compile in compile/, the
// editor services in editor/; later the test run, export and tools), wired in by one class derived
// from frame::Feature.
// A feature reaches the frame only through StudioFrame, never through another feature's classes.
//
// Plugging in a feature:
//   1. A folder src/<name>/ whose CMakeLists builds a library: lmb_layer(<name> QT DEPS lmb_frame ...).
//   2. One wiring class:
//          class ExportFeature : public frame::Feature {
//          public:
//              void install(frame::StudioFrame& f) override {
//                  m_frame = &f;
//                  // a command the frame's menus already show (disabled until a feature claims it)
//                  connect(f.claimCommand("TBXItem9"), &QAction::triggered, this, [this] { run(); });
//                  // or a command of its own, added at the end of a menu
//                  f.addCommand("Project1", {"ExportAgain1", "Export &Again", "", "Export Again|…"});
//              }
//              void updateCommandStates() override {
//                  m_frame->action("TBXItem9")->setEnabled(!m_frame->testRunActive());
//              }
//          };
//   3. One line in the frame's list of features (shell/main_form.cpp, createFeatures), and the
//      library in shell's CMakeLists.
// The other hooks of Feature are there when a feature needs them: settings, the project's
// lifecycle, the start-up dialogs, themes, the F1 keyword.
//
// Menus and commands carry component names ("File1", "TBXItem39"): the language file translates
// them by those names, so a command keeps its name when it moves to a feature.
//
// Screen readers: every widget a feature puts into the frame (panel contents, its own panels and
// windows) has an accessible name in the studio's language. Buttons, check boxes, tabs, labels and
// actions take it from their caption; an icon-only button gets a text. A part without a caption (an
// editor, a list, a tree, a table) gets its name, and a description of how it is used, with
// frame::setAccessibleTexts (hints.h), on a widget with an object name: the language file then
// translates both under that component name. A custom-painted widget implements
// QAccessibleInterface. The main window's accessibility test walks all the window holds and names
// any interactive part that lacks a name by its class and object name.
#pragma once

#include "frame/prompter.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QDialog;
class QDockWidget;
class QMainWindow;
class QMenu;
class QUndoStack;
class QWidget;

namespace editor {
class CodeEditor;
}
namespace project {
struct Project;
}
namespace vcl {
class Component;
}

namespace frame {

// A menu command as the frame shows it.
struct Command {
    QString name;     // component name: the language file's key and the name action() finds
    QString caption;  // "&Compile"
    QString shortcut; // "Ctrl+F9", or empty
    QString hint;     // "short|long"
    QString icon;     // a studio icon name, or empty
};

// One row of the Messages list: text, source row and column (-1 for none), icon 1 success or hint,
// 2 warning, 3 error.
struct MessageRow {
    QString text;
    int row = -1;
    int column = -1;
    int icon = 1;
};

class MessagesList {
public:
    virtual void addRow(const MessageRow& row) = 0;
    virtual void clear() = 0;

protected:
    ~MessagesList() = default;
};

// The status bar: panel 0 hints and progress texts with an optional icon, 1 the progress bar and
// short results, 2 and 3 the caret, 4 "Read only".
class StatusLine {
public:
    virtual void setPanelText(int panel, const QString& text) = 0;
    virtual void setPanelHint(int panel, const QString& hint) = 0;
    // The icon of panel 0: an index into the status image list, -1 for none.
    virtual void setPanelIcon(int index) = 0;
    // The bar in panel 1 with a text before the percent ("Compiling script 42%").
    virtual void showProgress(const QString& prefix, int percent) = 0;
    virtual void hideProgress() = 0;

protected:
    ~StatusLine() = default;
};

class StudioFrame {
public:
    // --- The window ------------------------------------------------------------------------------
    virtual QMainWindow& window() = 0;
    virtual Prompter& prompter() = 0;
    // Runs a modal dialog with DialogActive set meanwhile.
    virtual int runDialog(QDialog& dialog) = 0;
    // Where a new window of the project opens: over the code editor, a little in from its corner.
    virtual QPoint newWindowPosition() const = 0;
    // The text panel 0 shows when nothing else is shown there ("For Help, press F1").
    virtual QString helpHint() const = 0;
    // Opens a topic of the studio's help.
    virtual void helpTopic(int topic) = 0;
    // Translates a window of the feature from the current language file (the section named after
    // the window's object name), as the frame's own windows are.
    virtual void translateWindow(QWidget* window) = 0;

    // --- Menus, toolbars, docks ------------------------------------------------------------------
    virtual QMenu* menu(const QString& name) const = 0;
    virtual QAction* action(const QString& name) const = 0;
    // Takes over a command the frame's menus and toolbars already show in its place, disabled until
    // now: the feature connects it and decides when it is enabled.
    virtual QAction* claimCommand(const QString& name) = 0;
    // A command of the feature's own, added at the end of the menu `menuName`.
    virtual QAction* addCommand(const QString& menuName, const Command& command) = 0;
    // A dockable panel by name ("pnlControls", "pnlInspector"); the feature puts its content in.
    virtual QDockWidget* panel(const QString& name) const = 0;
    virtual void setPanelContent(const QString& name, QWidget* content) = 0;

    // --- The project, the editor, the Messages list, the status bar ------------------------------
    virtual project::Project& project() = 0;
    virtual void setModified(bool on) = 0;
    // Saves the project to `path` (compiling it first; an empty path asks for one, as Save As does).
    // True when the file was written.
    virtual bool SaveProject(const QString& path) = 0;
    // The form being designed, or nullptr while there is none.
    virtual const vcl::Component* designedForm() const = 0;
    virtual editor::CodeEditor& editor() = 0;
    virtual MessagesList& messagesList() = 0;
    virtual StatusLine& status() = 0;

    // --- Busy flags ------------------------------------------------------------------------------
    virtual bool dialogActive() const = 0;
    virtual void setDialogActive(bool on) = 0;
    virtual bool testRunActive() const = 0;
    virtual void setTestRunActive(bool on) = 0;
    virtual bool compiling() const = 0;
    virtual void setCompiling(bool on) = 0;
    // A test run blocks project commands; false (after telling the user) while one runs.
    virtual bool CheckNotRunning() = 0;
    // Loads, saves and compiles process window messages while they run; what arrives meanwhile
    // (a project handed over by a second start) waits until the last of them ends.
    virtual void beginWork() = 0;
    virtual void endWork() = 0;
    // Asks every feature to enable or disable its commands for the current state.
    virtual void updateCommandStates() = 0;
    // Settings were changed outside the feature that reads them (the designer's grid on the
    // editor options' Designer page): forwarded to every feature's settingsChanged().
    virtual void settingsChanged() = 0;

    // --- The project's lifecycle, for features that start or write projects ---------------------
    // Asks to save unsaved changes; false when the user cancelled.
    virtual bool AskSaveChanges() = 0;
    // Replaces the project with a file's; a project opened with `addToRecent` false stays untitled
    // (a template). True on success; failures were shown.
    virtual bool LoadProject(const QString& path, bool addToRecent) = 0;
    virtual void UpdateCaption() = 0;
    // The re-open list, newest first.
    virtual QStringList recentFiles() const = 0;
    // Changes the designed form from outside the designer: `edit` gets the form as the project holds
    // it (the feature windows' state written back first), and the windows then show the result.
    virtual void editDesignedForm(const std::function<void(vcl::Component& form)>& edit) = 0;
    // The compression level index (0 Fast, 1 None, 2 Default, 3 Max) saves use for the embedded
    // files.
    virtual int compressionIndex() const = 0;
    virtual void setCompressionIndex(int index) = 0;

    // The composed script of a successful compile, or nothing when it failed; a save compiles
    // through this first. The compile feature provides it.
    using ScriptComposer = std::function<std::optional<std::string>()>;
    virtual void setScriptComposer(ScriptComposer composer) = 0;

    // --- Help ------------------------------------------------------------------------------------
    // Where help pages are shown. The tools feature sets its help window; until one is set, pages
    // go to the desktop.
    using HelpViewer = std::function<void(const QUrl&)>;
    virtual void setHelpViewer(HelpViewer viewer) = 0;

protected:
    ~StudioFrame() = default;
};

// Work that processes window messages while it runs (see StudioFrame::beginWork).
class WorkScope {
public:
    explicit WorkScope(StudioFrame& frame) : m_frame(frame) { m_frame.beginWork(); }
    ~WorkScope() { m_frame.endWork(); }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

private:
    StudioFrame& m_frame;
};

// DialogActive set while a box or a file dialog of the feature is open, then restored.
class DialogScope {
public:
    explicit DialogScope(StudioFrame& frame) : m_frame(frame), m_was(frame.dialogActive())
    {
        m_frame.setDialogActive(true);
    }
    ~DialogScope() { m_frame.setDialogActive(m_was); }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    StudioFrame& m_frame;
    bool m_was;
};

// The wiring class of a feature. The frame creates it, calls install() once while the window is
// built, and then the hooks below; each has a default that does nothing.
class Feature : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the feature's commands and panel contents to the frame.
    virtual void install(StudioFrame& frame) = 0;

    // Settings: read while the window is created, written when it closes.
    virtual void readSettings() {}
    virtual void writeSettings() {}

    // The project's lifecycle. prepareProject() sees a project about to replace the current one
    // (`fresh` for New Project, else one read from a file) and builds what it needs without showing
    // anything; it may throw, and the replacement is then given up with nothing changed.
    // projectReplaced() shows the new current project. collectProject() writes what the feature's
    // windows hold into the project before it is compiled or saved.
    virtual void prepareProject(const project::Project& incoming, bool fresh)
    {
        (void)incoming;
        (void)fresh;
    }
    virtual void projectReplaced(project::Project& current) { (void)current; }
    virtual void collectProject(project::Project& current) { (void)current; }
    // A save wrote the project to current.fileName.
    virtual void projectSaved(project::Project& current) { (void)current; }
    // The project's windows step back while a save runs, and come to the front with the frame.
    virtual void setWindowsHidden(bool hidden) { (void)hidden; }
    // A test run starts or ends (TestRunActive): while it runs, the project's windows step aside
    // as they do for a save, and a designer lets go of the design form.
    virtual void testRunChanged(bool running) { setWindowsHidden(running); }
    virtual void raiseWindows() {}

    // The window was shown for the first time and the project of the command line is open: the
    // start-up dialogs.
    virtual void started(bool openedFromCommandLine) { (void)openedFromCommandLine; }

    virtual void updateCommandStates() {}
    // See StudioFrame::settingsChanged.
    virtual void settingsChanged() {}
    // Edit > Undo and Redo act on the stack of the feature whose window has the user's attention
    // (the design form after the user clicked it), on the code editor while no feature offers one.
    virtual QUndoStack* undoStack() const { return nullptr; }
    virtual void themeChanged(const QColor& dockColor) { (void)dockColor; }
    // F1: the word the feature's focused view points at, or empty.
    virtual QString helpKeyword() const { return {}; }
    // The window closes for good: the feature lets go of its windows.
    virtual void closing() {}
};

} // namespace frame
