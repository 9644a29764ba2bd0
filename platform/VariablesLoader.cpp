#include "platform/VariablesLoader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstring>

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

// A form body that can be read once only. When a server closes the connection before it
// answers, Qt's HTTP layer rewinds the body and sends the request again, which for a form
// post that the server had already stored is a second request from one tap. This body cannot
// be rewound, so there the request fails (QNetworkReply::ContentReSendError), as any failed
// request does.
class OneTimeBody final : public QIODevice {
public:
    OneTimeBody(QByteArray bytes, QObject* parent)
        : QIODevice(parent)
        , bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return bytes_.size() - taken_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (taken_ == bytes_.size())
            return -1; // a sequential device's end
        const qint64 count = std::min(maxSize, bytes_.size() - taken_);
        std::memcpy(data, bytes_.constData() + taken_, static_cast<std::size_t>(count));
        taken_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 taken_ = 0;
};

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

void VariablesLoader::get(const QUrl& url) {
    watch(network_.get(request(url)));
}

void VariablesLoader::post(const QUrl& url, const UrlVariables& body) {
    QNetworkRequest form = request(url);
    form.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Handed over as it is read, not copied into a buffer of Qt's that could be sent again;
    // Qt then needs the length from the header.
    auto* bytes = new OneTimeBody(QByteArray::fromStdString(body.encode()), this);
    form.setHeader(QNetworkRequest::ContentLengthHeader, bytes->bytesAvailable());
    form.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* reply = network_.post(form, bytes);
    bytes->setParent(reply); // read until the reply ends, and gone with it
    watch(reply);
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
    // As a child of the loader, a reply still under way is destroyed with it.
    reply->setParent(this);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so finish() emits nothing but still
        // counts it as ended. Exactly maxReplyBytes is allowed.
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
