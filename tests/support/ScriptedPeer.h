#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace tovel::test {

// A small HTTP peer on 127.0.0.1 that answers from a script, for the faults the real server
// never makes: a reply held back, a connection dropped in the middle, a body that is garbage.
class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target; // as sent, percent escapes included
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };

    struct Reply {
        QByteArray bytes;  // sent as they are
        bool hold = false; // keep the request waiting until release()
        bool close = true; // close the connection once the bytes are out
    };

    using Responder = std::function<Reply(const Request&)>;

    // A complete response with a status, the body and a Content-Length.
    static Reply respond(int status, const QByteArray& body,
                         const QByteArray& contentType = "text/plain; charset=utf-8");
    static Reply ok(const QByteArray& body) { return respond(200, body); }
    // Headers that promise the whole body, then only part of it, then the connection closes.
    static Reply cutShort(const QByteArray& body, qsizetype sent);
    static Reply held() { return Reply{{}, true, true}; }

    explicit ScriptedPeer(Responder responder = {}, QObject* parent = nullptr);

    void setResponder(Responder responder) { responder_ = std::move(responder); }
    QUrl url() const;

    QList<Request> requests;
    // Requests waiting on a held reply, in arrival order.
    int heldCount() const { return static_cast<int>(held_.size()); }
    // Answers the oldest held request.
    void release(const Reply& reply);

signals:
    void requestReceived();

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
    };
    void readFrom(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    Responder responder_;
    QList<Connection> connections_;
    QList<QPointer<QTcpSocket>> held_;
};

} // namespace tovel::test

// Replies go into tables of test cases.
Q_DECLARE_METATYPE(tovel::test::ScriptedPeer::Reply)
