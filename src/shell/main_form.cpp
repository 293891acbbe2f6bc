// TMainForm: creation, the panels and the features, the frame's services, hints into status
// panel 0, themes, help and closing.
#include "shell/main_form.h"

#include "compile/compile_feature.h"
#include "designer/design_form_feature.h"
#include "editor/code_editor.h"
#include "editor/editor_feature.h"
#include "platform/lang.h"
#include "platform/languages.h"
#include "platform/path_macros.h"
#include "projectfiles/project_files_feature.h"
#include "shell/floating_panels.h"
#include "shell/lang_warn.h"
#include "shell/messages_panel.h"
#include "shell/panel_title_bar.h"
#include "shell/password_forms.h"
#include "shell/project_settings_form.h"
#include "shell/skins.h"
#include "shell/small_forms.h"
#include "shell/status_bar.h"
#include "shell/studio_icons.h"
#include "shell/translate.h"
#include "testrun/testrun_feature.h"
#include "tools/tools_feature.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenu>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

namespace shell {
namespace {

// Points at the most recently constructed TMainForm. The destructor clears it only while it still
// points at the window being destroyed, so destroying an older window leaves a newer one
// reachable.
TMainForm* g_instance = nullptr;

// A dockable panel; its content comes with `content` or later from a feature.
QDockWidget* makeDock(QMainWindow* owner, const QString& name, const QString& title,
                      QWidget* content = nullptr)
{
    // Each dock gets a body widget with a vertical layout and 2-pixel margins. setPanelContent
    // relies on that layout being there, and applySkin recolours the PanelTitleBar set here by
    // casting the dock's title bar widget.
    auto* dock = new QDockWidget(title, owner);
    dock->setObjectName(name);
    auto* body = new QWidget(dock);
    body->setObjectName("dockBody");
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    if (content) {
        content->setParent(body);
        layout->addWidget(content);
    }
    dock->setWidget(body);
    dock->setTitleBarWidget(new PanelTitleBar(dock));
    return dock;
}

} // namespace

// Null before the first window is constructed and after the current one is destroyed.
TMainForm* TMainForm::instance()
{
    return g_instance;
}

TMainForm::TMainForm(Prompter& prompter, QWidget* parent) : QMainWindow(parent), m_prompter(prompter)
{
    g_instance = this;
    setObjectName("MainForm");
    setAcceptDrops(false);
    // Tabbed docks let the three panels share one area as tabs.
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Built-in size and place: most of the screen (the stored Position replaces them).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Worked example: on an available area of 1920x1040 the size is 1200x860 and the offset is
        // (360, 90), which centres the window. On a 1024x728 area the size shrinks to 984x688,
        // leaving a 20-pixel border on each side.
        const QSize size(std::min(1200, area.width() - 40), std::min(860, area.height() - 40));
        setGeometry(QRect(area.topLeft() +
                              QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                          size));
    } else {
        resize(1200, 860);
    }

    m_editor = new editor::CodeEditor(this);
    setAccessibleTexts(m_editor, "Script",
                       "The project's script. F1 opens the help on the word at the caret; the Edit menu is "
                       "its context menu.");
    setCentralWidget(m_editor);
    m_status = new StudioStatusBar(this);
    setStatusBar(m_status);

    // The order matters. buildPanels looks up menu actions such as "ObjectInspector1", so the
    // menus must exist first. The features are installed after the panels and menus they claim or
    // fill. connectEditor reads the "Edit1" menu.
    buildMenus();
    buildToolbars();
    buildPanels();
    createFeatures();
    buildSkinsMenu();
    connectEditor();

    // The lambda captures this, so the destructor resets it. A cancelled password dialog yields an
    // empty string.
    m_prompter.passwordPrompt = [this] {
        TFormPassword* form = passwordForm();
        form->prepare();
        return runDialog(*form) == QDialog::Accepted ? form->password() : QString();
    };

    m_languageName =
        QString::fromStdString(platform::readLanguageInfo(platform::currentLanguageFile()).displayName());
    for (const auto& file : platform::languageFiles(platform::sourceDir() / "language"))
        m_languageFiles << QString::fromStdString(file.string());
    m_help.setHelpFile(
        QString::fromStdString(platform::ExpandPathMacros(std::string(platform::kDefaultHelpFile))));

    // The creation settings are read only after every menu, panel and feature exists. After that,
    // command states and the editor's status panels are brought up to date once.
    readCreationSettings();
    updateCommandStates();
    updateEditorStatus();
}

TMainForm::~TMainForm()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The Prompter outlives the window in main, so its password callback must not keep pointing
    // into a destroyed window.
    m_prompter.passwordPrompt = nullptr;
    // The features let go of their windows while the frame still stands.
    m_features.clear();
}

// The order of m_features is the install order. Every later loop follows it: command states,
// test-run and theme notices, closing, and the help keyword, where the first feature's keyword
// wins. The raw pointers kept here own nothing and are valid only while m_features holds the
// features.
void TMainForm::createFeatures()
{
    auto designer = std::make_unique<designer::DesignFormFeature>();
    m_designer = designer.get();
    m_features.push_back(std::move(designer));
    auto compile = std::make_unique<compile::CompileFeature>();
    m_compile = compile.get();
    m_features.push_back(std::move(compile));
    auto testRun = std::make_unique<testrun::TestRunFeature>();
    m_testRun = testRun.get();
    m_features.push_back(std::move(testRun));
    m_features.push_back(std::make_unique<tools::ToolsFeature>());
    auto editorServices = std::make_unique<editor::EditorFeature>();
    m_editorServices = editorServices.get();
    m_features.push_back(std::move(editorServices));
    m_features.push_back(std::make_unique<projectfiles::ProjectFilesFeature>());
    for (const auto& feature : m_features)
        feature->install(*this);
}

// An unknown name ends the process through qFatal. A claimed command loses its "lmbPending"
// property and is enabled, so it must be called after buildMenus.
QAction* TMainForm::claimCommand(const QString& name)
{
    QAction* a = m_actions.value(name);
    if (!a)
        qFatal("The main window's menus hold no command named %s", qPrintable(name));
    a->setProperty("lmbPending", QVariant());
    a->setEnabled(true);
    return a;
}

QAction* TMainForm::addCommand(const QString& menuName, const frame::Command& command)
{
    return addItem(m_menus.value(menuName), command.name, command.caption, command.shortcut, command.hint,
                   command.icon);
}

// The name must match one of the three panels' object names (case-insensitive), because the dock
// and its body layout from makeDock are used without a check.
void TMainForm::setPanelContent(const QString& name, QWidget* content)
{
    QDockWidget* dock = panel(name);
    QWidget* body = dock->widget();
    content->setParent(body);
    body->layout()->addWidget(content);
}

QPoint TMainForm::newWindowPosition() const
{
    // The point is 24 pixels in from the editor's top-left corner, in screen coordinates.
    return m_editor->mapToGlobal(QPoint(24, 24));
}

const vcl::Component* TMainForm::designedForm() const
{
    const designer::DesignFormWindow* form = m_designer->designForm();
    // Null when the designer has no design form window open.
    return form ? &form->model().root() : nullptr;
}

designer::DesignFormWindow* TMainForm::designForm() const
{
    return m_designer->designForm();
}

bool TMainForm::Compile()
{
    return m_compile->Compile();
}

QString TMainForm::composedScript() const
{
    return m_compile->composedScript();
}

frame::MessagesList& TMainForm::messagesList()
{
    return *m_messages;
}

frame::StatusLine& TMainForm::status()
{
    return *m_status;
}

void TMainForm::buildPanels()
{
    m_pnlControls = makeDock(this, "pnlControls", "Controls");
    m_pnlInspector = makeDock(this, "pnlInspector", "Inspector");
    m_messages = new MessagesPanel(m_prompter, this);
    // The Messages dock's object name is "TBXDockablePanel1", so panel() finds it by that name,
    // not by "Messages".
    m_pnlMessages = makeDock(this, "TBXDockablePanel1", "Messages", m_messages);
    addDockWidget(Qt::LeftDockWidgetArea, m_pnlControls);
    addDockWidget(Qt::RightDockWidgetArea, m_pnlInspector);
    addDockWidget(Qt::BottomDockWidgetArea, m_pnlMessages);
    m_floatingPanels = new FloatingPanels(this);
    for (QDockWidget* dock : {m_pnlControls, m_pnlInspector, m_pnlMessages})
        m_floatingPanels->watch(dock);

    struct Toggle {
        const char* action;
        QDockWidget* dock;
    };
    for (const Toggle& t : {Toggle{"ObjectInspector1", m_pnlInspector}, Toggle{"ToolBox1", m_pnlControls},
                            Toggle{"Messages1", m_pnlMessages}}) {
        // These actions come from buildMenus. Each menu item shows its dock and raises it, and the
        // dock's visibility updates the item's check mark.
        QAction* a = action(t.action);
        QDockWidget* dock = t.dock;
        connect(a, &QAction::triggered, dock, [dock](bool on) {
            dock->setVisible(on);
            if (on)
                dock->raise();
        });
        // The check follows isHidden() rather than the signal's argument. A dock tabbed behind
        // another reports itself not visible but is still open, so its item stays checked.
        connect(dock, &QDockWidget::visibilityChanged, a, [a, dock] { a->setChecked(!dock->isHidden()); });
    }

    m_messages->setFrame(this);
    connect(m_messages, &MessagesPanel::sourceRequested, this, &TMainForm::showSourcePosition);
}

// View Source of the Messages list: the row's position in the script, marked.
void TMainForm::showSourcePosition(int row, int column)
{
    // The caret moves to the message's row and column, the editor takes the keyboard, and the row
    // is marked as the error line.
    m_editor->setCaret(row, column);
    m_editor->setFocus();
    m_editor->setErrorLine(row);
}

QDockWidget* TMainForm::panel(const QString& name) const
{
    // Linear, case-insensitive search over the three docks; returns null when none matches.
    for (QDockWidget* d : {m_pnlControls, m_pnlInspector, m_pnlMessages}) {
        if (d->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    return nullptr;
}

void TMainForm::connectEditor()
{
    connect(m_editor, &editor::CodeEditor::statusChanged, this, &TMainForm::updateEditorStatus);
    connect(m_editor, &editor::CodeEditor::textEdited, this, [this] { setModified(true); });
    connect(m_editor, &editor::CodeEditor::filesDropped, this, &TMainForm::filesDropped);
    // The Edit menu is also the editor's context menu.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* edit = m_menus.value("Edit1");
        // The Edit menu's item states are refreshed before the popup, so the context menu reflects
        // the current selection and read-only state.
        updateEditMenu();
        edit->popup(m_editor->mapToGlobal(pos));
    });
}

void TMainForm::updateEditorStatus()
{
    // Panels 2, 3 and 4 hold the line, the column and the read-only marker; panel 0 is kept for
    // hints.
    m_status->setPanelText(2, lang("SLineNr", {QString::number(m_editor->caretLine())}));
    m_status->setPanelText(3, lang("SColNr", {QString::number(m_editor->caretColumn())}));
    m_status->setPanelText(4, m_editor->isReadOnly() ? lang("SREADONLY") : QString());
    updateEditMenu();
}

void TMainForm::setTestRunActive(bool on)
{
    const bool changed = on != m_testRunActive;
    m_testRunActive = on;
    // The editor stays read-only while either a test run or a compile is going on. For example,
    // ending a test run while m_compiling is true leaves it read-only.
    m_editor->setReadOnly(on || m_compiling);
    // Features hear only of real changes, but command states are always refreshed.
    if (changed)
        for (const auto& feature : m_features)
            feature->testRunChanged(on);
    updateCommandStates();
}

void TMainForm::updateCommandStates()
{
    for (const auto& feature : m_features)
        feature->updateCommandStates();
}

void TMainForm::translateWindow(QWidget* window)
{
    TranslateForm(window);
}

int TMainForm::runDialog(QDialog& dialog)
{
    // The DialogScope lasts for the whole modal run of the dialog.
    const frame::DialogScope open(*this);
    // A feature's dialog made on demand speaks the current language too.
    TranslateForm(&dialog);
    return m_prompter.execDialog(dialog);
}

void TMainForm::endWork()
{
    // Paired with beginWork, so nested work only ends at the outermost endWork: begin, begin, end,
    // end triggers once. The zero timer runs takeHandovers from the event loop, not inside the
    // caller's stack.
    if (--m_working == 0 && !m_handovers.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::takeHandovers);
}

// --- Hints -----------------------------------------------------------------------------------

void TMainForm::setHintText(const QString& text)
{
    // An empty tip, when the mouse leaves an item, restores the help hint instead of blanking
    // panel 0.
    m_status->setPanelText(0, text.isEmpty() ? m_helpHint : text);
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Panel 0 shows the long hint of what is under the mouse, the help hint when there is none.
        setHintText(static_cast<QStatusTipEvent*>(event)->tip());
        // The event is consumed so QMainWindow's own status-tip handling does not also write to
        // the status bar.
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    // When the main window becomes active again with no modal dialog open, a dialog-active flag
    // left set is cleared.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !QApplication::activeModalWidget())
        m_dialogActive = false;
    QMainWindow::changeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Stored dock sizes are applied from the event loop after the show, once the docks have been
    // laid out.
    if (!m_pendingDockSizes.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::applyDockSizes);
}

void TMainForm::refreshHints()
{
    for (QAction* a : m_skinGroup->actions())
        setHint(a, lang("SSETSK", {a->text()}));
    for (QAction* a : m_menus.value("Tools1")->actions()) {
        // Only entries that carry the "lmbToolTag" property, the configured tools, get the "opens"
        // hint.
        if (a->property("lmbToolTag").isValid())
            setHint(a, lang("SOPENS", {a->text()}));
    }
    for (QAction* a : m_menus.value("Language1")->actions())
        setHint(a, lang("SETLANGTO", {a->text()}));
}

// --- Themes ----------------------------------------------------------------------------------

void TMainForm::applySkin(const QString& name)
{
    // An unknown skin name falls back to "OfficeXP".
    int index = findSkin(name);
    if (index < 0)
        index = findSkin("OfficeXP");
    m_skin = skinNames().at(index);
    const QList<QAction*> items = m_skinGroup->actions();
    // Relies on the skin group's actions being in the same order as skinNames(), since the checked
    // item is picked by index.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == index);
    const SkinColors colors = skinColors(m_skin, QApplication::style()->standardPalette());
    m_themeColor = colors.dock;
    m_toolWindowColor = colors.toolWindow;
    setStyleSheet(skinStyleSheet(colors));
    for (QDockWidget* dock : {m_pnlControls, m_pnlInspector, m_pnlMessages}) {
        if (auto* bar = qobject_cast<PanelTitleBar*>(dock->titleBarWidget()))
            bar->setColors(colors.toolWindow, readableTextOn(colors.toolWindow));
    }
    for (const auto& feature : m_features)
        feature->themeChanged(colors.dock);
    update();
}

// --- Help ------------------------------------------------------------------------------------

void TMainForm::showHelpPage(const QUrl& url)
{
    // Until a feature sets a help viewer, pages go to the Prompter's openUrl.
    if (m_helpViewer)
        m_helpViewer(url);
    else
        m_prompter.openUrl(url);
}

void TMainForm::helpContents()
{
    showHelpPage(m_help.contentsUrl());
}

void TMainForm::helpTopic(int topic)
{
    showHelpPage(m_help.topicUrl(topic));
}

void TMainForm::helpKeyword(const QString& word)
{
    showHelpPage(m_help.keywordUrl(word));
}

void TMainForm::showHelpOf()
{
    // A keyword opens its page at once; the general topic would only stand in front of it.
    QString word;
    // Features are asked in install order. Once one returns a keyword, the later ones are not
    // asked.
    for (const auto& feature : m_features) {
        if (word.isEmpty())
            word = feature->helpKeyword();
    }
    // Without a feature keyword, the word at the caret is used whenever the editor has the focus
    // or the caret is on a word. For example, with the caret on "Button" in an unfocused editor,
    // help opens for "Button".
    if (word.isEmpty() && (m_editor->hasFocus() || !m_editor->wordAtCaret().isEmpty()))
        word = m_editor->wordAtCaret();
    if (!word.isEmpty())
        helpKeyword(word);
    else
        helpContents();
}

// --- Closing ---------------------------------------------------------------------------------

void TMainForm::closeWithoutQuestions()
{
    // Clearing m_testRunActive lets closeEvent pass its running-test check. close() then goes
    // through closeEvent's normal steps, so features are told and settings are written.
    m_project.modified = false;
    m_testRunActive = false;
    close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Either refusal ignores the event, and the window stays open with nothing written.
    if (m_testRunActive) {
        m_prompter.message(lang("SPLEASECLOSERUN"), lang("Swarning"), MessageIcon::Warning);
        event->ignore();
        return;
    }
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    // m_closing is set before the features hear of the closing. Settings are written only after
    // all features have had their closing call.
    m_closing = true;
    for (const auto& feature : m_features)
        feature->closing();
    writeClosingSettings();
    event->accept();
}

} // namespace shell
