// The Inspector tool window's content: the component list, and the pages "Properties" and "Events"
// over the selected components.
//
// The designer drives it: setForm() when a form is shown (and with nullptr before the form goes
// away; formReplaced() when it went already), setSelection() on every change of its selection, formModified()
// after a change the designer made, scriptChanged() whenever the script text changes (the events page colours
// the events whose handler is in the script as the user types), setTestRunActive() while the form is away in
// a test run. The panel watches the form itself, so values follow undo, redo and changes made elsewhere.
//
// Events page: enabled exactly while one component is selected; an event whose handler is in the
// script shows its name in the "Event present" colour; double-click, Enter or the ellipsis finds the
// handler or appends a stub for it. With several components selected the properties page shows
// their common properties, the component list shows "%s items selected.".
#pragma once

#include "designer/inspector/component_list.h"
#include "designer/inspector/inspector_host.h"
#include "designer/inspector/inspector_options.h"
#include "designer/inspector/property_editors.h"
#include "designer/inspector/property_grid.h"
#include "vcl/component.h"

#include <QWidget>
#include <memory>
#include <vector>

class QMenu;
class QTabWidget;

namespace designer::inspector {

class QuickEditMenu;

class InspectorPanel : public QWidget, private vcl::ComponentObserver {
    Q_OBJECT
public:
    explicit InspectorPanel(InspectorHost& host, QWidget* parent = nullptr);
    ~InspectorPanel() override;

    void setForm(vcl::Component* form);
    // The form was read back into a new component tree (an undo of a change of its structure) and
    // the old one is gone: the panel lets go of it without touching it and shows the new one.
    void formReplaced(vcl::Component* form);
    void setSelection(const std::vector<vcl::Component*>& selection);
    void formModified();
    void scriptChanged();
    void setTestRunActive(bool active);

    const std::vector<vcl::Component*>& selection() const { return m_selection; }
    const InspectorOptions& options() const { return m_options; }
    void setOptions(const InspectorOptions& options);
    // The options dialog; on OK the options apply at once.
    void showOptionsDialog();

    // Settings: the options (section Inspector), the two splitters and the list's drawing flags.
    void readSettings();
    void writeSettings() const;
    void setDrawImages(bool on);
    void setDrawSeparator(bool on);

    // The panel's colours follow the studio's theme; the option colours stay readable on it.
    void setThemeColor(const QColor& color);
    // F1: the name of the focused page's current row, or empty.
    QString helpKeyword() const;

    ComponentList* componentList() const { return m_list; }
    QTabWidget* pages() const { return m_pages; }
    PropertyGrid* properties() const { return m_properties; }
    PropertyGrid* events() const { return m_events; }
    PropertyEditors& editors() { return m_editors; }
    // The component list's context menu, made afresh for the current state.
    std::unique_ptr<QMenu> makeListMenu();

private:
    void refill();
    void showSelectionState();
    bool commit(const GridNode& node, const QString& text);
    bool hasHandler(const GridNode& node);
    void openDialog(PropertyGrid* grid, const QModelIndex& index);
    void chooseComponent(vcl::Component* component);
    void syncSplitter(PropertyGrid* from, int position);

    // vcl::ComponentObserver
    void propertyChanged(vcl::Component& component, std::string_view path) override;
    void componentInserted(vcl::Component& component) override;
    void componentRemoving(vcl::Component& component) override;
    void componentRenamed(vcl::Component& component, const std::string& oldName) override;

    InspectorHost& m_host;
    PropertyEditors m_editors;
    vcl::Component* m_form = nullptr;
    std::vector<vcl::Component*> m_selection;
    InspectorOptions m_options = InspectorOptions::defaults();
    std::vector<std::string> m_script;
    bool m_scriptKnown = false;
    bool m_testRun = false;
    bool m_listStale = false;
    ComponentList* m_list;
    QTabWidget* m_pages;
    PropertyGrid* m_properties;
    PropertyGrid* m_events;
};

} // namespace designer::inspector
