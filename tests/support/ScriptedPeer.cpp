#include "ScriptedPeer.h"

namespace tovel::test {

// The first match wins, whatever its case. A missing header gives an empty value, which readFrom()
// turns into a length of 0.
QByteArray ScriptedPeer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

ScriptedPeer::Reply ScriptedPeer::respond(int status, const QByteArray& body,
                                          const QByteArray& contentType) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
    bytes += "Content-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += body;
    return Reply{bytes, false, true};
}

ScriptedPeer::Reply ScriptedPeer::cutShort(const QByteArray& body, qsizetype sent) {
    Reply reply = respond(200, body, "application/octet-stream");
    // The header still promises the full size. With a body of 10 bytes and sent = 4, the last 6
    // are cut off and Content-Length stays 10. This works because the body comes last in the
    // bytes.
    reply.bytes.chop(body.size() - sent);
    return reply;
}

ScriptedPeer::ScriptedPeer(Responder responder, QObject* parent)
    : QObject(parent)
    , responder_(std::move(responder)) {
    // Port 0 lets the system pick a free port, which url() then reports.
    if (!server_.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted peer cannot listen");
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connections_.append(Connection{socket, {}});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // The lists keep QPointers, which turn null once the socket is deleted.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl ScriptedPeer::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
}

void ScriptedPeer::readFrom(QTcpSocket* socket) {
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [socket](const Connection& c) { return c.socket == socket; });
    if (it == connections_.end())
        return;
    it->buffer += socket->readAll();
    for (;;) {
        const qsizetype end = it->buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        const QList<QByteArray> lines = it->buffer.left(end).split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.target = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append(
                    {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (it->buffer.size() < end + 4 + length)
            return;
        request.body = it->buffer.mid(end + 4, length);
        it->buffer.remove(0, end + 4 + length);
        requests.append(request);
        const Reply reply = responder_ ? responder_(request) : respond(404, "error=not scripted");
        if (reply.hold)
            held_.append(socket);
        else
            send(socket, reply);
        emit requestReceived();
        if (!socket->isOpen())
            return;
    }
}

void ScriptedPeer::send(QTcpSocket* socket, const Reply& reply) {
    // The client may have gone while its request was held.
    if (!socket)
        return;
    socket->write(reply.bytes);
    socket->flush();
    if (reply.close)
        socket->disconnectFromHost();
}

void ScriptedPeer::release(const Reply& reply) {
    // Ends the test program, since a release without a held request means the test's steps are out
    // of order.
    if (held_.isEmpty())
        qFatal("scripted peer: nothing is held");
    send(held_.takeFirst(), reply);
}

} // namespace tovel::test
