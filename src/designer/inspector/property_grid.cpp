// The inspector's grid, its value editor and the splitter between its columns.
#include "designer/inspector/property_grid.h"

#include "vcl/class_registry.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace designer::inspector {

namespace {

// Draws the 14-pixel trailing button icon in the palette's button-text colour. When ellipsis is
// true it draws three dots at x 3, 7 and 11 on the row y 10, for the dialog button; otherwise it
// draws a downward triangle for the drop-down button.
QIcon buttonIcon(bool ellipsis)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QApplication::palette().color(QPalette::ButtonText));
    if (ellipsis) {
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(3 + i * 4, 10), 1.3, 1.3);
    } else {
        p.drawPolygon(QPolygonF{{3, 5}, {11, 5}, {7, 10}});
    }
    return QIcon(pm);
}

// Only a name that the TColor type knows as an identifier gets a swatch. Any other name, or a
// registry without that type, yields a null icon, so the list item shows its text alone.
QIcon swatchIcon(const QString& name)
{
    std::int64_t color = 0;
    const vcl::TypeInfo* type = vcl::classes().findType("TColor");
    if (!type || !type->valueOfIdent(name.toStdString(), color))
        return {};
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(paintColor(color));
    p.drawRect(0, 0, 11, 11);
    return QIcon(pm);
}

} // namespace

// ---- ValueEditor ------------------------------------------------------------------------------------

ValueEditor::ValueEditor(QWidget* parent) : QLineEdit(parent)
{
    setObjectName("ValueEditor");
    setFrame(false);
}

// The drop-down action is added once, on the first non-empty list. Later calls replace the list
// but never remove the button, and showChoices returns at once while the list is empty.
void ValueEditor::setChoices(const QStringList& choices, bool colors)
{
    m_choices = choices;
    m_colors = colors;
    if (!choices.isEmpty() && !m_drop) {
        m_drop = addAction(buttonIcon(false), QLineEdit::TrailingPosition);
        m_drop->setText("Show values");
        m_drop->setToolTip("Show values (Alt+Down)");
        connect(m_drop, &QAction::triggered, this, &ValueEditor::showChoices);
    }
}

// The ellipsis action is likewise added only once; passing false after true leaves the button in
// place.
void ValueEditor::setHasDialog(bool on)
{
    if (on && !m_dialog) {
        m_dialog = addAction(buttonIcon(true), QLineEdit::TrailingPosition);
        m_dialog->setText("Edit...");
        m_dialog->setToolTip("Edit... (Ctrl+Enter)");
        connect(m_dialog, &QAction::triggered, this, &ValueEditor::dialogRequested);
    }
}

// An editor that is not typed is read-only, so its text changes only through choose().
// QLineEdit::setText still works on a read-only line edit.
void ValueEditor::setTyped(bool on)
{
    m_typed = on;
    setReadOnly(!on);
}

void ValueEditor::showChoices()
{
    if (m_choices.isEmpty())
        return;
    // A popup left from an earlier call is destroyed before a new one is built. QPointer makes
    // this a no-op when there is none or it was already deleted.
    delete m_list.data();
    auto* list = new QListWidget(this);
    m_list = list;
    list->setObjectName("ValueList");
    list->setWindowFlags(Qt::Popup);
    list->setAccessibleName(accessibleName() + " values");
    for (const QString& c : m_choices) {
        // An empty choice is shown as a space so its row keeps its height. UserRole keeps the real
        // value, and that is what choose() receives.
        auto* item = new QListWidgetItem(c.isEmpty() ? QStringLiteral(" ") : c, list);
        item->setData(Qt::UserRole, c);
        if (m_colors)
            item->setIcon(swatchIcon(c));
        // The current text is matched ignoring case. With no match, the first row becomes current.
        if (c.compare(text(), Qt::CaseInsensitive) == 0)
            list->setCurrentItem(item);
    }
    if (!list->currentItem())
        list->setCurrentRow(0);
    // The popup fits at most 12 rows. For example, 30 choices with 18-pixel rows give 12 * 18 + 4
    // = 220 pixels, and the list scrolls for the rest. It is at least as wide as the editor, or as
    // wide as the widest entry plus 24.
    const int rows = std::min<int>(12, static_cast<int>(m_choices.size()));
    const int rowHeight = std::max(list->sizeHintForRow(0), fontMetrics().height() + 2);
    const int width = std::max(this->width(), list->sizeHintForColumn(0) + 24);
    list->resize(width, rows * rowHeight + 4);
    // The popup opens under the editor. If its bottom would pass the screen's available bottom, it
    // is moved so that its bottom edge meets the editor's top.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen())
        if (at.y() + list->height() > s->availableGeometry().bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - list->height());
    list->move(at);
    // A click and an activation (Enter or a double click) both pick the value.
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    connect(list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    list->show();
    // The list takes focus so that arrow keys move within it rather than in the editor.
    list->setFocus(Qt::PopupFocusReason);
    list->scrollToItem(list->currentItem());
}

// deleteLater rather than delete, because choose runs inside the list's own itemClicked or
// itemActivated signal.
void ValueEditor::choose(const QString& value)
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    setText(value);
    emit picked();
}

void ValueEditor::keyPressEvent(QKeyEvent* event)
{
    // Only Shift, Ctrl and Alt count, so the keypad modifier on the numeric Enter does not stop
    // the comparisons below from matching.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if ((key == Qt::Key_Down && mods == Qt::AltModifier) || (key == Qt::Key_F4 && mods == Qt::NoModifier)) {
        showChoices();
        return;
    }
    // Enter opens the dialog when Ctrl is held, or alone when the value cannot be typed. A typed
    // editor's plain Enter goes on to QLineEdit and the grid's delegate commits.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && hasDialog() &&
        (mods == Qt::ControlModifier || !m_typed)) {
        emit dialogRequested();
        return;
    }
    // Unmodified arrows and paging keys leave the editor through navigate(), which the delegate
    // forwards to PropertyGrid::moveRows. Page keys step ten rows.
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
            emit navigate(-1);
            return;
        case Qt::Key_Down:
            emit navigate(1);
            return;
        case Qt::Key_PageUp:
            emit navigate(-10);
            return;
        case Qt::Key_PageDown:
            emit navigate(10);
            return;
        default:
            break;
        }
    }
    // In a typed editor these keys edit or move the cursor, so only a read-only editor passes them
    // on.
    if (!m_typed &&
        (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Right || key == Qt::Key_Left)) {
        event->ignore(); // the grid expands and collapses the row
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ValueEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Cycling steps to the choice after the current text. For example, with choices False and True
    // and text "true", at is 1 and (1 + 1) % 2 picks "False". Text matching nothing leaves at at
    // -1, which picks the first choice.
    if (m_cycle && !m_choices.isEmpty()) {
        int at = -1;
        for (int i = 0; i < m_choices.size(); ++i)
            if (m_choices[i].compare(text(), Qt::CaseInsensitive) == 0)
                at = i;
        choose(m_choices[(at + 1) % m_choices.size()]);
        return;
    }
    // Only a read-only editor turns a double click into a dialog request; a typed one keeps
    // QLineEdit's word selection.
    if (hasDialog() && !m_typed) {
        emit dialogRequested();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

// ---- ValueDelegate ----------------------------------------------------------------------------------

QWidget* ValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const
{
    // A fresh editor is configured from the model's roles each time it opens, so it always
    // reflects the row's current traits.
    auto* editor = new ValueEditor(parent);
    editor->setChoices(index.data(PropertyGridModel::ChoicesRole).toStringList(),
                       index.data(PropertyGridModel::ColorListRole).toBool());
    editor->setHasDialog(index.data(PropertyGridModel::HasDialogRole).toBool());
    editor->setTyped(index.data(PropertyGridModel::TypedRole).toBool());
    editor->setCycles(index.data(PropertyGridModel::CycleRole).toBool());
    // The name column gives the accessible name, which showChoices also uses to name its popup
    // list.
    editor->setAccessibleName(index.siblingAtColumn(0).data().toString());
    // createEditor is const but commitData and closeEditor are not, hence the cast. The persistent
    // index keeps the dialog request pointing at the same row if rows shift before it is handled.
    auto* self = const_cast<ValueDelegate*>(this);
    const QPersistentModelIndex at(index);
    // A pick commits and then closes with NoHint, so the view does not move on to another cell.
    connect(editor, &ValueEditor::picked, self, [self, editor] {
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    });
    connect(editor, &ValueEditor::dialogRequested, self, [self, at] { emit self->dialogRequested(at); });
    connect(editor, &ValueEditor::navigate, self, [self](int rows) { emit self->navigate(rows); });
    return editor;
}

// The text is replaced only when the model's value differs, so a refresh with the same value keeps
// the user's cursor and selection. A new value is selected whole, so typing replaces it.
void ValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = static_cast<ValueEditor*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (e->text() != text) {
        e->setText(text);
        e->selectAll();
    }
}

void ValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = static_cast<ValueEditor*>(editor);
    // A read-only editor without choices never has its text changed by the user, so writing it
    // back would only resend the model's own value.
    if (e->isReadOnly() && e->choices().isEmpty())
        return; // changed only by its dialog
    model->setData(index, e->text(), Qt::EditRole);
}

void ValueDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const
{
    // The editor covers the whole value cell, including the room its trailing buttons take.
    editor->setGeometry(option.rect);
}

QSize ValueDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The height has a floor of the font height plus 6, so the frameless editor fits. For example,
    // a 15-pixel font gives rows of at least 21 pixels.
    s.setHeight(std::max(s.height(), option.fontMetrics.height() + 6));
    return s;
}

// ---- PropertyGrid -----------------------------------------------------------------------------------

PropertyGrid::PropertyGrid(PropertyGridModel* model, QWidget* parent)
    : QTreeView(parent), m_model(model), m_delegate(new ValueDelegate(this))
{
    // The grid takes ownership of the model, so the model is deleted with the grid.
    model->setParent(this);
    setModel(model);
    setItemDelegate(m_delegate);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // CurrentChanged opens the editor as soon as a row becomes current, which keeps an editor open
    // while moving with the arrow keys. AnyKeyPressed starts editing when the user types.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setIndentation(12);
    setHeaderHidden(true);
    // The name column's width is the splitter. The value column stretches over the rest, and with
    // no horizontal scrollbar the grid always fits its width.
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(16);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking delivers mouseMoveEvent with no button held, so the cursor can change over the
    // splitter.
    viewport()->setMouseTracking(true);
    setSplitter(120);
    connect(m_delegate, &ValueDelegate::dialogRequested, this, &PropertyGrid::requestDialog);
    connect(m_delegate, &ValueDelegate::navigate, this, &PropertyGrid::moveRows);
    // A reset collapses every row, so expansion is recorded just before the reset and reapplied
    // once the model reports it has been refilled.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PropertyGrid::rememberExpanded);
    connect(model, &PropertyGridModel::refilled, this, &PropertyGrid::restoreExpanded);
}

int PropertyGrid::splitter() const
{
    return header()->sectionSize(0);
}

void PropertyGrid::setSplitter(int position)
{
    // The width is never below 16, which matches the header's minimum section size.
    header()->resizeSection(0, std::max(16, position));
}

ValueEditor* PropertyGrid::currentEditor() const
{
    const QModelIndex at = currentIndex();
    // Delegate editors sit as index widgets on the value cell. This returns null when no editor is
    // open.
    return at.isValid() ? qobject_cast<ValueEditor*>(indexWidget(at.siblingAtColumn(1))) : nullptr;
}

void PropertyGrid::editRow(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QModelIndex value = index.siblingAtColumn(1);
    // Making the value cell current opens its editor through the CurrentChanged trigger. If it is
    // already current but its editor has closed, the editor is opened explicitly, and only for
    // editable cells.
    if (currentIndex() != value)
        setCurrentIndex(value);
    else if (!currentEditor() && (m_model->flags(value) & Qt::ItemIsEditable))
        edit(value);
}

QString PropertyGrid::currentName() const
{
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.siblingAtColumn(0).data().toString() : QString();
}

void PropertyGrid::requestDialog(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // After the key or click that asked for it is through (an Enter first commits what was typed),
    // the editor steps aside: the dialog starts from the model's value, and the editor shows what it
    // gave back when it opens again.
    const QPersistentModelIndex at(index);
    QMetaObject::invokeMethod(
        this,
        [this, at] {
            // The row may be gone by the time the queued call runs, for instance after a rebuild.
            if (!at.isValid())
                return;
            if (QWidget* editor = indexWidget(at.sibling(at.row(), 1)))
                emit m_delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            emit dialogRequested(at);
        },
        Qt::QueuedConnection);
}

void PropertyGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The value cell is the one that edits: a row made current by its name moves there.
    if (current.isValid() && current.column() == 0) {
        QTreeView::currentChanged(current, previous);
        // Setting column 1 current re-enters this override through the selection model, and the
        // base class then opens the editor. NoUpdate leaves the row selection as it is.
        selectionModel()->setCurrentIndex(current.siblingAtColumn(1), QItemSelectionModel::NoUpdate);
        return;
    }
    QTreeView::currentChanged(current, previous);
}

void PropertyGrid::moveRows(int rows)
{
    QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    QModelIndex next = at;
    // Each step moves by one visible row. indexBelow and indexAbove cross into expanded children
    // and back out, and the loop stops at either end. For example, PageDown with four rows below
    // moves four rows.
    for (int i = 0; i < std::abs(rows); ++i) {
        const QModelIndex step = rows > 0 ? indexBelow(next) : indexAbove(next);
        if (!step.isValid())
            break;
        next = step;
    }
    if (next != at) {
        setCurrentIndex(next.siblingAtColumn(1));
        // Scrolling keeps the new row in view.
        scrollTo(next);
    } else if (QWidget* editor = indexWidget(at.siblingAtColumn(1))) {
        // At the first or last row: commit what was typed and stay.
        emit m_delegate->commitData(editor);
    }
}

void PropertyGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex at = currentIndex();
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (at.isValid()) {
        const QModelIndex name = at.siblingAtColumn(0);
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Right:
            // Plus or Right expands any row that hasChildren reports, including rows whose
            // children are not yet built. Otherwise the key falls through to the base view.
            if (model()->hasChildren(name)) {
                expand(name);
                return;
            }
            break;
        case Qt::Key_Minus:
        case Qt::Key_Left:
            if (isExpanded(name)) {
                collapse(name);
                return;
            }
            // Left on a row that is not expanded moves to its parent's value cell; Minus only
            // collapses.
            if (event->key() == Qt::Key_Left && name.parent().isValid()) {
                setCurrentIndex(name.parent().siblingAtColumn(1));
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (state() == QAbstractItemView::EditingState)
                break; // the editor's own Enter: its delegate commits
            const QModelIndex value = at.siblingAtColumn(1);
            // On a check row Enter toggles: Checked becomes Unchecked, and Unchecked or partially
            // checked becomes Checked.
            if (m_model->flags(value) & Qt::ItemIsUserCheckable) {
                const bool on = value.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                m_model->setData(value, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                return;
            }
            // This branch runs only when no editor is open, so it handles Ctrl+Enter with the grid
            // itself focused.
            if (mods == Qt::ControlModifier && value.data(PropertyGridModel::HasDialogRole).toBool()) {
                requestDialog(value);
                return;
            }
            if (m_model->flags(value) & Qt::ItemIsEditable) {
                edit(value);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(event);
}

bool PropertyGrid::nearSplitter(int x) const
{
    // True within 3 pixels on either side of column 1's left edge in viewport coordinates, which
    // is the boundary between the two columns.
    return std::abs(x - columnViewportPosition(1)) <= 3;
}

void PropertyGrid::mousePressEvent(QMouseEvent* event)
{
    // A left press at the boundary starts a drag and is not passed to the view, so it neither
    // selects a row nor opens an editor.
    if (event->button() == Qt::LeftButton && nearSplitter(qRound(event->position().x()))) {
        m_dragging = true;
        m_dragged = false;
        return;
    }
    QTreeView::mousePressEvent(event);
}

void PropertyGrid::mouseMoveEvent(QMouseEvent* event)
{
    const int x = qRound(event->position().x());
    if (m_dragging) {
        // The splitter stays at least 16 pixels from both sides. For example, in a 100-pixel
        // viewport x = 95 gives 84. The inner max keeps the upper bound at or above 16 when the
        // viewport is narrower than 32.
        setSplitter(std::clamp(x, 16, std::max(16, viewport()->width() - 16)));
        m_dragged = true;
        return;
    }
    // The cursor is updated only while no button is held, so it stays the same during other drags.
    if (event->buttons() == Qt::NoButton) {
        if (nearSplitter(x))
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    QTreeView::mouseMoveEvent(event);
}

void PropertyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        // A press and release with no movement emits nothing.
        if (m_dragged)
            emit splitterReleased(splitter());
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void PropertyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the value cell of a row that can only be edited in its dialog opens the
    // dialog. Typed rows go to the base view.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && at.column() == 1 && at.data(PropertyGridModel::HasDialogRole).toBool() &&
        !at.data(PropertyGridModel::TypedRole).toBool()) {
        requestDialog(at);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void PropertyGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex at = currentIndex().siblingAtColumn(0);
    QMenu menu(this);
    QAction* expandItem = menu.addAction("Expand");
    expandItem->setObjectName("Expand1");
    QAction* collapseItem = menu.addAction("Collapse");
    collapseItem->setObjectName("Collapse1");
    menu.addSeparator();
    QAction* options = menu.addAction("Properties");
    options->setObjectName("Properties1");
    // Rows on the events page are never offered Expand or Collapse. hasChildren also counts rows
    // whose children are not built yet.
    const bool canExpand = !m_model->isEventsPage() && at.isValid() && m_model->hasChildren(at);
    expandItem->setEnabled(canExpand && !isExpanded(at));
    collapseItem->setEnabled(canExpand && isExpanded(at));
    connect(expandItem, &QAction::triggered, this, [this, at] { expand(at); });
    connect(collapseItem, &QAction::triggered, this, [this, at] { collapse(at); });
    connect(options, &QAction::triggered, this, &PropertyGrid::optionsRequested);
    // exec blocks until the menu closes. The actions belong to the stack menu, and the lambdas
    // hold the index by value.
    menu.exec(event->globalPos());
}

void PropertyGrid::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Focus arriving with nothing current selects the first top-level row's value cell, which also
    // opens its editor.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 1));
}

bool PropertyGrid::viewportEvent(QEvent* event)
{
    // Leaving the viewport resets the splitter cursor unless a drag is in progress.
    if (event->type() == QEvent::Leave && !m_dragging)
        viewport()->unsetCursor();
    return QTreeView::viewportEvent(event);
}

void PropertyGrid::rememberExpanded()
{
    m_expanded.clear();
    // std::function lets the lambda recurse. It descends only into expanded rows and records
    // GridNode keys, which are paths of names and so still match rows after a rebuild, unlike
    // indexes.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex i = m_model->index(r, 0, parent);
            if (isExpanded(i)) {
                m_expanded << m_model->nodeOf(i)->key();
                walk(i);
            }
        }
    };
    walk({});
}

void PropertyGrid::restoreExpanded()
{
    if (m_expanded.isEmpty())
        return;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex i = m_model->index(r, 0, parent);
            // The hasChildren test skips remembered rows that can no longer expand.
            if (m_expanded.contains(m_model->nodeOf(i)->key()) && m_model->hasChildren(i)) {
                expand(i);
                walk(i);
            }
        }
    };
    walk({});
}

} // namespace designer::inspector
