// The studio's main window TMainForm, the frame: the menus and toolbars, the dockable panels
// Controls, Inspector and Messages, the code editor, the status bar, the themes, the language menu,
// help, and the one open project with its lifecycle (New, Open, Re-Open, Save, Save As, Project
// Settings, password). The features (frame/studio_frame.h) plug into it: the design form
// (designer/) and compile (compile/) so far.
//
// The window reaches the user only through its Prompter, so tests answer every box and dialog.
// Commands of parts of the studio that are not built yet are present in the menus and stay
// disabled until a feature claims them.
#pragma once

#include "designer/design_form_window.h"
#include "frame/hints.h"
#include "frame/studio_frame.h"
#include "project/project_model.h"
#include "shell/help.h"
#include "shell/prompter.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QDockWidget;
class QLineEdit;
class QMenu;
class QToolBar;
class QUndoStack;

namespace editor {
class CodeEditor;
class EditorFeature;
} // namespace editor
namespace testrun {
class TestRunFeature;
}
namespace compile {
class CompileFeature;
}
namespace designer {
class DesignFormFeature;
}

namespace shell {

class FloatingPanels;
class MessagesPanel;
class StudioStatusBar;
class TFormPassword;
class TFormSetProjectPassword;
class TLangWarn;
class TMess;
class TProjectSettings;
class TSelectForm;

class TMainForm : public QMainWindow, public frame::StudioFrame {
    Q_OBJECT
public:
    // Creates the window (FormCreate): menus, toolbars, panels, features, settings read at creation.
    explicit TMainForm(Prompter& prompter, QWidget* parent = nullptr);
    ~TMainForm() override;

    static TMainForm* instance();

    // --- The frame, as the features see it (frame::StudioFrame) ----------------------------------
    QMainWindow& window() override { return *this; }
    Prompter& prompter() override { return m_prompter; }
    int runDialog(QDialog& dialog) override;
    QPoint newWindowPosition() const override;
    QString helpHint() const override { return m_helpHint; }
    void translateWindow(QWidget* window) override;
    QMenu* menu(const QString& name) const override { return m_menus.value(name); }
    QAction* action(const QString& name) const override { return m_actions.value(name); }
    QAction* claimCommand(const QString& name) override;
    QAction* addCommand(const QString& menuName, const frame::Command& command) override;
    QDockWidget* panel(const QString& name) const override;
    void setPanelContent(const QString& name, QWidget* content) override;
    project::Project& project() override { return m_project; }
    void setModified(bool on) override { m_project.modified = on; }
    const vcl::Component* designedForm() const override;
    editor::CodeEditor& editor() override { return *m_editor; }
    frame::MessagesList& messagesList() override;
    frame::StatusLine& status() override;
    bool dialogActive() const override { return m_dialogActive; }
    void setDialogActive(bool on) override { m_dialogActive = on; }
    bool testRunActive() const override { return m_testRunActive; }
    void setTestRunActive(bool on) override;
    bool compiling() const override { return m_compiling; }
    void setCompiling(bool on) override { m_compiling = on; }
    bool CheckNotRunning() override;
    void beginWork() override { ++m_working; }
    void endWork() override;
    void updateCommandStates() override;
    void settingsChanged() override;
    void setScriptComposer(ScriptComposer composer) override { m_composeScript = std::move(composer); }
    void setHelpViewer(HelpViewer viewer) override { m_helpViewer = std::move(viewer); }

    // --- The current project --------------------------------------------------------------------
    const project::Project& currentProject() const { return m_project; }
    QString projectFileName() const;
    bool modified() const { return m_project.modified; }
    QString projectPassword() const { return QString::fromStdString(m_project.password); }
    QString embeddedDir() const;
    const project::Bookmarks& bookmarks() const { return m_project.bookmarks; }
    // The compression level index of the Embedded Files dialog ("None" until it was shown).
    int compressionIndex() const override { return m_compressionIndex; }
    void setCompressionIndex(int index) override { m_compressionIndex = index; }

    // --- Guards and project commands --------------------------------------------------------------
    bool AskSaveChanges() override;
    void UpdateCaption() override;
    void NewProject();
    void Open();
    void OpenRecent(int index);
    void ClearReopenList();
    void Save();
    void SaveAs();
    // Writes the project; an empty path asks for one. True when the file was written.
    bool SaveProject(const QString& path) override;
    // Replaces the project with the file's; true on success.
    bool LoadProject(const QString& path, bool addToRecent) override;
    void editDesignedForm(const std::function<void(vcl::Component& form)>& edit) override;
    void ProjectSettings();
    void PasswordProtect();
    void filesDropped(const QStringList& paths);

    // --- The features ------------------------------------------------------------------------------
    designer::DesignFormWindow* designForm() const;
    designer::DesignFormFeature* designFormFeature() const { return m_designer; }
    bool Compile();
    QString composedScript() const;
    // The test run feature (Run, Stop Running, Evaluate Constant, Parameters...).
    testrun::TestRunFeature* testRun() const { return m_testRun; }

    // --- Re-open list ----------------------------------------------------------------------------
    void AddRecentFile(const QString& path);
    QStringList recentFiles() const override { return m_recent; }

    // --- Start-up and closing --------------------------------------------------------------------
    // After the first display: a new project, the project of the command line, the start-up dialogs.
    void afterShow(const QString& firstArgument);
    bool openedFromCommandLine() const { return m_openedFromCommandLine; }
    // A path handed over by a second start of the studio.
    void instanceData(const QString& path);
    // Restores the Position section (before the first display).
    void restorePosition();
    // Closes through the normal closing steps, without the save question (the session ends).
    void closeWithoutQuestions();
    // The information box of "/?".
    void showUsage();

    // --- Language --------------------------------------------------------------------------------
    void LoadLanguage(const QString& path);
    QString languageName() const { return m_languageName; }
    QStringList languageFiles() const { return m_languageFiles; }
    void setLanguageFiles(const QStringList& files) { m_languageFiles = files; }
    void buildLanguageMenu();
    TLangWarn* langWarn() const { return m_langWarn; }

    // --- Themes ----------------------------------------------------------------------------------
    void applySkin(const QString& name);
    QString skinName() const { return m_skin; }
    QColor themeColor() const { return m_themeColor; }
    QColor toolWindowColor() const { return m_toolWindowColor; }

    // --- Help ------------------------------------------------------------------------------------
    HelpSystem& help() { return m_help; }
    void showHelpOf();
    void helpContents();
    void helpTopic(int topic) override;
    void helpKeyword(const QString& word);
    // A page of the help folder, in the help window once a feature set one.
    void showHelpPage(const QUrl& url);

    // --- Parts, for the tests and the other windows ----------------------------------------------
    editor::CodeEditor* codeEditor() const { return m_editor; }
    editor::EditorFeature* editorServices() const { return m_editorServices; }
    StudioStatusBar* studioStatusBar() const { return m_status; }
    MessagesPanel* messages() const { return m_messages; }
    QToolBar* toolbar(int number) const; // 1 … 6
    // The secondary windows, created on first use unless start-up made them already.
    TMess* progressWindow();
    TProjectSettings* projectSettingsForm();
    TFormPassword* passwordForm();
    TFormSetProjectPassword* setPasswordForm();
    TSelectForm* selectForm();
    QStringList toolCommands() const { return m_toolCommands; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building the window.
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut,
                     const QString& hint, const QString& icon = {});
    QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption, const QString& hint = {});
    void pending(QAction* action);
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildProjectMenu();
    void buildRunMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    void buildToolbars();
    void buildPanels();
    void buildSkinsMenu();
    void connectEditor();
    void createFeatures();

    // Settings.
    void readCreationSettings();
    void readTools();
    void restoreLayouts();
    void saveLayouts();
    void applyDockSizes();
    void writeClosingSettings();

    // State refreshes.
    void updateEditorStatus();
    void updateEditMenu();
    // Undo and Redo enabled for the stack they act on (a feature's, else the editor's).
    void updateUndoCommands();
    QUndoStack* featureUndoStack() const;
    void updateReopenMenu();
    void updateToolbarsMenu();
    void updateStartupDialogsMenu();
    void refreshHints();
    void setHintText(const QString& text);

    // The project behind the windows.
    void disableWhileWorking();
    void enableAfterWork();
    void takeHandovers();
    void showSourcePosition(int row, int column);
    void languageVersionCheck(const QString& path);
    void languageClicked(int index);
    void runTool(int tag);

    Prompter& m_prompter;
    HelpSystem m_help;
    HelpViewer m_helpViewer;

    // Windows and panels.
    editor::CodeEditor* m_editor = nullptr;
    StudioStatusBar* m_status = nullptr;
    MessagesPanel* m_messages = nullptr;
    std::array<QToolBar*, 6> m_toolbars{};
    QDockWidget* m_pnlControls = nullptr;
    // The widget that had the keyboard when a load or save disabled the window.
    QPointer<QWidget> m_focusBeforeWork;
    QDockWidget* m_pnlInspector = nullptr;
    QDockWidget* m_pnlMessages = nullptr;
    TMess* m_mess = nullptr;
    TProjectSettings* m_projectSettings = nullptr;
    TFormPassword* m_formPassword = nullptr;
    TFormSetProjectPassword* m_formSetPassword = nullptr;
    TSelectForm* m_selectForm = nullptr;
    TLangWarn* m_langWarn = nullptr;
    FloatingPanels* m_floatingPanels = nullptr;

    // The features, in the order they are installed.
    std::vector<std::unique_ptr<frame::Feature>> m_features;
    designer::DesignFormFeature* m_designer = nullptr;
    compile::CompileFeature* m_compile = nullptr;
    testrun::TestRunFeature* m_testRun = nullptr;
    editor::EditorFeature* m_editorServices = nullptr;
    ScriptComposer m_composeScript;

    struct PendingDockSize {
        QDockWidget* dock;
        int size;
        Qt::Orientation orientation;
    };
    QList<PendingDockSize> m_pendingDockSizes;

    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QActionGroup* m_skinGroup = nullptr;
    QLineEdit* m_questionEdit = nullptr;
    frame::DialogTitle* m_openTitle = nullptr;
    frame::DialogTitle* m_saveTitle = nullptr;

    // Process state.
    bool m_dialogActive = false;
    bool m_testRunActive = false;
    bool m_compiling = false;
    bool m_openedFromCommandLine = false;
    bool m_closing = false;
    // Loads, saves and compiles let the window process events meanwhile; a path handed over by a
    // second start then waits until they are done, so no project is replaced halfway.
    int m_working = 0;
    QStringList m_handovers;
    QString m_titleBase;
    QString m_helpHint;
    QString m_skin = "OfficeXP";
    QColor m_themeColor;
    QColor m_toolWindowColor;
    QString m_languageName = "English";
    QStringList m_languageFiles;
    QStringList m_toolCommands;

    // The current project.
    project::Project m_project;
    int m_compressionIndex = 1;
    QStringList m_recent;
};

} // namespace shell
