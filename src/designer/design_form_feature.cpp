// The design form feature: its panels, its window, the designer's modes and commands, and its part
// of the project's lifecycle.
#include "designer/design_form_feature.h"

#include "designer/align_dialog.h"
#include "designer/design_surface.h"
#include "designer/designer_menu.h"
#include "designer/form_designer.h"
#include "designer/palette_panel.h"
#include "designer/panels.h"
#include "editor/code_editor.h"
#include "platform/settings.h"
#include "project/project_model.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QUndoStack>
#include <algorithm>

namespace designer {

namespace st = platform::settings;

DesignFormFeature::DesignFormFeature(QObject* parent) : frame::Feature(parent)
{}

DesignFormFeature::~DesignFormFeature()
{
    if (m_designer)
        m_designer->detach();
    delete m_designForm.data();
}

void DesignFormFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    m_palette = new PalettePanel;
    frame.setPanelContent("pnlControls", m_palette);
    m_inspector = new InspectorPanel;
    frame.setPanelContent("pnlInspector", m_inspector);
    connect(frame.claimCommand("EditedForm1"), &QAction::triggered, this, &DesignFormFeature::ShowEditedForm);

    m_designer = new FormDesigner(this);
    m_designer->insertingClass = [this] { return m_palette->insertingClass(); };
    connect(m_designer, &FormDesigner::controlInserted, this, [this] {
        // One palette click inserts one component.
        m_palette->resetToSelector();
    });
    connect(m_designer, &FormDesigner::selectionChanged, this, [this] { refreshInspector(false); });
    connect(m_designer, &FormDesigner::modified, this, [this] {
        m_frame->setModified(true);
        refreshInspector(true);
    });
    connect(m_designer, &FormDesigner::formReplaced, this, [this] { refreshInspector(true); });
    connect(m_designer, &FormDesigner::errorOccurred, this, [this](const QString& message) {
        const frame::DialogScope asking(*m_frame);
        m_frame->prompter().message(message, frame::lang("SERROR"), frame::MessageIcon::Error);
    });
    QUndoStack* stack = m_designer->undoStack();
    connect(stack, &QUndoStack::canUndoChanged, this, [this] { m_frame->updateCommandStates(); });
    connect(stack, &QUndoStack::canRedoChanged, this, [this] { m_frame->updateCommandStates(); });
    connect(m_palette, &PalettePanel::insertRequested, this, [this] {
        if (m_designer->insertInSelection() && m_designForm)
            m_designForm->activateForEditing();
    });

    m_menu = new DesignerMenu(&frame.window());
    connectMenu();

    // Undo and Redo follow the user: to the design form when they click it or type there, back to
    // the code editor when they do so in the editor.
    frame.editor().installEventFilter(this);
    frame.editor().viewport()->installEventFilter(this);
}

bool DesignFormFeature::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        setAttention(m_designForm && watched == m_designForm->surface());
        break;
    default:
        break;
    }
    return frame::Feature::eventFilter(watched, event);
}

void DesignFormFeature::setAttention(bool form)
{
    if (m_formAttention == form)
        return;
    m_formAttention = form;
    m_frame->updateCommandStates();
}

QUndoStack* DesignFormFeature::undoStack() const
{
    return m_formAttention && m_designer && m_designer->isAttached() ? m_designer->undoStack() : nullptr;
}

void DesignFormFeature::connectMenu()
{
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
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] { m_menu->prepare(*m_designer); });
}

void DesignFormFeature::showContextMenu(const QPoint& globalPos)
{
    if (!m_designer->isActive())
        return;
    m_menu->prepare(*m_designer);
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
    settingsChanged();
    QTreeWidget* props = m_inspector->properties();
    props->header()->resizeSection(0, st::general::Inspector1Splitter.read(props->header()->sectionSize(0)));
    QTreeWidget* events = m_inspector->events();
    events->header()->resizeSection(0,
                                    st::general::Inspector2Splitter.read(events->header()->sectionSize(0)));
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
    st::general::Inspector1Splitter.write(m_inspector->properties()->header()->sectionSize(0));
    st::general::Inspector2Splitter.write(m_inspector->events()->header()->sectionSize(0));
    st::general::GridX.write(m_designer->grid().x);
    st::general::GridY.write(m_designer->grid().y);
}

// ---------------------------------------------------------------------------------------------------
// The project's lifecycle

void DesignFormFeature::prepareProject(const project::Project& incoming, bool fresh)
{
    m_incomingIsNew = fresh;
    if (!fresh) {
        m_incoming = DesignFormModel::fromFormStream(incoming.formStream);
        return;
    }
    m_incoming = DesignFormModel::newForm();
    // A new form opens over the code editor rather than at the top left of the screen, where it
    // would cover the menus and toolbars.
    const QPoint at = m_frame->newWindowPosition();
    m_incoming->root().setInteger("Left", std::max(0, at.x()));
    m_incoming->root().setInteger("Top", std::max(0, at.y()));
}

void DesignFormFeature::projectReplaced(project::Project&)
{
    if (!m_incoming)
        return;
    replaceDesignForm(std::move(m_incoming));
    if (!m_detachedForRun)
        m_designForm->show();
    if (m_incomingIsNew)
        m_palette->resetToSelector();
}

void DesignFormFeature::collectProject(project::Project& current)
{
    current.formStream = m_designForm ? m_designForm->model().formStream() : std::string();
}

void DesignFormFeature::replaceDesignForm(std::unique_ptr<DesignFormModel> model)
{
    // The designer lets go of the old form before it goes; the new form starts a new history.
    m_designer->detach();
    m_designer->undoStack()->clear();
    if (m_designForm) {
        m_designForm->allowClose();
        delete m_designForm.data();
    }
    m_designForm = new DesignFormWindow(std::move(model), m_frame->prompter(), &m_frame->window());
    DesignSurface* surface = m_designForm->surface();
    surface->installEventFilter(this);
    connect(surface, &DesignSurface::contextMenuRequested, this, &DesignFormFeature::showContextMenu);
    connect(surface, &DesignSurface::showEditorRequested, this, &DesignFormFeature::ShowEditor);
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
    m_designer->setActive(!m_frame->compiling());
}

void DesignFormFeature::changeForm(const QString& text, const std::function<void(DesignFormModel&)>& change)
{
    if (!m_designForm)
        return;
    DesignFormModel& model = m_designForm->model();
    if (m_designer->isAttached())
        m_designer->changeProperties(text, [&] { change(model); });
    else
        change(model);
    m_designForm->refresh();
    refreshInspector(true);
}

void DesignFormFeature::refreshInspector(bool rebuild)
{
    if (!m_inspector)
        return;
    if (rebuild || !m_designForm)
        m_inspector->showForm(m_designForm ? &m_designForm->model() : nullptr);
    if (m_designForm && !m_designer->selection().empty())
        m_inspector->showComponent(m_designer->selection().front());
}

// ---------------------------------------------------------------------------------------------------
// Windows and modes

void DesignFormFeature::ShowEditedForm()
{
    if (!m_designForm || m_frame->testRunActive())
        return;
    m_designForm->activateForEditing();
    setAttention(true);
}

void DesignFormFeature::ShowEditor()
{
    QMainWindow& window = m_frame->window();
    window.raise();
    window.activateWindow();
    m_frame->editor().setFocus(Qt::OtherFocusReason);
    setAttention(false);
}

void DesignFormFeature::setWindowsHidden(bool hidden)
{
    if (m_designForm && !m_detachedForRun)
        m_designForm->setVisible(!hidden);
}

void DesignFormFeature::raiseWindows()
{
    if (m_designForm && m_designForm->isVisible())
        m_designForm->raise();
}

void DesignFormFeature::testRunChanged(bool running)
{
    const bool detached = running;
    if (m_detachedForRun == detached)
        return;
    m_detachedForRun = detached;
    if (detached) {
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
    m_frame->action("EditedForm1")->setEnabled(!m_frame->testRunActive());
    if (m_designer->isAttached())
        applyActiveState();
}

void DesignFormFeature::themeChanged(const QColor& dockColor)
{
    m_palette->setThemeColor(dockColor);
    m_inspector->setThemeColor(dockColor);
}

QString DesignFormFeature::helpKeyword() const
{
    return m_inspector->hasFocusedRow() ? m_inspector->focusedRowName() : QString();
}

void DesignFormFeature::closing()
{
    m_designer->detach();
    if (m_designForm)
        m_designForm->allowClose();
    delete m_designForm.data();
}

// ---------------------------------------------------------------------------------------------------
// Align

TAlignForm* DesignFormFeature::alignForm()
{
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
    dialog->prepare();
    const bool ok = m_frame->runDialog(*dialog) == QDialog::Accepted;
    if (ok)
        m_designer->align(dialog->horizontal(), dialog->vertical());
    // The form counts as changed whichever button closed the dialog.
    m_frame->setModified(true);
}

} // namespace designer
