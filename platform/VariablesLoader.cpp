#include "platform/VariablesLoader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace tovel {

namespace {

// Editors that save UTF-8 often begin the file with a byte order mark, and the makers write
// their list files by hand. The mark is no part of the first name; one mark is taken away.
std::optional<UrlVariables> decodeBody(std::string_view body) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (body.starts_with(byteOrderMark))
        body.remove_prefix(byteOrderMark.size());
    return UrlVariables::decode(body);
}

} // namespace

VariablesLoader::VariablesLoader(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , network_(network) {}

QNetworkRequest VariablesLoader::request(const QUrl& url) const {
    QNetworkRequest request(url);
    if (idleTimeoutMs_ > 0)
        request.setTransferTimeout(idleTimeoutMs_);
    return request;
}

void VariablesLoader::get(const QUrl& url) { watch(network_.get(request(url))); }

void VariablesLoader::post(const QUrl& url, const UrlVariables& body) {
    QNetworkRequest form = request(url);
    form.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("application/x-www-form-urlencoded"));
    watch(network_.post(form, QByteArray::fromStdString(body.encode())));
}

void VariablesLoader::loadPackaged(const QString& relativePath) {
    ++pending_;
    // Completes from the event loop, as a network reply would, so that callers see the same
    // order of events whichever kind of source they read.
    QTimer::singleShot(0, this, [this, relativePath] {
        QFile file(QStringLiteral(":/data/") + relativePath);
        std::optional<UrlVariables> variables;
        if (file.open(QIODevice::ReadOnly) && file.size() <= maxReplyBytes)
            variables = decodeBody(file.readAll().toStdString());
        if (variables)
            emit completed(*variables);
        ended();
    });
}

void VariablesLoader::watch(QNetworkReply* reply) {
    ++pending_;
    reply->setParent(this);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxReplyBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void VariablesLoader::finish(QNetworkReply* reply) {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        const QByteArray body = reply->readAll();
        if (const auto variables = decodeBody(
                std::string_view(body.constData(), static_cast<std::size_t>(body.size()))))
            emit completed(*variables);
    }
    ended();
}

void VariablesLoader::ended() {
    --pending_;
    if (deleteWhenDone_ && pending_ == 0)
        deleteLater();
}

} // namespace tovel
