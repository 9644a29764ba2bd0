#include "HttpConnection.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/socket.h>

namespace tovel::test {

QByteArray HttpConnection::Reply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray HttpConnection::request(const QByteArray& method, const QByteArray& target,
                                   const QByteArray& body, const QByteArray& extraHeaders) {
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!body.isEmpty() || method == "POST") {
        bytes += "Content-Type: application/x-www-form-urlencoded\r\n";
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    bytes += extraHeaders;
    bytes += "\r\n";
    bytes += body;
    return bytes;
}

HttpConnection::HttpConnection(const QUrl& server) {
    socket_.connectToHost(server.host(), static_cast<quint16>(server.port()));
    socket_.waitForConnected(10'000);
}

void HttpConnection::send(const QByteArray& bytes) {
    socket_.write(bytes);
    socket_.flush();
}

void HttpConnection::endSending() {
    while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(10'000)) {
    }
    ::shutdown(static_cast<int>(socket_.socketDescriptor()), SHUT_WR);
}

qint64 HttpConnection::sendUntilAnswered(const QByteArray& start, const QByteArray& piece,
                                         qint64 limit) {
    send(start);
    qint64 sent = start.size();
    while (sent < limit && !waitForData(20) && isConnected()) {
        send(piece);
        sent += piece.size();
    }
    return sent;
}

void HttpConnection::flood(const QByteArray& piece, qint64 limit, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (qint64 written = 0; written < limit && isConnected() && !deadline.hasExpired();) {
        if (socket_.bytesToWrite() > 256 * 1024) {
            socket_.waitForBytesWritten(100);
            continue;
        }
        socket_.write(piece);
        written += piece.size();
    }
}

bool HttpConnection::waitForData(int timeoutMs) {
    if (socket_.bytesAvailable() > 0)
        return true;
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return socket_.bytesAvailable() > 0;
}

std::optional<HttpConnection::Reply> HttpConnection::take(bool toHead) {
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer_.left(end).split('\n');
    Reply reply;
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    reply.status = statusLine.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            reply.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const qsizetype length = toHead ? 0 : reply.header("Content-Length").toLongLong();
    if (buffer_.size() < end + 4 + length)
        return std::nullopt;
    reply.body = buffer_.mid(end + 4, length);
    buffer_.remove(0, end + 4 + length);
    return reply;
}

std::optional<HttpConnection::Reply> HttpConnection::next(bool toHead, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (auto reply = take(toHead))
            return reply;
        if (deadline.hasExpired())
            return std::nullopt;
        if (!waitForData(static_cast<int>(deadline.remainingTime())) && !isConnected() &&
            socket_.bytesAvailable() == 0)
            return std::nullopt;
        buffer_ += socket_.readAll();
    }
}

std::optional<HttpConnection::Reply> HttpConnection::exchange(const QByteArray& bytes,
                                                              bool toHead) {
    send(bytes);
    return next(toHead);
}

bool HttpConnection::waitForBytes(qint64 count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (buffer_.size() < count && !deadline.hasExpired()) {
        waitForData(static_cast<int>(deadline.remainingTime()));
        buffer_ += socket_.readAll();
    }
    return buffer_.size() >= count;
}

bool HttpConnection::waitForClose(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (isConnected() && !deadline.hasExpired()) {
        waitForData(static_cast<int>(deadline.remainingTime()));
        buffer_ += socket_.readAll();
    }
    buffer_ += socket_.readAll();
    return !isConnected();
}

} // namespace tovel::test
