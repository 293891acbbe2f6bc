// The studio's answers to the frame's Prompter: the real message boxes and file dialogs, and the
// desktop's programs for web pages, files and external tools.
#pragma once

#include "frame/prompter.h"

class QMessageBox;
class QWidget;

namespace shell {

using frame::BoxAnswer;
using frame::BoxButtons;
using frame::expandMacros;
using frame::FileDialogRequest;
using frame::lang;
using frame::MessageIcon;
using frame::Prompter;

// Sets up a message box of the studio: caption, text, icon and buttons, and a width that shows the
// whole caption in the title bar (a box sizes itself by its text only, and the window manager cuts a
// longer title short).
void prepareMessageBox(QMessageBox& box, const QString& text, const QString& caption, MessageIcon icon,
                       BoxButtons buttons);
// The width a title bar needs for `caption`: the text in the bold title font, the window's icon and
// its buttons.
int titleBarWidth(const QString& caption);

class DesktopPrompter : public Prompter {
public:
    explicit DesktopPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    BoxAnswer ask(const QString& text, const QString& caption, MessageIcon icon, BoxButtons buttons) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    int execDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;

private:
    QWidget* m_parent;
};

} // namespace shell
