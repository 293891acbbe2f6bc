// The content of the Inspector panel until the inspectors take over: the form's components, and a
// read-only view of the chosen component's properties and events. It follows the designer's
// selection.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

class QListWidget;
class QTabWidget;
class QTreeWidget;

namespace vcl {
class Component;
}

namespace designer {

class DesignFormModel;

class InspectorPanel : public QWidget {
    Q_OBJECT
public:
    explicit InspectorPanel(QWidget* parent = nullptr);
    void setThemeColor(const QColor& color);
    // Lists the form and its controls; shows the form's properties.
    void showForm(const DesignFormModel* form);
    // Shows the properties of `component` (one of the listed ones).
    void showComponent(const vcl::Component* component);
    void clear();

    bool hasFocusedRow() const;
    QString focusedRowName() const;
    QTreeWidget* properties() const { return m_properties; }
    QTreeWidget* events() const { return m_events; }

private:
    void showControl(int index);

    QTabWidget* m_tabs;
    QListWidget* m_components;
    QTreeWidget* m_properties;
    QTreeWidget* m_events;
    const DesignFormModel* m_form = nullptr;
    std::vector<const vcl::Component*> m_flat;
};

} // namespace designer
