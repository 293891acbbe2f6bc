// The Messages list: one row per compiler or runtime message, with the message text, its source
// row and column (kept in two hidden columns, "-1" for none) and one of three icons (1 success or
// hint, 2 warning, 3 error). Its menu offers View Source (also a double click), Save messages and
// Clear messages.
#pragma once

#include "frame/hints.h"
#include "frame/studio_frame.h"
#include "shell/prompter.h"

#include <QWidget>

class QAction;
class QMenu;
class QTreeWidget;

namespace shell {

using frame::MessageRow;

class MessagesPanel : public QWidget, public frame::MessagesList {
    Q_OBJECT
public:
    MessagesPanel(Prompter& prompter, QWidget* parent = nullptr);

    void addRow(const MessageRow& row) override;
    void clear() override;
    int count() const;
    MessageRow rowAt(int index) const;
    int currentRow() const;
    void setCurrentRow(int index);

    QTreeWidget* list() const { return m_list; }
    QMenu* popupMenu() const { return m_menu; }
    QAction* viewSourceAction() const { return m_viewSource; }

    // Before the menu opens: View Source only for a selected row that has a position.
    void updateMenu();
    void viewSource();
    // Asks for a file and writes the row texts, one per line. False when cancelled or failed.
    bool saveMessages();

    // The frame whose dialog-open flag is set around the save dialog.
    void setFrame(frame::StudioFrame* frame) { m_frame = frame; }

signals:
    void sourceRequested(int row, int column);

private:
    Prompter& m_prompter;
    frame::StudioFrame* m_frame = nullptr;
    QTreeWidget* m_list;
    QMenu* m_menu;
    QAction* m_viewSource;
    QAction* m_save;
    QAction* m_clear;
    frame::DialogTitle* m_saveTitle;
};

} // namespace shell
