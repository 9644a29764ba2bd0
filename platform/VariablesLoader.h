#pragma once

#include "common/UrlVariables.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace tovel {

// Fetches URL-encoded variables over HTTP, or from a file packaged with the app, and hands
// them to completed(). It completes only for a reply with a success status whose whole body
// decodes; anything else (no connection, an error status, a body not in the URL-encoded form,
// a server that stays silent for 30 seconds) completes nothing and is otherwise silent. A
// UTF-8 byte order mark at the start of a body is not read.
class VariablesLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int idleTimeoutMs = 30'000;
    // A reply this large is no list file, form reply or table of ours; it is refused rather
    // than held in memory.
    static constexpr qint64 maxReplyBytes = 32 * 1024 * 1024;

    explicit VariablesLoader(QNetworkAccessManager& network, QObject* parent = nullptr);

    void get(const QUrl& url);
    // Posts the variables as an HTML form would (application/x-www-form-urlencoded). A post
    // goes out once: a server that closes the connection before answering makes it a failed
    // request, never one sent again.
    void post(const QUrl& url, const UrlVariables& body);
    // Reads a file packaged with the app, by its path relative to the packaged data.
    void loadPackaged(const QString& relativePath);

    // A loader made for one request deletes itself once that request has ended either way.
    void setDeleteWhenDone(bool deleteWhenDone) { deleteWhenDone_ = deleteWhenDone; }
    // How long a request may receive nothing before it counts as failed; by default the
    // network's own setting (Platform gives its network idleTimeoutMs).
    void setIdleTimeout(int milliseconds) { idleTimeoutMs_ = milliseconds; }
    int pending() const { return pending_; }

signals:
    void completed(const tovel::UrlVariables& variables);

private:
    QNetworkRequest request(const QUrl& url) const;
    void watch(QNetworkReply* reply);
    void finish(QNetworkReply* reply);
    void ended();

    QNetworkAccessManager& network_;
    bool deleteWhenDone_ = false;
    int idleTimeoutMs_ = 0;
    int pending_ = 0;
};

} // namespace tovel
