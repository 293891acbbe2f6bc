// A small HTTP server on 127.0.0.1 for the download tests: each path answers with a status and a
// body, or never answers at all. It serves one request per connection and then closes it.
#pragma once

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace lmbtest {

// Routes are matched against the exact request-target text, so a URL with a query needs a route
// that includes the query; any path without a route is answered with 404 and the body "not found".
class LocalHttpServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool silent = false; // accepts the connection and never answers
    };

    LocalHttpServer()
    {
        // Listening without a port lets the system pick a free one, which url() reads back through
        // serverPort().
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them all.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    void set(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QStringList requested() const { return m_requested; }

private:
    void serve(QTcpSocket* socket)
    {
        // The request can arrive over several readyRead signals, so each socket's bytes are
        // gathered here until the blank line that ends the headers; operator[] creates the empty
        // buffer on the first chunk.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // A request line such as "GET /a.bin HTTP/1.1" splits into three words, and words[1] is
        // "/a.bin"; a line without a space gives an empty path.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        // Every completed request is logged in arrival order, silent and unknown paths included.
        m_requested << path;
        m_pending.remove(socket);
        const auto found = m_routes.constFind(path);
        if (found != m_routes.constEnd() && found->silent)
            return;
        const Route route = found != m_routes.constEnd() ? *found : Route{404, "not found", false};
        // Every status other than 200 gets the reason "Not Found", so 500 becomes "HTTP/1.1 500
        // Not Found"; Content-Length comes from the body, 9 for "not found".
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) +
                           (route.status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: text/plain\r\n" +
                           "Content-Length: " + QByteArray::number(route.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + route.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requested;
};

} // namespace lmbtest
