#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpSocket>
#include <QUrl>

#include <optional>

namespace tovel::test {

// One HTTP/1.1 connection that writes the bytes it is given, exactly, and reads replies:
// for the requests that a client library would tidy up first (dot segments, back slashes,
// broken bodies), for keep-alive and for many requests in flight. Waiting runs the event loop,
// so the server process's output keeps flowing meanwhile.
class HttpConnection {
public:
    struct Reply {
        int status = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };

    // A request with Host and, when there is a body, Content-Length and the form's type.
    static QByteArray request(const QByteArray& method, const QByteArray& target,
                              const QByteArray& body = {}, const QByteArray& extraHeaders = {});
    static QByteArray post(const QByteArray& target, const QByteArray& body) {
        return request("POST", target, body);
    }

    explicit HttpConnection(const QUrl& server);

    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes);
    // Tells the server that nothing more will come, as a client does that stops mid-request;
    // replies can still be read.
    void endSending();
    // Sends start, then piece after piece, each given a moment for a reply to begin, until one
    // does, the connection ends or limit bytes went: the bytes sent until then.
    qint64 sendUntilAnswered(const QByteArray& start, const QByteArray& piece, qint64 limit);
    // Writes piece after piece as fast as the server takes them, until limit bytes went, the
    // connection ended or the time ran out.
    void flood(const QByteArray& piece, qint64 limit, int timeoutMs = 5'000);
    // The next reply; a reply to HEAD has no body whatever its Content-Length says.
    std::optional<Reply> next(bool toHead = false, int timeoutMs = 10'000);
    // One request, one reply.
    std::optional<Reply> exchange(const QByteArray& bytes, bool toHead = false);
    // True once at least this many bytes of replies have arrived and wait to be read.
    bool waitForBytes(qint64 count, int timeoutMs = 10'000);
    // True once the server has closed the connection and every byte before that was read.
    bool waitForClose(int timeoutMs = 10'000);

private:
    std::optional<Reply> take(bool toHead);
    bool waitForData(int timeoutMs);

    QTcpSocket socket_;
    QByteArray buffer_;
};

} // namespace tovel::test
