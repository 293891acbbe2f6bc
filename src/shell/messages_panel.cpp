// The Messages list and its menu.
#include "shell/messages_panel.h"

#include "platform/whole_file.h"
#include "shell/studio_icons.h"
#include "shell/translate.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace shell {

// The list and the menu are children of the panel, so Qt deletes them with it, and every action is
// wired here once, so the menu never needs rebuilding.
MessagesPanel::MessagesPanel(Prompter& prompter, QWidget* parent) : QWidget(parent), m_prompter(prompter)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(this);
    m_list->setObjectName("ListView1");
    // Column 0 shows the text, while columns 1 and 2 keep the row and column as strings and stay
    // hidden; rowAt, updateMenu and viewSource all read the position back from the item itself.
    m_list->setColumnCount(3);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setColumnHidden(1, true);
    m_list->setColumnHidden(2, true);
    m_list->header()->setStretchLastSection(false);
    // With the last section not stretching and section 0 set to Stretch, the only visible column
    // always fills the list's width.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // CustomContextMenu makes the list emit customContextMenuRequested instead of showing a menu
    // of its own; the lambda below answers it.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    setAccessibleTexts(m_list, "Messages",
                       "Messages of the compiler and of the running project. Enter or a double click shows "
                       "the message's line in the script; the context menu saves or clears the list.");
    layout->addWidget(m_list);

    m_menu = new QMenu(this);
    m_menu->setObjectName("PopupMenu2");
    m_viewSource = m_menu->addAction(tr("View Source"));
    m_viewSource->setObjectName("ViewSource1");
    m_menu->addSeparator();
    m_save = m_menu->addAction(tr("Save messages"));
    m_save->setObjectName("Savemessages1");
    m_clear = m_menu->addAction(tr("Clear messages"));
    m_clear->setObjectName("Clearmessages1");
    // saveMessages reads the title from this object each time it asks, instead of holding a fixed
    // string.
    m_saveTitle = new DialogTitle("SaveDialog2", tr("Save Compiler Messages As"), this);

    connect(m_viewSource, &QAction::triggered, this, &MessagesPanel::viewSource);
    connect(m_save, &QAction::triggered, this, &MessagesPanel::saveMessages);
    connect(m_clear, &QAction::triggered, this, &MessagesPanel::clear);
    // A double click, or Enter from the keyboard.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { viewSource(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // This must run before popup, so that View Source matches the row selected at the moment
        // the menu opens.
        updateMenu();
        // The signal gives pos in viewport coordinates, so it is mapped from the viewport and not
        // from the list.
        m_menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
}

void MessagesPanel::addRow(const MessageRow& row)
{
    // New rows always go at the end, and scrolling to each one keeps the latest message in sight.
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(0, row.text);
    item->setText(1, QString::number(row.row));
    item->setText(2, QString::number(row.column));
    item->setIcon(0, statusIcon(row.icon));
    // The icon index is kept in UserRole because rowAt must return it as a number, and the picture
    // from statusIcon cannot be turned back into one.
    item->setData(0, Qt::UserRole, row.icon);
    item->setToolTip(0, row.text);
    m_list->scrollToItem(item);
}

void MessagesPanel::clear()
{
    m_list->clear();
}

int MessagesPanel::count() const
{
    return m_list->topLevelItemCount();
}

MessageRow MessagesPanel::rowAt(int index) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(index);
    // An index out of range gives a default MessageRow; a hidden column that does not parse comes
    // back as 0, since toInt returns 0 on failure.
    if (!item)
        return {};
    return {item->text(0), item->text(1).toInt(), item->text(2).toInt(), item->data(0, Qt::UserRole).toInt()};
}

int MessagesPanel::currentRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    // Returns -1 when there is no current item, and also when there is one that is not selected,
    // as after clearSelection.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void MessagesPanel::setCurrentRow(int index)
{
    // Clearing first means an index out of range leaves nothing selected, so currentRow then
    // returns -1.
    m_list->clearSelection();
    if (QTreeWidgetItem* item = m_list->topLevelItem(index)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void MessagesPanel::updateMenu()
{
    const QTreeWidgetItem* item = currentRow() >= 0 ? m_list->currentItem() : nullptr;
    // View Source is disabled only when both the row and the column are "-1"; a row where just one
    // of them is "-1" keeps it enabled.
    m_viewSource->setEnabled(item && !(item->text(1) == "-1" && item->text(2) == "-1"));
}

void MessagesPanel::viewSource()
{
    const QTreeWidgetItem* item = currentRow() >= 0 ? m_list->currentItem() : nullptr;
    if (!item)
        return;
    bool okRow = false, okColumn = false;
    const int row = item->text(1).toInt(&okRow);
    const int column = item->text(2).toInt(&okColumn);
    // Besides the "-1, -1" rule of updateMenu, this also stops when either hidden text fails to
    // parse, so sourceRequested never carries a made-up position.
    if (!okRow || !okColumn || (row == -1 && column == -1))
        return;
    emit sourceRequested(row, column);
}

bool MessagesPanel::saveMessages()
{
    FileDialogRequest request;
    request.title = m_saveTitle->title();
    request.filter = "*.txt (*.txt)";
    request.defaultSuffix = "txt";
    request.overwritePrompt = true;
    QString path;
    {
        // The optional holds a DialogScope only when a frame is set, and the braces end it right
        // after the dialog, before the file is written or an error box is shown.
        std::optional<frame::DialogScope> asking;
        if (m_frame)
            asking.emplace(*m_frame);
        path = m_prompter.saveFileName(request);
    }
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    QString text;
    for (int i = 0; i < count(); ++i)
        text += m_list->topLevelItem(i)->text(0) + "\n";
    if (platform::writeFileAtomically(path.toStdString(), text.toStdString()))
        return true;
    m_prompter.message(lang("ErrorSaving", {path}), lang("Serror"), MessageIcon::Error);
    return false;
}

} // namespace shell
