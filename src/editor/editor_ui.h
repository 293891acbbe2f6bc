// What the editor's commands ask of the studio around them: message boxes, modal dialogs, the
// first panel of the status bar, file dialogs, help topics and the project's modified flag. The
// studio answers with its windows (translating each dialog and setting its modal-dialog flag while
// one is open); tests answer with scripted replies.
#pragma once

#include <QRect>
#include <QString>

class QDialog;

namespace editor {

class EditorUi {
public:
    enum class Icon { Information, Warning, Error };
    struct FileRequest {
        QString title;
        QString filter; // Qt filter text
        QString defaultSuffix;
    };

    virtual ~EditorUi() = default;
    virtual void message(const QString& text, const QString& caption, Icon icon) = 0;
    // Shows a modal dialog and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
    virtual void setStatusText(const QString& text) { (void)text; }
    // The main window's client area on the screen (where the confirmation of a replacement goes).
    virtual QRect clientRect() const { return {}; }
    // A file to write, asking before overwriting one; empty when cancelled.
    virtual QString saveFileName(const FileRequest& request)
    {
        (void)request;
        return {};
    }
    virtual void helpTopic(int topic) { (void)topic; }
    virtual void markModified() {}
};

} // namespace editor
