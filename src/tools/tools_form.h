// The "Edit Tools" dialog (TToolsForm) with its entry editor (TToolEditor): the external tools of
// the Tools menu added, edited, removed and put in order, then saved to the settings. The menu is
// built once at start, so saved changes show after a restart, which the dialog says.
#pragma once

#include "tools/tool_list.h"

#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tools {

class ToolsUi;

// A field that takes one key combination as menu shortcut text. A key pressed alone or with Shift
// alone gets Alt; Backspace or Delete alone clears the field; Tab and Escape keep their usual work.
class HotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TToolEditor : public QDialog {
    Q_OBJECT
public:
    explicit TToolEditor(ToolsUi& ui, QWidget* parent = nullptr);

    // Fills the fields (title "Add Tool ..." or "Edit Tool ...").
    void prepare(const QString& title, const ToolRow& row);
    ToolRow row() const;
    void browse();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* fileField() const { return m_file; }
    HotKeyEdit* shortcutField() const { return m_shortcut; }
    QLabel* iconLabel() const { return m_icon; }

private:
    void fileChanged();

    ToolsUi& m_ui;
    QLineEdit* m_name;
    QLineEdit* m_file;
    HotKeyEdit* m_shortcut;
    QLabel* m_icon;
};

class TToolsForm : public QDialog {
    Q_OBJECT
public:
    explicit TToolsForm(ToolsUi& ui, QWidget* parent = nullptr);

    // Rebuilds the list from the settings (done each time the dialog is shown).
    void reload();
    QList<ToolRow> rows() const;
    int currentRow() const;
    void setCurrentRow(int row);

    void add();
    void edit();
    void remove();
    void moveUp();
    void moveDown();
    // Writes the list to the settings, tells the user a restart is needed and closes.
    void save();

    QTreeWidget* list() const { return m_list; }
    QPushButton* button(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* makeItem(const ToolRow& row) const;
    void move(int delta);
    void updateButtons();

    ToolsUi& m_ui;
    QTreeWidget* m_list;
};

} // namespace tools
