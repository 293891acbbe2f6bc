// What the export's windows ask of the user and of the desktop: message boxes, file and folder
// dialogs, modal dialogs, help topics and web pages. The studio answers through its frame
// (export_feature.h); the tests of the windows answer with scripted replies.
//
// Also the small text helpers the windows share.
#pragma once

#include "frame/prompter.h"

#include <QString>

class QDialog;
class QWidget;

namespace exportui {

class ExportUi {
public:
    virtual ~ExportUi() = default;

    virtual frame::BoxAnswer ask(const QString& text, const QString& caption, frame::MessageIcon icon,
                                 frame::BoxButtons buttons) = 0;
    void message(const QString& text, const QString& caption, frame::MessageIcon icon)
    {
        ask(text, caption, icon, frame::BoxButtons::Ok);
    }
    // A chosen path, or empty when cancelled.
    virtual QString openFileName(const frame::FileDialogRequest& request) = 0;
    virtual QString saveFileName(const frame::FileDialogRequest& request) = 0;
    // A chosen folder, or empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& start) = 0;
    // Shows a modal dialog in the studio's language (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
    virtual void showHelpTopic(int topic) = 0;
    // Translates a window shown without execDialog into the studio's language.
    virtual void translate(QWidget* window) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
};

// A filter of the classic "Description|*.a;*.b|..." form as Qt's "Description (*.a *.b);;...".
QString qtFilter(const QString& classicFilter);

// The system's text for an error number.
QString systemErrorText(int code);

} // namespace exportui
