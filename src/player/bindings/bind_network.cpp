// The network: names and addresses, the connection state, the proxy settings (from the environment:
// http_proxy, https_proxy, ftp_proxy, all_proxy and no_proxy, as programs on this system take them)
// and downloads.
//
// A download writes the file only when it arrived whole: the bytes go to a temporary file beside it
// that replaces the old file at the end, so a failed or cancelled download leaves what was there.
#include "pascal/runtime_error.h"
#include "player/bindings/binding_table.h"
#include "player/bindings/file_paths.h"
#include "player/bindings/model_values.h"
#include "player/bindings/runtime.h"
#include "player/bindings/strings_object.h"

#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <cstdlib>

namespace player {
namespace {

using pascal::HostCall;
using pascal::Value;

// An interface counts only when it is both up and running and is not the loopback one;
// localAddress and networkPresent both judge interfaces by this test.
bool usable(const QNetworkInterface& i)
{
    const auto f = i.flags();
    return f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
           !f.testFlag(QNetworkInterface::IsLoopBack);
}

// The first address of a working interface, IPv4 before IPv6.
QHostAddress localAddress()
{
    // Holds the first global IPv6 address seen, as a fallback. It is returned only when no usable
    // interface has any IPv4 address, and it stays null when there is none.
    QHostAddress v6;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!usable(i))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                return a;
            // Link-local IPv6 addresses are skipped because they only work on the local link. The
            // isNull test keeps the earliest candidate rather than the last one.
            if (v6.isNull() && a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
                v6 = a;
        }
    }
    return v6;
}

void getIpAddress(Runtime&, HostCall& c)
{
    // A null address means no usable interface had an address, and the answer then becomes the
    // loopback text.
    const QHostAddress a = localAddress();
    c.result = Value::string(a.isNull() ? std::string("127.0.0.1") : a.toString().toStdString());
}
// The address this machine reaches the internet from: the source address of the default route
// (found by pointing a datagram socket at an outside address; nothing is sent).
void getInetSideIp(Runtime& rt, HostCall& c)
{
    // Connecting a UDP socket only fixes its peer, so the operating system picks a source address
    // without any packet being sent.
    QUdpSocket socket;
    socket.connectToHost(QHostAddress(QStringLiteral("192.0.2.1")), 9);
    // The wait is bounded at 500 ms. A failed connect, a null source address or a loopback source
    // all fall through to the interface scan.
    if (socket.waitForConnected(500) && !socket.localAddress().isNull() &&
        !socket.localAddress().isLoopback()) {
        c.result = Value::string(socket.localAddress().toString().toStdString());
        return;
    }
    getIpAddress(rt, c);
}
void getMacAddress(Runtime&, HostCall& c)
{
    // The first non-loopback interface in allInterfaces order wins if its hardware address is
    // non-empty and not all zeros. Unlike usable, this does not require the interface to be up.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsLoopBack) && !i.hardwareAddress().isEmpty() &&
            i.hardwareAddress() != "00:00:00:00:00:00") {
            c.result = Value::string(i.hardwareAddress().toStdString());
            return;
        }
    }
    // An empty string means no interface qualified.
    c.result = Value::string("");
}
void getHostNameByIp(Runtime&, HostCall& c)
{
    const QString ip = QString::fromStdString(str(c, 0));
    // Only a literal address is looked up, so a host name passed here never triggers a forward
    // lookup; anything else gives an empty string.
    if (QHostAddress(ip).isNull()) {
        c.result = Value::string("");
        return;
    }
    // fromName blocks the caller until the lookup ends.
    const QHostInfo info = QHostInfo::fromName(ip);
    // When the reverse lookup finds no name, the host name can come back as the address text
    // itself. Both that case and any error give an empty string.
    c.result = Value::string(info.error() == QHostInfo::NoError && info.hostName() != ip
                                 ? info.hostName().toStdString()
                                 : std::string());
}
void getIpByHostName(Runtime&, HostCall& c)
{
    // This is a blocking lookup; on failure the address list is empty and the result is "".
    const QHostInfo info = QHostInfo::fromName(QString::fromStdString(str(c, 0)));
    QString found;
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            found = a.toString();
            break;
        }
        if (found.isEmpty())
            found = a.toString();
    }
    c.result = Value::string(found.toStdString());
}
bool networkPresent()
{
    // True as soon as one interface passes usable; false when there are no interfaces at all.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (usable(i))
            return true;
    return false;
}
void networkIsPresent(Runtime&, HostCall& c)
{
    c.result = Value::boolean(networkPresent());
}

std::string env(const char* lower, const char* upper)
{
    // The lower-case name is read first, and an empty value counts as unset. For example,
    // http_proxy="" with HTTP_PROXY="h:1" yields "h:1".
    if (const char* v = std::getenv(lower); v && *v)
        return v;
    if (const char* v = std::getenv(upper); v && *v)
        return v;
    return {};
}

// TDWInternetConnectedState: dwicsConfigured 0, dwicsLAN 1, dwicsModem 2, dwicsOffline 3,
// dwicsProxy 4, dwicsRASInstalled 5. True when connected.
void getInternetConnectionState(Runtime&, HostCall& c)
{
    const bool connected = networkPresent();
    bool configured = false;
    // Configured means any non-loopback interface exists, even one that is down.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (!i.flags().testFlag(QNetworkInterface::IsLoopBack))
            configured = true;
    std::uint64_t bits = 0;
    if (configured)
        bits |= 1u << 0;
    // Exactly one of LAN (bit 1) and Offline (bit 3) is set, never both. Bits 2 and 5 are never
    // set. For example, a running wired interface plus HTTPS_PROXY gives bits 0, 1 and 4, which is
    // 0x13, and the result is true.
    if (connected)
        bits |= 1u << 1;
    else
        bits |= 1u << 3;
    if (!env("http_proxy", "HTTP_PROXY").empty() || !env("https_proxy", "HTTPS_PROXY").empty())
        bits |= 1u << 4;
    // The set goes back through the first var parameter, and the boolean return repeats the
    // connected test.
    c.var(0) = makeSetFromBits(bits);
    c.result = Value::boolean(connected);
}

// A TDWHostConnectInfo (Host, Port) from a proxy address ("http://host:3128/", "host:8080").
Value hostConnectInfo(const std::string& proxy)
{
    std::string host;
    std::int64_t port = 0;
    if (!proxy.empty()) {
        const QUrl url = QUrl::fromUserInput(QString::fromStdString(proxy));
        host = url.host().toStdString();
        port = url.port(0);
    }
    // The record fields are, in order, Host then Port.
    pascal::RecRep* r = pascal::rep::newRec(2);
    r->fields()[0] = Value::string(host);
    r->fields()[1] = Value::integer(port);
    Value v;
    v.adoptRec(r);
    return v;
}
void getInternetProxySetting(Runtime&, HostCall& c)
{
    // Slot 3 is always the empty string and so always becomes ('', 0). The result is true when any
    // of the four variables read has a value.
    const std::string proxies[] = {env("http_proxy", "HTTP_PROXY"), env("https_proxy", "HTTPS_PROXY"),
                                   env("ftp_proxy", "FTP_PROXY"), std::string(),
                                   env("all_proxy", "ALL_PROXY")};
    pascal::RecRep* r = pascal::rep::newRec(5);
    bool any = false;
    for (std::size_t i = 0; i < 5; ++i) {
        r->fields()[i] = hostConnectInfo(proxies[i]);
        any = any || !proxies[i].empty();
    }
    Value v;
    v.adoptRec(r);
    c.var(0) = v;
    c.result = Value::boolean(any);
}
void getProxyIgnoredAddresses(Runtime& rt, HostCall& c)
{
    const std::string list = env("no_proxy", "NO_PROXY");
    // The var parameter's existing strings object is reused. When it holds none, a new list object
    // is made and stored back into it.
    auto* names = c.var(0).objectAs<StringsObject>();
    if (!names) {
        names = new StringListObject(&rt);
        c.var(0) = Value::object(names);
    }
    std::vector<std::string> items;
    // Parts that are empty or only blanks are dropped and the rest are trimmed. For example, "
    // a.local, ,b " gives ["a.local", "b"] and the result is true.
    for (const QString& s : QString::fromStdString(list).split(',', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            items.push_back(s.trimmed().toStdString());
    names->setLines(items);
    c.result = Value::boolean(!items.empty());
}

// ---- downloads

// Fetches `url` into `file`; with a progress window when `message` is given. False on any failure
// or when the user cancels.
bool download(const std::string& url, const std::string& file, const std::string* message)
{
    const QUrl target = QUrl::fromUserInput(QString::fromStdString(url));
    // An invalid URL or an empty file name fails before the target file is touched.
    if (!target.isValid() || file.empty())
        return false;
    // QSaveFile writes into a temporary file that only commit puts in place. If it cannot be
    // opened, the download never starts.
    QSaveFile out(QString::fromStdString(nativePath(file).string()));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(target);
    // Redirects are followed only when they are no less safe, so https to http is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer aborts after 60 s without data, which ends in a failed result.
    request.setTransferTimeout(60000);
    QNetworkReply* reply = manager.get(request);
    bool writeFailed = false;
    // Chunks are written as they arrive, so the body is never held whole in memory. A short write
    // is only flagged here and decides the result at the end.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        if (out.write(chunk) != chunk.size())
            writeFailed = true;
    });
    std::unique_ptr<QProgressDialog> progress;
    // The dialog needs both a message and a running application. Its 0..0 range shows a busy bar
    // until the total is known; for example, 512 of 2048 bytes sets it to 25.
    if (message && QApplication::instance()) {
        progress =
            std::make_unique<QProgressDialog>(QString::fromStdString(*message), QObject::tr("Cancel"), 0, 0);
        progress->setWindowTitle(QObject::tr("Download"));
        progress->setAccessibleName(QObject::tr("Download progress"));
        progress->setMinimumDuration(500);
        QObject::connect(reply, &QNetworkReply::downloadProgress, progress.get(),
                         [&](qint64 got, qint64 total) {
                             if (total > 0) {
                                 progress->setMaximum(100);
                                 progress->setValue(static_cast<int>(got * 100 / total));
                             }
                         });
        // Cancel aborts the reply, which leaves it with an error and so makes the result false.
        QObject::connect(progress.get(), &QProgressDialog::canceled, reply, &QNetworkReply::abort);
    }
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Checking isFinished avoids waiting for a finished signal that has already fired.
    if (!reply->isFinished())
        loop.exec();
    // Bytes still buffered when finished arrives are written here so the file is complete.
    const QByteArray rest = reply->readAll();
    if (out.write(rest) != rest.size())
        writeFailed = true;
    // Status 0, from schemes that have no HTTP status, is accepted, as is any code below 400.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && !writeFailed && (status == 0 || status < 400);
    reply->deleteLater();
    if (!ok) {
        // Discarding the temporary file leaves any older file at the path unchanged.
        out.cancelWriting();
        return false;
    }
    // commit can still fail when the temporary file cannot replace the target, and then the result
    // is false.
    return out.commit();
}
void downloadFile(Runtime&, HostCall& c)
{
    c.result = Value::boolean(download(str(c, 0), str(c, 1), nullptr));
}
void downloadFileEx(Runtime&, HostCall& c)
{
    // The third argument is the progress text. Passing its address is what turns the dialog on.
    const std::string message = str(c, 2);
    c.result = Value::boolean(download(str(c, 0), str(c, 1), &message));
}

// Each row maps a script-visible routine name, spelled as it stands, to its handler.
constexpr BindingRow kRows[] = {
    routine("GetIPAdress", getIpAddress),
    routine("GetInetSideIP", getInetSideIp),
    routine("GetMACAdress", getMacAddress),
    routine("GetHostNameByIP", getHostNameByIp),
    routine("GetIPByHostName", getIpByHostName),
    routine("NetworkIsPresent", networkIsPresent),
    routine("GetInternetConnectionState", getInternetConnectionState),
    routine("GetInternetProxySetting", getInternetProxySetting),
    routine("GetProxyIgnoredAdresses", getProxyIgnoredAddresses),
    routine("DownloadFile", downloadFile),
    routine("DownloadFileEx", downloadFileEx),
};

} // namespace

std::span<const BindingRow> networkBindings()
{
    return kRows;
}

} // namespace player
