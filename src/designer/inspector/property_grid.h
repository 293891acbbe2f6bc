// The inspector's grid: a tree of name and value rows on PropertyGridModel, with an editor in the
// value cell of the current row (typed text, a drop-down of values, an ellipsis button for the row's
// dialog, a check box for a set element) and the splitter between the two columns.
//
// Keyboard: Up and Down move between rows (committing what was typed), Enter commits, Escape takes
// the typed text back, Alt+Down or F4 opens the drop-down, Ctrl+Enter opens the row's dialog (Enter
// alone on a row that can only be edited in its dialog), Space toggles a set element, + and - or
// Right and Left expand and collapse. Double-clicking a value steps through an enumeration or opens
// the dialog. The item view gives screen readers every row as a tree item with its name and value.
#pragma once

#include "designer/inspector/property_grid_model.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace designer::inspector {

// The editor of a value cell.
class ValueEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit ValueEditor(QWidget* parent = nullptr);

    void setChoices(const QStringList& choices, bool colors);
    void setHasDialog(bool on);
    void setTyped(bool on);
    void setCycles(bool on) { m_cycle = on; }
    bool hasDialog() const { return m_dialog != nullptr; }
    const QStringList& choices() const { return m_choices; }

    // Opens the drop-down; picking a value sets the text and emits picked().
    void showChoices();
    QListWidget* choiceList() const { return m_list; }

signals:
    void picked();
    void dialogRequested();
    void navigate(int rows);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void choose(const QString& text);

    QStringList m_choices;
    bool m_colors = false;
    bool m_typed = true;
    bool m_cycle = false;
    QAction* m_drop = nullptr;
    QAction* m_dialog = nullptr;
    QPointer<QListWidget> m_list;
};

class ValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void dialogRequested(const QModelIndex& index) const;
    void navigate(int rows) const;
};

class PropertyGrid : public QTreeView {
    Q_OBJECT
public:
    explicit PropertyGrid(PropertyGridModel* model, QWidget* parent = nullptr);

    PropertyGridModel* gridModel() const { return m_model; }
    // The width of the name column.
    int splitter() const;
    void setSplitter(int position);

    // The editor open in the current row's value cell, if any.
    ValueEditor* currentEditor() const;
    // Makes the row current with its value cell, opening its editor.
    void editRow(const QModelIndex& index);
    // The name of the current row (F1 looks it up).
    QString currentName() const;
    // Asks for the dialog of a row (its ellipsis button); it opens once the current event is through.
    void requestDialog(const QModelIndex& index);

signals:
    void dialogRequested(const QModelIndex& index);
    // The mouse button was released after the splitter moved (the other page may follow).
    void splitterReleased(int position);
    void optionsRequested();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void moveRows(int rows);
    void rememberExpanded();
    void restoreExpanded();
    bool nearSplitter(int x) const;

    PropertyGridModel* m_model;
    ValueDelegate* m_delegate;
    QStringList m_expanded;
    bool m_dragging = false;
    bool m_dragged = false;
};

} // namespace designer::inspector
