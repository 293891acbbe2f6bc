// The version history (TWHATSNEW): the history delivered with the studio, a link that fetches the
// current one from the web site, and, when the current language names a translated history, a
// second link that opens it in the text editor.
//
// The delivered history is WHATSNEW.TXT in the studio's folder, else in documentation/.
#pragma once

#include "tools/downloader.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tools {

class ToolsUi;

// The delivered history file, or an empty text when there is none.
QString localHistoryFile();
// The translated history the current language names (General/WhatsNew, in language/), when it exists.
QString translatedHistoryFile();

class TWHATSNEW : public QDialog {
    Q_OBJECT
public:
    explicit TWHATSNEW(ToolsUi& ui, QWidget* parent = nullptr);

    void setSite(const QUrl& site) { m_site = site; }
    Downloader& downloader() { return m_downloader; }

    // Fills the viewer with the delivered history.
    void loadLocal();
    // The online link: downloads the current history into the viewer.
    void showOnline();
    void openTranslated();

    QPlainTextEdit* viewer() const { return m_viewer; }
    QLabel* onlineLink() const { return m_online; }
    QLabel* translatedLink() const { return m_translated; }
    QPushButton* okButton() const { return m_ok; }
    QProgressBar* bar() const { return m_bar; }

protected:
    void reject() override;

private:
    void setOnlineText(const QString& caption, bool enabled);

    ToolsUi& m_ui;
    Downloader m_downloader;
    QUrl m_site;
    QPlainTextEdit* m_viewer;
    QLabel* m_online;
    QLabel* m_flag;
    QLabel* m_translated;
    QPushButton* m_ok;
    QProgressBar* m_bar;
};

} // namespace tools
