// Downloading one file from the web site into the studio's temporary folder, with progress, a
// time-out and cancellation. The call waits in a local event loop, so the windows stay alive and a
// Cancel button keeps working meanwhile.
//
// The file is named like every temporary file (lmb-<five digits><suffix>) in %TMPAPPDIR%. It is
// written as the bytes arrive and never grows past maxBytes; a server that sends nothing for the
// time-out, an HTTP error status, or a body larger than the limit all end as a failure, and the
// partial file is removed.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tools {

class Downloader : public QObject {
    Q_OBJECT
public:
    enum class Result { Ok, Failed, Cancelled };
    static constexpr qint64 kDefaultMaxBytes = 16ll << 20;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // How long the server may stay silent (default 30 seconds).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Downloads `url`. On Ok, file() names the downloaded file; the caller removes it when done.
    Result download(const QUrl& url, const QString& suffix);
    QString file() const { return m_file; }
    // Ends a running download as Cancelled.
    void cancel();
    bool running() const { return m_reply != nullptr; }

    // Progress: bytes so far, bytes expected (0 while unknown) and a status text.
    std::function<void(qint64 received, qint64 total, const QString& status)> onProgress;

private:
    void report(qint64 received, qint64 total, const QString& status);

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr; // while a download runs
    QString m_file;
    int m_timeout = 30000;
    qint64 m_maxBytes = kDefaultMaxBytes;
    bool m_cancelled = false;
};

} // namespace tools
