// The designer's context menu (right click on the design form, or the context-menu key): a header
// naming the selection, "Quick edit", the submenus Position, Edit, Control, Misc and Form, and
// "Show Editor". It only holds and prepares the entries; the design form feature connects them.
//
// Entries are found by their component names (action("TBXItem27") is "Align to grid"); the inspector's
// component list repeats the five submenus (submenus()) under a header of the same caption.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace designer {

class FormDesigner;

class DesignerMenu : public QObject {
    Q_OBJECT
public:
    explicit DesignerMenu(QWidget* parent);

    QMenu* menu() const { return m_menu; }
    QAction* action(const QString& name) const;
    QAction* header() const { return m_header; }
    QMenu* quickEdit() const { return m_quickEdit; }
    QMenu* visibleMenu() const { return m_visible; }
    QList<QMenu*> submenus() const { return m_submenus; }

    // Enables and checks the entries for the designer's state, as before the menu opens.
    void prepare(const FormDesigner& designer);
    // "Label1: TLabel" for one selected component, "2 items selected." for several.
    static QString headerText(const FormDesigner& designer);

private:
    QAction* add(QMenu* menu, const char* name, const QString& caption);
    QMenu* addMenu(const char* name, const QString& caption);

    QMenu* m_menu;
    QAction* m_header;
    QMenu* m_quickEdit;
    QMenu* m_visible;
    QList<QMenu*> m_submenus;
};

} // namespace designer
