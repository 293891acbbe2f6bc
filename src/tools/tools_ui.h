// What the accessory tools ask of the user and of the desktop: message boxes, file and font
// dialogs, modal dialogs, a beep, web pages, detached programs and help topics. The tools reach the
// user only through this interface, so their tests answer with scripted replies, and the studio
// answers with its own message boxes and help window.
//
// Also the small text helpers every tool uses: message texts by key and file-dialog filters.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;

namespace tools {

enum class Icon { Error, Warning, Information, Question };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct FileRequest {
    QString title;
    QString filter;        // Qt filter text ("Bitmaps (*.bmp);;All (*)")
    QString defaultSuffix; // added to a typed name without one
    QString directory;     // where the dialog starts; empty for the last place
};

class ToolsUi {
public:
    virtual ~ToolsUi() = default;

    // A message box; texts arrive ready to show.
    virtual Answer ask(const QString& text, const QString& caption, Icon icon, Buttons buttons) = 0;
    void message(const QString& text, const QString& caption, Icon icon)
    {
        ask(text, caption, icon, Buttons::Ok);
    }
    // A chosen path, or empty when cancelled.
    virtual QString openFileName(const FileRequest& request) = 0;
    virtual QString saveFileName(const FileRequest& request) = 0;
    // The font dialog: true and `font` changed when the user confirmed.
    virtual bool chooseFont(QFont& font) = 0;
    // Shows a modal dialog (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
    // Hands a web address, a mail address or a local file to the desktop.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // The sound of a refused command.
    virtual void beep() = 0;
    // The studio's help window on a topic number.
    virtual void showHelpTopic(int topic) = 0;
};

// A message text by key in the current language, %s and %d filled in order.
QString text(const char* key, const QStringList& args = {});
QString text(const char* key, const char* english, const QStringList& args = {});

// A text of a window's own section of the language file (a dialog's "Caption", an effect's name),
// `english` when the current language has none.
QString sectionText(const char* section, const QString& key, const QString& english);

// A filter of the classic "Description|*.a;*.b|..." form as Qt's "Description (*.a *.b);;...".
QString qtFilter(const QString& classicFilter);

} // namespace tools
