// The update check (TUpdater): downloads the update information of the web site with progress and
// a Cancel button, and tells the user whether a newer release exists, offering its page. A failed
// download shows the connection message; a cancelled one shows nothing. The dialog closes when the
// check is over.
#pragma once

#include "tools/downloader.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tools {

class ToolsUi;

// The progress text of both download dialogs: "<SDOWNLOADED> n <SBYTES>".
QString downloadedFormat();

class TUpdater : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { NotRun, Failed, Cancelled, NoNewVersion, NewVersion };

    explicit TUpdater(ToolsUi& ui, QWidget* parent = nullptr);

    void setSite(const QUrl& site) { m_site = site; }
    Downloader& downloader() { return m_downloader; }

    // Runs the check with its messages (the dialog starts it 100 ms after it is shown).
    Outcome check();
    // Asks whether to stop the download; Yes stops it.
    void askCancel();
    Outcome outcome() const { return m_outcome; }

    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    ToolsUi& m_ui;
    Downloader m_downloader;
    QUrl m_site;
    Outcome m_outcome = Outcome::NotRun;
    bool m_started = false;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace tools
