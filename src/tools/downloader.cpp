// One download on QNetworkAccessManager, written to its file as it arrives.
#include "tools/downloader.h"

#include "platform/path_macros.h"
#include "platform/unique_name.h"
#include "tools/tools_ui.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tools {

Downloader::Downloader(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{}

Downloader::~Downloader()
{
    if (m_reply)
        m_reply->abort();
}

void Downloader::report(qint64 received, qint64 total, const QString& status)
{
    if (onProgress)
        onProgress(received, total, status);
}

// Aborting makes the reply finish, so download() leaves its loop, removes the partial file and
// returns Cancelled. With nothing running, only the flag is set, and the next download clears it.
void Downloader::cancel()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

// Refuses while a reply is active or the URL is invalid. The file gets a unique name in the app
// temp folder, or in the system temp path if that is empty; an exception while making the name
// gives Failed.
Downloader::Result Downloader::download(const QUrl& url, const QString& suffix)
{
    m_file.clear();
    m_cancelled = false;
    if (m_reply || !url.isValid())
        return Result::Failed;

    std::filesystem::path folder = platform::tmpAppDir();
    if (folder.empty())
        folder = QDir::tempPath().toStdString();
    QString path;
    try {
        path = QString::fromStdString(platform::MakeUniqueName(folder, suffix.toStdString()).string());
    } catch (...) {
        return Result::Failed;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return Result::Failed;

    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    report(0, 0, text("SDLCONNECTING", {url.host()}));
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    bool tooLarge = false, writeFailed = false;
    // Each chunk is written as it arrives. With a 16 MiB limit and 10 bytes short of it already
    // written, a 20-byte chunk is dropped and aborts the transfer.
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        const QByteArray chunk = reply->readAll();
        if (out.size() + chunk.size() > m_maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 total) {
        report(received, std::max<qint64>(total, 0), text("SDLDOWNLOADING", {url.fileName()}));
    });
    // A local loop waits for finished; the check skips it if the reply has already ended.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Bytes still buffered after finished are written here under the same limit.
    if (reply->error() == QNetworkReply::NoError && !tooLarge && !writeFailed) {
        const QByteArray rest = reply->readAll();
        if (out.size() + rest.size() > m_maxBytes || out.write(rest) != rest.size())
            tooLarge = true;
    }
    // The handlers above refer to this call's locals: nothing may reach them after it returns.
    disconnect(reply, nullptr, this, nullptr);
    const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge && !writeFailed && out.flush();
    const qint64 size = out.size();
    out.close();
    m_reply = nullptr;
    reply->deleteLater();
    // Any failure or a cancel removes the file, and a cancel decides the result.
    if (!ok || m_cancelled) {
        QFile::remove(path);
        return m_cancelled ? Result::Cancelled : Result::Failed;
    }
    // The final report gives the file size as both received and total.
    report(size, size, text("SDLDONE"));
    m_file = path;
    return Result::Ok;
}

} // namespace tools
