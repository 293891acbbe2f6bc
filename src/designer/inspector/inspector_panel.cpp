// The Inspector panel: component list, properties and events pages, and how they follow the designer.
#include "designer/inspector/inspector_panel.h"

#include "designer/inspector/quick_edit_menu.h"
#include "frame/hints.h"
#include "platform/settings.h"
#include "script/event_handlers.h"
#include "script/project_compile.h"
#include "tools/tools_ui.h"

#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace designer::inspector {

namespace gs = platform::settings::general;

namespace {

// Wide enough for the longest names of both pages ("ParentShowHint", "OnMouseDown").
constexpr int kInitialSplitter = 120;

// Reads the std::string as UTF-8.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// The editors get this panel as the parent of their dialogs. The constructor builds the component
// list and the two pages, then pushes the default options into both grid models and shows the
// empty selection state. With nothing selected, that is the "0 items selected" text and a disabled
// Events page.
InspectorPanel::InspectorPanel(InspectorHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_editors(host, this)
{
    setObjectName("InspectorPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_list = new ComponentList(this);
    // The list refuses choices while a test run has the form away.
    m_list->setBlocked([this] { return m_testRun; });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    // `events` makes the grid's model an events model. Only that page gets the handler test, which
    // decides the "Event present" colour.
    auto makePage = [this](const char* pageName, const char* gridName, const QString& caption, bool events) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(pageName);
        auto* box = new QVBoxLayout(page);
        box->setContentsMargins(0, 0, 0, 0);
        auto* model = new PropertyGridModel(events);
        auto* grid = new PropertyGrid(model, page);
        grid->setObjectName(gridName);
        frame::setAccessibleTexts(
            grid, caption,
            events ? QStringLiteral("The events of the selected component; Enter or a double "
                                    "click goes to the handler in the script")
                   : QStringLiteral("The properties of the selected components and their "
                                    "values; Enter or F2 edits a value"));
        grid->setSplitter(kInitialSplitter);
        box->addWidget(grid);
        m_pages->addTab(page, caption);
        // Both pages commit typed text through commit(), so an edit on either page becomes one
        // undo step on the form.
        model->setCommit([this](const GridNode& node, const QString& text) { return commit(node, text); });
        if (events)
            model->setHandlerTest([this](const GridNode& node) { return hasHandler(node); });
        // The grid is captured so openDialog() looks the index up in the model of the grid that
        // asked.
        connect(grid, &PropertyGrid::dialogRequested, this,
                [this, grid](const QModelIndex& index) { openDialog(grid, index); });
        // Only a released splitter is mirrored, not every move while dragging.
        connect(grid, &PropertyGrid::splitterReleased, this,
                [this, grid](int position) { syncSplitter(grid, position); });
        connect(grid, &PropertyGrid::optionsRequested, this, &InspectorPanel::showOptionsDialog);
        return grid;
    };
    m_properties = makePage("TabSheet1", "ELPropertyInspector1", "Properties", false);
    m_events = makePage("TabSheet2", "ELPropertyInspector2", "Events", true);
    layout->addWidget(m_pages, 1);

    connect(m_list, &ComponentList::componentChosen, this, &InspectorPanel::chooseComponent);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A new menu on every right click, so its checks and entries reflect the state at that
        // moment. The unique_ptr deletes it, with its quick edit submenu, once exec() returns.
        std::unique_ptr<QMenu> menu = makeListMenu();
        menu->exec(m_list->mapToGlobal(at));
    });
    // Must come after both pages exist: setOptions() passes the options to both grid models.
    setOptions(m_options);
    showSelectionState();
}

// Without a form there is no observer registration to undo.
InspectorPanel::~InspectorPanel()
{
    if (m_form)
        m_form->removeObserver(this);
}

// Setting the same form again returns early and keeps the selection. A new form drops the
// selection, and during a test run the list is filled with nothing.
void InspectorPanel::setForm(vcl::Component* form)
{
    if (m_form == form)
        return;
    if (m_form)
        m_form->removeObserver(this);
    m_form = form;
    m_selection.clear();
    if (m_form)
        m_form->addObserver(this);
    m_list->fill(m_testRun ? nullptr : m_form);
    refill();
}

void InspectorPanel::formReplaced(vcl::Component* form)
{
    // The old tree is already destroyed, so it is neither unregistered from nor read. The grids
    // drop their targets first so they hold no pointer into it, and with m_form null, setForm()
    // does not return early for a new form.
    m_form = nullptr; // gone with its observers
    m_selection.clear();
    m_properties->gridModel()->setTargets({});
    m_events->gridModel()->setTargets({});
    setForm(form);
}

void InspectorPanel::setSelection(const std::vector<vcl::Component*>& selection)
{
    // Only a refresh when the selection is the same and the grids already show it. After the form
    // went away, the grids have no targets while m_selection may still hold components, so the
    // second test forces a refill.
    if (selection == m_selection && !m_properties->gridModel()->targets().empty() == !selection.empty() &&
        !m_testRun) {
        // The same components: their rows stay (and keep their expanded state), the values follow.
        showSelectionState();
        return;
    }
    m_selection = selection;
    refill();
}

void InspectorPanel::refill()
{
    // Nothing is shown during a test run or without a form, but m_selection is kept for when the
    // form comes back.
    const std::vector<vcl::Component*> shown =
        m_testRun || !m_form ? std::vector<vcl::Component*>{} : m_selection;
    m_properties->gridModel()->setTargets(shown);
    // The Events page only ever has one target. With two components selected, Properties shows
    // both (their common properties) and Events shows nothing.
    m_events->gridModel()->setTargets(shown.size() == 1 ? shown : std::vector<vcl::Component*>{});
    showSelectionState();
}

void InspectorPanel::showSelectionState()
{
    const bool one = m_selection.size() == 1 && !m_testRun;
    if (one) {
        m_list->showComponent(m_selection.front());
    } else {
        // During a test run the list shows an empty text instead of the count.
        m_list->showComponent(
            nullptr,
            m_testRun ? QString() : tools::text("SSITEMSSELECTED", {QString::number(m_selection.size())}));
        // Events is about to be disabled, so the Properties page is brought forward.
        m_pages->setCurrentIndex(0);
    }
    m_pages->setTabEnabled(1, one);
}

// A change made by the designer may add, remove or rename components, so the list is refilled.
// Both models then re-read their values.
void InspectorPanel::formModified()
{
    m_list->fill(m_testRun ? nullptr : m_form);
    showSelectionState();
    m_properties->gridModel()->invalidate();
    m_events->gridModel()->invalidate();
}

void InspectorPanel::scriptChanged()
{
    // Drops the cached script; the next hasHandler() reads it again from the host. Only the events
    // page depends on the script.
    m_scriptKnown = false;
    m_events->gridModel()->invalidate();
}

// Entering or leaving a test run refills both the list and the pages, since both show nothing
// while it lasts.
void InspectorPanel::setTestRunActive(bool active)
{
    if (m_testRun == active)
        return;
    m_testRun = active;
    m_list->fill(m_testRun ? nullptr : m_form);
    refill();
}

void InspectorPanel::setOptions(const InspectorOptions& options)
{
    m_options = options;
    m_properties->gridModel()->setOptions(options);
    m_events->gridModel()->setOptions(options);
}

void InspectorPanel::showOptionsDialog()
{
    // The dialog's "Custom..." entries ask for colours through the host's colour chooser.
    TInspectorOptions dialog([this](QColor& c) { return m_host.chooseColor(c); }, this);
    dialog.setOptions(m_options);
    // Cancel leaves the options untouched.
    if (m_host.ui().execDialog(dialog) == QDialog::Accepted)
        setOptions(dialog.options());
}

void InspectorPanel::readSettings()
{
    // Reading starts from the current options, so a setting missing from storage keeps its current
    // value. The splitters likewise default to their present positions.
    InspectorOptions o = m_options;
    o.read();
    setOptions(o);
    m_properties->setSplitter(gs::Inspector1Splitter.read(m_properties->splitter()));
    m_events->setSplitter(gs::Inspector2Splitter.read(m_events->splitter()));
    m_list->setDrawImages(gs::ShouldDrawImages.read());
    m_list->setDrawSeparator(gs::ShouldDrawSeparator.read());
}

void InspectorPanel::writeSettings() const
{
    // The list's drawing flags are not written here; setDrawImages() and setDrawSeparator() store
    // them the moment they change.
    m_options.write();
    gs::Inspector1Splitter.write(m_properties->splitter());
    gs::Inspector2Splitter.write(m_events->splitter());
}

void InspectorPanel::setDrawImages(bool on)
{
    m_list->setDrawImages(on);
    gs::ShouldDrawImages.write(on);
}

void InspectorPanel::setDrawSeparator(bool on)
{
    m_list->setDrawSeparator(on);
    gs::ShouldDrawSeparator.write(on);
}

// A lightness below 128 takes white text. For example, #202020 has lightness 32, giving white;
// #e0e0e0 gives black. The models also receive the background for their own colouring.
void InspectorPanel::setThemeColor(const QColor& color)
{
    const QString sheet = QStringLiteral("background: %1; color: %2;")
                              .arg(color.name(), color.lightness() < 128 ? "white" : "black");
    m_properties->setStyleSheet("QTreeView { " + sheet + " }");
    m_events->setStyleSheet("QTreeView { " + sheet + " }");
    m_properties->gridModel()->setBackground(color);
    m_events->gridModel()->setBackground(color);
}

// Properties is checked first. isAncestorOf() also catches focus inside a grid's child, such as an
// open value editor.
QString InspectorPanel::helpKeyword() const
{
    for (PropertyGrid* grid : {m_properties, m_events})
        if (grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()))
            return grid->currentName();
    return {};
}

std::unique_ptr<QMenu> InspectorPanel::makeListMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("ComponentListMenu");
    QMenu* view = menu->addMenu("View");
    view->setObjectName("View2");
    QAction* images = view->addAction("Draw Images");
    images->setObjectName("DrawImages1");
    images->setCheckable(true);
    images->setChecked(m_list->drawImages());
    connect(images, &QAction::triggered, this, &InspectorPanel::setDrawImages);
    QAction* separator = view->addAction("Draw Separator");
    separator->setObjectName("DrawSeparator1");
    separator->setCheckable(true);
    separator->setChecked(m_list->drawSeparator());
    connect(separator, &QAction::triggered, this, &InspectorPanel::setDrawSeparator);
    // The designer's commands only appear while the designer is active and the form is not away in
    // a test run.
    if (m_host.designerActive() && !m_testRun) {
        QMenu* popup = menu->addMenu("Popup Menu");
        popup->setObjectName("PopupMenu1");
        const QString header =
            m_selection.size() == 1
                ? qs(m_selection.front()->name() + ": " + m_selection.front()->classInfo().name)
                : tools::text("SSITEMSSELECTED", {QString::number(m_selection.size())});
        popup->addAction(header)->setEnabled(false);
        m_host.addDesignerMenus(*popup);
    }
    // The submenu is parented to the menu and is deleted with it. During a test run it is prepared
    // for no components.
    auto* quick = new QuickEditMenu(m_host, "&Quick Edit", menu.get());
    quick->prepare(m_testRun ? std::vector<vcl::Component*>{} : m_selection);
    menu->addMenu(quick);
    return menu;
}

// The typed text goes to every target of the row as one assignment. The undo step is named after
// the row, for example "Change Caption". It returns false without a form, or when apply() refuses.
bool InspectorPanel::commit(const GridNode& node, const QString& text)
{
    if (!m_form)
        return false;
    return m_editors.apply(node.targets,
                           {Assignment::fromText(node.row.path, text.toStdString(), node.row.element)},
                           QStringLiteral("Change %1").arg(qs(node.row.name())));
}

// The script lines are read at most once per scriptChanged(), not once per painted row. Only the
// first target is asked, since the events page has at most one.
bool InspectorPanel::hasHandler(const GridNode& node)
{
    if (node.targets.empty())
        return false;
    if (!m_scriptKnown) {
        m_script = m_host.scriptLines();
        m_scriptKnown = true;
    }
    return script::eventRowHasHandler(script::studioEventLists(), node.row.prop->type->name, m_script,
                                      node.targets.front()->name(), node.row.prop->name);
}

// The dialog's change may refill the page and free the node, hence the copies taken below.
void InspectorPanel::openDialog(PropertyGrid* grid, const QModelIndex& index)
{
    GridNode* node = grid->gridModel()->nodeOf(index);
    if (!node || node->targets.empty())
        return;
    // The node goes away if the dialog's change refills the page: work on copies.
    const std::vector<vcl::Component*> targets = node->targets;
    const vcl::PropertyRow row = node->row;
    m_editors.edit(targets, row);
    // An event dialog may have appended a stub to the script, so the cached lines would be stale.
    if (row.prop->isEvent())
        scriptChanged();
}

// Ignored during a test run. When the host accepts the selection, the designer's setSelection()
// call updates the panel. Otherwise the component is shown by the panel alone.
void InspectorPanel::chooseComponent(vcl::Component* component)
{
    if (!component || m_testRun)
        return;
    // Shown by the inspector alone, a component would give way to the designer's selection with the
    // next change of the form.
    if (m_host.selectComponent(*component))
        return;
    m_selection = {component};
    refill();
}

void InspectorPanel::syncSplitter(PropertyGrid* from, int position)
{
    if (!m_options.syncSplitters)
        return;
    (from == m_properties ? m_events : m_properties)->setSplitter(position);
}

// Any property change re-reads both pages, since one property can affect other rows and events.
void InspectorPanel::propertyChanged(vcl::Component&, std::string_view)
{
    m_properties->gridModel()->invalidate();
    m_events->gridModel()->invalidate();
}

// Only the list changes; the selected components and their rows stay.
void InspectorPanel::componentInserted(vcl::Component&)
{
    m_list->fill(m_testRun ? nullptr : m_form);
    showSelectionState();
}

// Runs before the component is destroyed. Its list entry is removed directly, and the pages are
// refilled only when it was selected, so no grid keeps a pointer to it.
void InspectorPanel::componentRemoving(vcl::Component& component)
{
    const int at = m_list->indexOf(&component);
    if (at >= 0)
        m_list->removeItem(at);
    if (std::erase(m_selection, &component) > 0)
        refill();
}

void InspectorPanel::componentRenamed(vcl::Component&, const std::string&)
{
    // Names may have changed order; the list shows the selected control again.
    m_list->fill(m_testRun ? nullptr : m_form);
    showSelectionState();
    m_properties->gridModel()->invalidate();
    m_events->gridModel()->invalidate();
}

} // namespace designer::inspector
