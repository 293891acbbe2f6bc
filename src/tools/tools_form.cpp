// The Edit Tools dialog and the tool entry editor.
#include "tools/tools_form.h"

#include "platform/path_macros.h"
#include "tools/menu_shortcut.h"
#include "tools/tools_ui.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tools {
namespace {

// Columns 1 and 2 hold the program and shortcut and stay hidden, so the list shows only caption
// and icon; rows() reads the hidden columns back.
constexpr int kProgramColumn = 1, kShortcutColumn = 2;

QString expand(const QString& text)
{
    // Path macros are replaced through the platform layer; text without macros comes back
    // unchanged, which is what stops fileChanged from running again.
    return QString::fromStdString(platform::ExpandPathMacros(text.toStdString()));
}

} // namespace

// --- HotKeyEdit ----------------------------------------------------------------------------------

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true); // typed keys become shortcuts, never text
    setAccessibleDescription("Press the key combination of the shortcut");
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event)
{
    // Only Shift, Control and Alt are kept; Meta and any other modifier flags are dropped.
    const int key = event->key();
    Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Tab, Backtab and Escape, alone or with Shift, are left to the default handling instead of
    // becoming a shortcut.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) &&
        !(mods & ~Qt::ShiftModifier)) {
        event->ignore();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && mods == Qt::NoModifier) {
        clear();
        return;
    }
    // A modifier pressed on its own records nothing; the field waits for the main key of the
    // combination.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return;
    // For example, F5 alone becomes Alt+F5 and Shift+A becomes Shift+Alt+A, while Ctrl+S stays as
    // pressed.
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier)
        mods |= Qt::AltModifier;
    const QString text = shortcutText(QKeyCombination(mods, static_cast<Qt::Key>(key)));
    // A combination that shortcutText cannot name leaves the field as it was.
    if (!text.isEmpty())
        setText(text);
}

// --- TToolEditor ---------------------------------------------------------------------------------

TToolEditor::TToolEditor(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("ToolEditor");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel("&Name :", this);
    nameLabel->setObjectName("Label1");
    m_name = new QLineEdit(this);
    m_name->setObjectName("Edit1");
    nameLabel->setBuddy(m_name);
    auto* fileLabel = new QLabel("&File :", this);
    fileLabel->setObjectName("Label2");
    m_file = new QLineEdit(this);
    m_file->setObjectName("Edit2");
    fileLabel->setBuddy(m_file);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName("BrowseBtn");
    browseButton->setText("...");
    browseButton->setAccessibleName("Browse for the program");
    auto* shortcutLabel = new QLabel("&Shortcut :", this);
    shortcutLabel->setObjectName("Label3");
    m_shortcut = new HotKeyEdit(this);
    m_shortcut->setObjectName("HotKey1");
    shortcutLabel->setBuddy(m_shortcut);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(32, 32);
    m_icon->setAccessibleName("Program icon");
    // The icon spans the name and file rows on the left; the name and shortcut fields span columns
    // 2 and 3, and the file field leaves column 3 for the browse button.
    grid->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(nameLabel, 0, 1);
    grid->addWidget(m_name, 0, 2, 1, 2);
    grid->addWidget(fileLabel, 1, 1);
    grid->addWidget(m_file, 1, 2);
    grid->addWidget(browseButton, 1, 3);
    grid->addWidget(shortcutLabel, 2, 1);
    grid->addWidget(m_shortcut, 2, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("CancelBtn");
    layout->addWidget(buttons);
    setMinimumWidth(420);

    // Every change of the file text, whether typed, browsed or set by prepare, expands macros and
    // refreshes the icon.
    connect(m_file, &QLineEdit::textChanged, this, &TToolEditor::fileChanged);
    connect(browseButton, &QToolButton::clicked, this, &TToolEditor::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TToolEditor::prepare(const QString& title, const ToolRow& row)
{
    setWindowTitle(title);
    m_name->setText(row.caption);
    m_file->setText(row.program);
    // setText emits textChanged only when the text really changes, so fileChanged is called here
    // directly so that the icon is set even when the field already held the same program.
    fileChanged(); // an empty program keeps its icon too
    m_shortcut->setText(row.shortcut);
    m_name->setFocus();
}

ToolRow TToolEditor::row() const
{
    // No check is made here; a row lacking caption or program is kept in the list and dropped only
    // when saved.
    return {m_name->text(), m_file->text(), m_shortcut->text(), false};
}

void TToolEditor::browse()
{
    const QString current = m_file->text();
    // The dialog starts in the folder of the current program, with the filter "All files
    // (*);;*.exe (*.exe)"; cancelling leaves the field unchanged.
    const QString path = m_ui.openFileName(
        {windowTitle(), qtFilter("All files (*)|*|*.exe|*.exe"), {}, QFileInfo(current).absolutePath()});
    if (!path.isEmpty())
        m_file->setText(path);
}

void TToolEditor::fileChanged()
{
    const QString expanded = expand(m_file->text());
    if (expanded != m_file->text()) {
        m_file->setText(expanded); // comes back here once with nothing left to expand
        return;
    }
    m_icon->setPixmap(programIcon(expanded).pixmap(32, 32));
}

// --- TToolsForm ----------------------------------------------------------------------------------

TToolsForm::TToolsForm(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName("ToolsForm");
    // Texts come by key from the language file; showEvent sets the title again on each showing.
    setWindowTitle(text("SEDITTOOLS"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("ListView1");
    m_list->setAccessibleName("Tools");
    m_list->setColumnCount(3);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setColumnHidden(kProgramColumn, true);
    m_list->setColumnHidden(kShortcutColumn, true);
    m_list->setMinimumSize(260, 220);
    layout->addWidget(m_list, 1);

    auto* side = new QVBoxLayout;
    // Makes a side button with an object name; button() and updateButtons find the buttons later
    // by these names, so the names must stay as they are.
    auto button = [this, side](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        side->addWidget(b);
        return b;
    };
    QPushButton* addButton = button("AddBtn", "&Add");
    QPushButton* editButton = button("EditBtn", "&Edit");
    QPushButton* deleteButton = button("DeleteBtn", "&Delete");
    QPushButton* up = button("UpBtn", "Move &Up");
    QPushButton* down = button("DownBtn", "Move Do&wn");
    up->setAccessibleName("Move up");
    down->setAccessibleName("Move down");
    side->addStretch(1);
    QPushButton* saveButton = button("SaveBtn", "&Save");
    saveButton->setDefault(true);
    QPushButton* cancel = button("CancelBtn", "Cancel");
    layout->addLayout(side);

    connect(addButton, &QPushButton::clicked, this, &TToolsForm::add);
    connect(editButton, &QPushButton::clicked, this, &TToolsForm::edit);
    connect(deleteButton, &QPushButton::clicked, this, &TToolsForm::remove);
    connect(up, &QPushButton::clicked, this, &TToolsForm::moveUp);
    connect(down, &QPushButton::clicked, this, &TToolsForm::moveDown);
    connect(saveButton, &QPushButton::clicked, this, &TToolsForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selection changes keep the button states in step; activating a row opens the editor.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TToolsForm::updateButtons);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { edit(); });
    reload();
}

QPushButton* TToolsForm::button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TToolsForm::showEvent(QShowEvent* event)
{
    setWindowTitle(text("SEDITTOOLS"));
    // Each showing rebuilds the list from the settings, so edits left unsaved by a cancelled
    // showing are lost.
    reload();
    QDialog::showEvent(event);
}

QTreeWidgetItem* TToolsForm::makeItem(const ToolRow& row) const
{
    auto* item = new QTreeWidgetItem;
    if (row.separator) {
        item->setText(0, "Separator");
        // rows() and updateButtons test this user-data flag, not the "Separator" text, so a tool
        // captioned "Separator" stays a tool.
        item->setData(0, Qt::UserRole, true);
        return item;
    }
    item->setText(0, row.caption);
    item->setText(kProgramColumn, row.program);
    item->setText(kShortcutColumn, row.shortcut);
    item->setIcon(0, programIcon(row.program));
    return item;
}

void TToolsForm::reload()
{
    m_list->clear();
    for (const ToolRow& row : readToolRows())
        m_list->addTopLevelItem(makeItem(row));
    updateButtons();
}

QList<ToolRow> TToolsForm::rows() const
{
    QList<ToolRow> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        ToolRow row;
        // Separator rows come back with empty caption, program and shortcut, whatever text the
        // item shows.
        row.separator = item->data(0, Qt::UserRole).toBool();
        if (!row.separator) {
            row.caption = item->text(0);
            row.program = item->text(kProgramColumn);
            row.shortcut = item->text(kShortcutColumn);
        }
        out.append(row);
    }
    return out;
}

int TToolsForm::currentRow() const
{
    return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

void TToolsForm::setCurrentRow(int row)
{
    m_list->setCurrentItem(m_list->topLevelItem(row));
}

void TToolsForm::add()
{
    TToolEditor editor(m_ui, this);
    // A new tool starts with a default name and an empty program; on cancel the list is unchanged,
    // and on OK the row is appended at the end and selected.
    editor.prepare(text("SADDTOOL"), {text("NewTool"), {}, {}, false});
    if (m_ui.execDialog(editor) != QDialog::Accepted)
        return;
    m_list->addTopLevelItem(makeItem(editor.row()));
    setCurrentRow(m_list->topLevelItemCount() - 1);
}

void TToolsForm::edit()
{
    const int index = currentRow();
    // Nothing happens without a selection or on a separator, which has no fields to edit; rows()
    // builds the whole list just to read this one row.
    if (index < 0 || rows().at(index).separator)
        return;
    TToolEditor editor(m_ui, this);
    editor.prepare(text("SEDITTOOL"), rows().at(index));
    if (m_ui.execDialog(editor) != QDialog::Accepted)
        return;
    // The old item is deleted and a new one is inserted at the same index, so the edited tool
    // keeps its place and is selected again.
    delete m_list->takeTopLevelItem(index);
    m_list->insertTopLevelItem(index, makeItem(editor.row()));
    setCurrentRow(index);
}

void TToolsForm::remove()
{
    const int index = currentRow();
    if (index < 0)
        return;
    delete m_list->takeTopLevelItem(index);
    // Called directly so that the button states follow the shorter list.
    updateButtons();
}

void TToolsForm::moveUp()
{
    move(-1);
}

void TToolsForm::moveDown()
{
    move(1);
}

void TToolsForm::move(int delta)
{
    const int index = currentRow();
    const int target = index + delta;
    // The first row does not go up nor the last one down.
    if (index < 0 || target < 0 || target >= m_list->topLevelItemCount())
        return;
    // For example, with three rows and the second one selected, a delta of −1 gives a target of 0;
    // the item is taken out, put back at 0 and stays selected.
    QTreeWidgetItem* item = m_list->takeTopLevelItem(index);
    m_list->insertTopLevelItem(target, item);
    setCurrentRow(target);
}

void TToolsForm::save()
{
    // Rows are written in list order, and the restart message shows before the dialog closes as
    // Accepted.
    writeToolRows(rows());
    m_ui.message(text("SRESTARTREQ"), text("SINFO"), Icon::Information);
    accept();
}

void TToolsForm::updateButtons()
{
    const int index = currentRow();
    const bool selected = index >= 0;
    // Edit needs a tool row, Delete any row, Up any row but the first and Down any row but the
    // last; with 4 rows, index 3 gets no Down because 3+1 is not below 4.
    const bool separator = selected && m_list->topLevelItem(index)->data(0, Qt::UserRole).toBool();
    button("EditBtn")->setEnabled(selected && !separator);
    button("DeleteBtn")->setEnabled(selected);
    button("UpBtn")->setEnabled(selected && index > 0);
    button("DownBtn")->setEnabled(selected && index + 1 < m_list->topLevelItemCount());
}

} // namespace tools
