// The design form feature: its panels, its window, the designer's modes and commands, and its part
// of the project's lifecycle.
#include "designer/design_form_feature.h"

#include "designer/align_dialog.h"
#include "designer/design_surface.h"
#include "designer/designer_menu.h"
#include "designer/form_designer.h"
#include "designer/inspector/inspector_host.h"
#include "designer/inspector/inspector_panel.h"
#include "designer/inspector/quick_edit_menu.h"
#include "designer/palette_panel.h"
#include "editor/code_editor.h"
#include "platform/settings.h"
#include "project/project_model.h"
#include "tools/frame_ui.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QMainWindow>
#include <QMenu>
#include <QUndoStack>
#include <algorithm>

namespace designer {

namespace st = platform::settings;

// What the inspector asks of the studio, answered by the designer, the code editor and the frame.
class DesignFormFeature::InspectorLink : public inspector::InspectorHost {
public:
    // Holds the feature and frame by reference, so it must not outlive the feature that owns it
    // through m_link; m_ui is built on the same frame.
    InspectorLink(DesignFormFeature& feature, frame::StudioFrame& frame)
        : m_feature(feature), m_frame(frame), m_ui(frame)
    {}

    vcl::Component* form() override
    {
        // Null whenever no design form exists or the designer is detached (during a test run or
        // while the form is replaced), so the inspector then shows nothing.
        return m_feature.m_designForm && m_feature.m_designer->isAttached() ? m_feature.m_designer->form()
                                                                            : nullptr;
    }
    bool selectComponent(vcl::Component& component) override
    {
        // Every component of the form is on the surface (the non-visual ones as tiles).
        m_feature.m_designer->select(&component);
        // Succeeds only when the selection is now exactly this one component; if the designer kept
        // others selected or refused it, the answer is false.
        return m_feature.m_designer->selection() == std::vector<vcl::Component*>{&component};
    }
    void changeForm(const QString& text, const std::function<void()>& change) override
    {
        // While detached, the change is dropped rather than applied without an undo entry.
        if (!m_feature.m_designer->isAttached())
            return;
        m_feature.m_designer->changeProperties(text, change);
        // Edit > Undo now takes back this change of the form.
        m_feature.setAttention(true);
    }
    void setModified() override { m_frame.setModified(true); }
    std::vector<std::string> scriptLines() const override
    {
        std::vector<std::string> out;
        // Each editor line is handed over as a std::string built by QString::toStdString.
        for (const QString& line : m_frame.editor().lines())
            out.push_back(line.toStdString());
        return out;
    }
    void appendScriptLines(const std::vector<std::string>& lines) override
    {
        editor::CodeEditor& e = m_frame.editor();
        // The separator matches the editor's own line-end mode so the appended text does not mix
        // endings.
        const QString eol = e.eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
                            : e.eolMode() == QsciScintilla::EolMac   ? QStringLiteral("\r")
                                                                     : QStringLiteral("\n");
        // The new lines follow the last line of the text, whatever it holds.
        QString added = e.text().isEmpty() ? QString() : eol;
        // Example: text "abc", lines {"x", "y"}, Unix mode gives "\nx\ny"; on an empty editor the
        // same lines give "x\ny".
        for (std::size_t i = 0; i < lines.size(); ++i)
            added += (i ? eol : QString()) + QString::fromStdString(lines[i]);
        // The append is one step of the editor's own undo, so a single Undo in the editor removes
        // all added lines.
        e.beginUndoAction();
        e.append(added);
        e.endUndoAction();
    }
    void showScriptLine(int line) override
    {
        m_feature.ShowEditor();
        editor::CodeEditor& e = m_frame.editor();
        e.setCaret(line, 1);
        const long onScreen = e.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        e.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                        static_cast<unsigned long>(std::max(0L, line - 1 - onScreen / 2)));
    }
    tools::ToolsUi& ui() override { return m_ui; }
    bool chooseColor(QColor& color) override
    {
        // The dialog starts at the current colour; on cancel the caller's colour is left as it
        // was.
        QColorDialog dialog(color, &m_frame.window());
        dialog.setObjectName("ColorDialog1");
        if (m_frame.runDialog(dialog) != QDialog::Accepted)
            return false;
        color = dialog.currentColor();
        return true;
    }
    bool designerActive() const override { return m_feature.m_designer->isActive(); }
    void addDesignerMenus(QMenu& menu) override
    {
        // The designer menu is prepared for the current selection before its submenus are added to
        // the given menu.
        m_feature.m_menu->prepare(*m_feature.m_designer);
        for (QMenu* sub : m_feature.m_menu->submenus())
            menu.addMenu(sub);
    }

private:
    DesignFormFeature& m_feature;
    frame::StudioFrame& m_frame;
    tools::FrameUi m_ui;
};

// Nothing is built here; install() creates the panels, designer and menus.
DesignFormFeature::DesignFormFeature(QObject* parent) : frame::Feature(parent)
{}

DesignFormFeature::~DesignFormFeature()
{
    // Each step is guarded because install() may never have run; the inspector and designer let go
    // of the form before the window is deleted, and the QPointer is null if closing() already
    // deleted it.
    if (m_inspector)
        m_inspector->setForm(nullptr);
    if (m_designer)
        m_designer->detach();
    delete m_designForm.data();
}

void DesignFormFeature::install(frame::StudioFrame& frame)
{
    // The order below matters: m_link must exist before the inspector panel takes it, and the
    // designer and menu must exist before connectMenu() and connectInspector() use them.
    m_frame = &frame;
    m_palette = new PalettePanel;
    frame.setPanelContent("pnlControls", m_palette);
    m_link = std::make_unique<InspectorLink>(*this, frame);
    m_inspector = new inspector::InspectorPanel(*m_link);
    frame.setPanelContent("pnlInspector", m_inspector);
    connect(frame.claimCommand("EditedForm1"), &QAction::triggered, this, &DesignFormFeature::ShowEditedForm);

    m_designer = new FormDesigner(this);
    // The designer asks the palette for the class to insert at the moment of each insertion.
    m_designer->insertingClass = [this] { return m_palette->insertingClass(); };
    connect(m_designer, &FormDesigner::controlInserted, this, [this] {
        // One palette click inserts one component.
        m_palette->resetToSelector();
    });
    // A selection change only updates the inspector; a modification also rebuilds it and marks the
    // project modified.
    connect(m_designer, &FormDesigner::selectionChanged, this, [this] { refreshInspector(false); });
    connect(m_designer, &FormDesigner::modified, this, [this] {
        m_frame->setModified(true);
        refreshInspector(true);
    });
    connect(m_designer, &FormDesigner::formReplaced, this, [this] {
        // The old tree is gone: the inspector lets go of it without touching it.
        m_inspector->formReplaced(m_link->form());
        refreshInspector(false);
    });
    connect(m_designer, &FormDesigner::errorOccurred, this, [this](const QString& message) {
        const frame::DialogScope asking(*m_frame);
        m_frame->prompter().message(message, frame::lang("SERROR"), frame::MessageIcon::Error);
    });
    QUndoStack* stack = m_designer->undoStack();
    // Both signals make the frame recompute its command states, so Edit > Undo and Redo enable as
    // the designer's stack changes.
    connect(stack, &QUndoStack::canUndoChanged, this, [this] { m_frame->updateCommandStates(); });
    connect(stack, &QUndoStack::canRedoChanged, this, [this] { m_frame->updateCommandStates(); });
    connect(m_palette, &PalettePanel::insertRequested, this, [this] {
        // The form is brought forward for editing only when the insertion into the selection
        // succeeded and a form exists.
        if (m_designer->insertInSelection() && m_designForm)
            m_designForm->activateForEditing();
    });

    // The menu is parented to the main window, which owns and deletes it.
    m_menu = new DesignerMenu(&frame.window());
    connectMenu();
    connectInspector();

    // Undo and Redo follow the user: to the design form when they click it or type there, back to
    // the code editor when they do so in the editor.
    frame.editor().installEventFilter(this);
    // Mouse presses reach the viewport of the QAbstractScrollArea rather than the editor itself,
    // so both are watched.
    frame.editor().viewport()->installEventFilter(this);
}

bool DesignFormFeature::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // Any of these events on the surface gives the form attention; on any other watched object
        // (the editor and its viewport) it takes attention away. ShortcutOverride arrives before a
        // shortcut fires, so a shortcut such as Undo already sees the new attention.
        setAttention(m_designForm && watched == m_designForm->surface());
        break;
    default:
        break;
    }
    // The event is never consumed here; it goes on to its target.
    return frame::Feature::eventFilter(watched, event);
}

void DesignFormFeature::setAttention(bool form)
{
    // Command states are refreshed only on a real change of attention.
    if (m_formAttention == form)
        return;
    m_formAttention = form;
    m_frame->updateCommandStates();
}

QUndoStack* DesignFormFeature::undoStack() const
{
    // The designer's stack only while the form has attention and the designer is attached;
    // otherwise null.
    return m_formAttention && m_designer && m_designer->isAttached() ? m_designer->undoStack() : nullptr;
}

void DesignFormFeature::connectMenu()
{
    // Connects the named action of the designer menu to the given handler.
    auto on = [this](const char* name, auto fn) {
        connect(m_menu->action(name), &QAction::triggered, this, fn);
    };
    FormDesigner* d = m_designer;
    // Align to grid, the z-order and Visible count as changes of the form even where nothing moved.
    on("TBXItem27", [this, d] {
        d->alignToGrid();
        m_frame->setModified(true);
    });
    on("TBXItem55", [this] { AlignSelection(); });
    on("Copy111", [d] { d->copy(); });
    on("Cut11", [d] { d->cut(); });
    on("Paste11", [d] { d->paste(); });
    on("TBXItem26", [d] { d->deleteSelection(); });
    on("TBXItem32", [d] { d->selectAll(); });
    on("TBXItem31", [this, d] {
        m_frame->setModified(true);
        d->bringToFront();
    });
    on("TBXItem30", [this, d] {
        m_frame->setModified(true);
        d->sendToBack();
    });
    // Each lock action carries its vcl::DesignLock as an integer in its data, which is read when
    // triggered and toggled on the selection.
    for (const char* name : {"Nodelete1", "Nomove1", "Noresize1", "Noinsertin1", "Nocopy1"}) {
        QAction* a = m_menu->action(name);
        connect(a, &QAction::triggered, this,
                [d, a] { d->toggleLock(static_cast<vcl::DesignLock>(a->data().toInt())); });
    }
    on("TBXItem29", [this, d] {
        d->setSelectionVisible(false);
        m_frame->setModified(true);
    });
    on("TBXItem28", [this, d] {
        d->setSelectionVisible(true);
        m_frame->setModified(true);
    });
    on("TBXItem34", [this] { SaveFormToFile(); });
    on("TBXItem35", [this] { LoadFormFromFile(); });
    on("TBXItem45", [this] { ShowEditor(); });
    // The menu is prepared against the designer's state each time it opens.
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] { m_menu->prepare(*m_designer); });
}

void DesignFormFeature::connectInspector()
{
    // The quick edit menu takes the place of the designer menu's own (empty) one.
    QMenu* placeholder = m_menu->quickEdit();
    // The quick edit menu takes the placeholder's title and is owned by the designer menu.
    m_quickEdit = new inspector::QuickEditMenu(*m_link, placeholder->title(), m_menu->menu());
    m_quickEdit->setObjectName("QuickEdit1");
    placeholder->setObjectName("QuickEditPlaceholder1");
    // Inserted just before the placeholder, which stays hidden in the menu to keep the position.
    m_menu->menu()->insertMenu(placeholder->menuAction(), m_quickEdit);
    placeholder->menuAction()->setVisible(false);
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        // While the designer is inactive the quick edit menu is prepared with an empty selection.
        m_quickEdit->prepare(m_designer->isActive() ? m_designer->selection()
                                                    : std::vector<vcl::Component*>{});
    });
    // The events page colours the events whose handlers are in the script as the user types.
    connect(&m_frame->editor(), &QsciScintilla::textChanged, m_inspector,
            &inspector::InspectorPanel::scriptChanged);
}

void DesignFormFeature::showContextMenu(const QPoint& globalPos)
{
    // No context menu at all while the designer is inactive, for example during a compile.
    if (!m_designer->isActive())
        return;
    m_menu->prepare(*m_designer);
    m_quickEdit->prepare(m_designer->selection());
    m_menu->menu()->popup(globalPos);
}

// ---------------------------------------------------------------------------------------------------
// Settings

GridSettings DesignFormFeature::grid() const
{
    return m_designer->grid();
}

void DesignFormFeature::setGrid(const GridSettings& grid)
{
    m_designer->setGrid(grid);
}

void DesignFormFeature::readSettings()
{
    // The grid is read through settingsChanged() before the inspector reads its own settings.
    settingsChanged();
    m_inspector->readSettings();
}

void DesignFormFeature::settingsChanged()
{
    GridSettings g;
    g.visible = st::general::ShowGrid.read();
    g.snap = st::general::SnapToGrid.read();
    g.x = st::general::GridX.read();
    g.y = st::general::GridY.read();
    m_designer->setGrid(g);
}

void DesignFormFeature::writeSettings()
{
    // Only the grid spacing is written here; ShowGrid and SnapToGrid are read in settingsChanged()
    // but not written by this method.
    m_inspector->writeSettings();
    st::general::GridX.write(m_designer->grid().x);
    st::general::GridY.write(m_designer->grid().y);
}

// ---------------------------------------------------------------------------------------------------
// The project's lifecycle

void DesignFormFeature::prepareProject(const project::Project& incoming, bool fresh)
{
    m_incomingIsNew = fresh;
    if (!fresh) {
        // fromFormStream throws on a damaged stream; the exception leaves the shown design form
        // untouched, since nothing is replaced until projectReplaced.
        m_incoming = DesignFormModel::fromFormStream(incoming.formStream);
        return;
    }
    m_incoming = DesignFormModel::newForm();
    // A new form opens over the code editor rather than at the top left of the screen, where it
    // would cover the menus and toolbars.
    const QPoint at = m_frame->newWindowPosition();
    // Negative positions are clamped to 0: a position of (-30, 80) gives Left 0 and Top 80.
    m_incoming->root().setInteger("Left", std::max(0, at.x()));
    m_incoming->root().setInteger("Top", std::max(0, at.y()));
}

void DesignFormFeature::projectReplaced(project::Project&)
{
    // With nothing prepared the current form stays; the move below empties m_incoming, so a second
    // call does nothing.
    if (!m_incoming)
        return;
    replaceDesignForm(std::move(m_incoming));
    // During a test run the new form stays hidden until testRunChanged(false) shows it.
    if (!m_detachedForRun)
        m_designForm->show();
    if (m_incomingIsNew)
        m_palette->resetToSelector();
}

void DesignFormFeature::collectProject(project::Project& current)
{
    // Without a design form the project gets an empty form stream.
    current.formStream = m_designForm ? m_designForm->model().formStream() : std::string();
}

void DesignFormFeature::replaceDesignForm(std::unique_ptr<DesignFormModel> model)
{
    // The designer and the inspector let go of the old form before it goes; the new form starts a
    // new history.
    m_inspector->setForm(nullptr);
    m_designer->detach();
    m_designer->undoStack()->clear();
    if (m_designForm) {
        // Without allowClose the window's closeEvent would refuse to close and show a warning.
        m_designForm->allowClose();
        delete m_designForm.data();
    }
    m_designForm = new DesignFormWindow(std::move(model), m_frame->prompter(), &m_frame->window());
    DesignSurface* surface = m_designForm->surface();
    // The surface is watched so a click or key press there gives the form attention.
    surface->installEventFilter(this);
    connect(surface, &DesignSurface::contextMenuRequested, this, &DesignFormFeature::showContextMenu);
    connect(surface, &DesignSurface::showEditorRequested, this, &DesignFormFeature::ShowEditor);
    // A new form starts without attention, so Undo and Redo go back away from the designer until
    // the user turns to it.
    m_formAttention = false;
    if (!m_detachedForRun)
        attachDesigner();
    refreshInspector(true);
}

void DesignFormFeature::attachDesigner()
{
    if (!m_designForm)
        return;
    m_designer->attach(*m_designForm);
    applyActiveState();
}

void DesignFormFeature::applyActiveState()
{
    // Active unless the frame is compiling.
    m_designer->setActive(!m_frame->compiling());
}

void DesignFormFeature::changeForm(const QString& text, const std::function<void(DesignFormModel&)>& change)
{
    if (!m_designForm)
        return;
    DesignFormModel& model = m_designForm->model();
    // Attached, the change becomes one undoable designer change; detached (during a test run) it
    // is applied directly with no undo entry.
    if (m_designer->isAttached())
        m_designer->changeProperties(text, [&] { change(model); });
    else
        change(model);
    // The window shows the model's caption, size and position again after the change.
    m_designForm->refresh();
    refreshInspector(true);
}

void DesignFormFeature::refreshInspector(bool rebuild)
{
    if (!m_inspector)
        return;
    m_inspector->setTestRunActive(m_frame->testRunActive());
    vcl::Component* form = m_link->form();
    m_inspector->setForm(form);
    if (rebuild)
        m_inspector->formModified();
    // The selection is passed only while there is a form; otherwise the inspector gets an empty
    // selection.
    m_inspector->setSelection(form ? m_designer->selection() : std::vector<vcl::Component*>{});
}

// ---------------------------------------------------------------------------------------------------
// Windows and modes

void DesignFormFeature::ShowEditedForm()
{
    // Nothing happens without a form or while a test run is active.
    if (!m_designForm || m_frame->testRunActive())
        return;
    m_designForm->activateForEditing();
    setAttention(true);
}

void DesignFormFeature::ShowEditor()
{
    QMainWindow& window = m_frame->window();
    // Raised and activated before the focus is set, so the keyboard reaches the editor in the main
    // window.
    window.raise();
    window.activateWindow();
    m_frame->editor().setFocus(Qt::OtherFocusReason);
    setAttention(false);
}

void DesignFormFeature::setWindowsHidden(bool hidden)
{
    // During a test run the form stays hidden whatever is asked.
    if (m_designForm && !m_detachedForRun)
        m_designForm->setVisible(!hidden);
}

void DesignFormFeature::raiseWindows()
{
    // A hidden form is not raised.
    if (m_designForm && m_designForm->isVisible())
        m_designForm->raise();
}

void DesignFormFeature::testRunChanged(bool running)
{
    const bool detached = running;
    // Repeated notifications with the same state do nothing.
    if (m_detachedForRun == detached)
        return;
    m_detachedForRun = detached;
    if (detached) {
        // The designer detaches before the form is hidden; at the end the form is shown before the
        // designer re-attaches.
        m_designer->detach();
        if (m_designForm)
            m_designForm->hide();
    } else if (m_designForm) {
        m_designForm->show();
        attachDesigner();
    }
    refreshInspector(true);
}

void DesignFormFeature::updateCommandStates()
{
    // Edited Form is unavailable during a test run.
    m_frame->action("EditedForm1")->setEnabled(!m_frame->testRunActive());
    // The compiling flag is seen only here, so the active state is applied again on every command
    // update while attached.
    if (m_designer->isAttached())
        applyActiveState();
    m_inspector->setTestRunActive(m_frame->testRunActive());
}

void DesignFormFeature::themeChanged(const QColor& dockColor)
{
    m_palette->setThemeColor(dockColor);
    m_inspector->setThemeColor(dockColor);
}

QString DesignFormFeature::helpKeyword() const
{
    return m_inspector->helpKeyword();
}

void DesignFormFeature::closing()
{
    m_inspector->setForm(nullptr);
    m_designer->detach();
    if (m_designForm)
        m_designForm->allowClose();
    delete m_designForm.data();
}

// ---------------------------------------------------------------------------------------------------
// Align

TAlignForm* DesignFormFeature::alignForm()
{
    // Built on first use and reused, so the help connection is made only once.
    if (!m_alignForm) {
        m_alignForm = new TAlignForm(&m_frame->window());
        connect(m_alignForm, &TAlignForm::helpRequested, this,
                [this](int topic) { m_frame->helpTopic(topic); });
    }
    return m_alignForm;
}

void DesignFormFeature::AlignSelection()
{
    TAlignForm* dialog = alignForm();
    // Each run starts from "No changes" in both directions.
    dialog->prepare();
    const bool ok = m_frame->runDialog(*dialog) == QDialog::Accepted;
    if (ok)
        m_designer->align(dialog->horizontal(), dialog->vertical());
    // The form counts as changed whichever button closed the dialog.
    m_frame->setModified(true);
}

} // namespace designer
