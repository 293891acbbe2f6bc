// The update check dialog.
#include "tools/updater_form.h"

#include "tools/tools_ui.h"
#include "tools/update_check.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tools {

// %v is the progress bar's placeholder for its current value, which the progress handlers set to
// the received byte count.
QString downloadedFormat()
{
    return text("SDOWNLOADED", "") + QLatin1Char(' ') + QStringLiteral("%v") + QLatin1Char(' ') +
           text("SBYTES", "");
}

// m_site is read from the settings once, while the dialog is built; setSite replaces it for any
// check run afterwards.
TUpdater::TUpdater(ToolsUi& ui, QWidget* parent) : QDialog(parent), m_ui(ui), m_site(siteUrl())
{
    setObjectName("Updater");
    setWindowTitle(text("STITLE"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(text("SCHECKINGUPDATES"), this);
    m_label->setMinimumWidth(360);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    // A range of 0..0 shows a busy indicator until the first progress report sets a real range; a
    // report with a total of 0 keeps that busy look.
    m_bar->setRange(0, 0);
    m_bar->setFormat(downloadedFormat());
    m_bar->setAccessibleName("Download progress");
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("CancelBtn");
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &TUpdater::askCancel);

    m_downloader.onProgress = [this](qint64 received, qint64 total, const QString& status) {
        m_label->setText(status);
        // The bar shows bytes, clipped to what an int holds.
        m_bar->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_bar->setValue(static_cast<int>(std::min<qint64>(received, INT_MAX)));
    };
}

void TUpdater::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The check runs only on the first show, even if the dialog is hidden and shown again.
    if (m_started)
        return;
    m_started = true;
    // The delay lets the dialog paint before check() runs; check() returns only when the download
    // has ended and its messages are answered, and accept() then closes the dialog whatever the
    // outcome.
    QTimer::singleShot(100, this, [this] {
        check();
        accept();
    });
}

void TUpdater::reject()
{
    // Closing the window is the Cancel button while the download runs.
    if (m_downloader.running())
        askCancel();
    else
        QDialog::reject();
}

// The download goes on when the user answers No.
void TUpdater::askCancel()
{
    if (m_ui.ask(text("SABDOWN"), text("STITLE"), Icon::Question, Buttons::YesNo) == Answer::Yes)
        m_downloader.cancel();
}

// Every return also stores the result in m_outcome, so outcome() still reports it after the dialog
// has closed.
TUpdater::Outcome TUpdater::check()
{
    m_label->setText(text("SCHECKINGUPDATES"));
    const Downloader::Result result =
        m_downloader.download(updateInfoUrl(m_site), QStringLiteral("__update"));
    if (result == Downloader::Result::Cancelled)
        return m_outcome = Outcome::Cancelled;
    if (result == Downloader::Result::Failed) {
        m_ui.message(text("SUNATOCONECTTONET"), text("SERROR"), Icon::Error);
        return m_outcome = Outcome::Failed;
    }
    // The downloaded file is read whole and removed before parsing; a file that cannot be opened
    // gives empty bytes, which readUpdateInfo turns into "no new version".
    QFile file(m_downloader.file());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(m_downloader.file());
    const UpdateInfo info = readUpdateInfo(bytes);
    if (!info.isNewer()) {
        m_ui.message(text("NONEWVERSIONS"), text("STITLE"), Icon::Information);
        return m_outcome = Outcome::NoNewVersion;
    }
    if (m_ui.ask(info.latestName + QLatin1Char(' ') + text("SISAVAI"), text("STITLE"), Icon::Question,
                 Buttons::YesNo) == Answer::Yes)
        m_ui.openUrl(m_site);
    return m_outcome = Outcome::NewVersion;
}

} // namespace tools
