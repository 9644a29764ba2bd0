#include "platform/Downloads.h"

#include "platform/AppSettings.h"

#include <QFileDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>

namespace tovel {

namespace {

bool isSuccess(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

} // namespace

void FileDialogChooser::choose(const QString& suggestedName,
                               std::function<void(const QString&)> done) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    auto* dialog = new QFileDialog(nullptr, QObject::tr("Save file"), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggestedName);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList files = dialog->selectedFiles();
        done(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
}

Downloads::Downloads(QNetworkAccessManager& network, SaveLocationChooser& chooser, QObject* parent)
    : QObject(parent)
    , network_(network)
    , chooser_(chooser) {}

QString Downloads::suggestedName(const QUrl& url) {
    return url.fileName(QUrl::FullyDecoded);
}

Download* Downloads::start(const QNetworkRequest& request) {
    auto* download = new Download(this);
    QPointer<Download> guard(download);
    QTimer::singleShot(0, this, [this, guard, request] {
        if (!guard)
            return;
        // Addresses come from list files on a server; one that is no web address (a local
        // file, data in the address) is not ours to fetch, so the student is not even asked.
        if (!AppSettings::isWebAddress(request.url())) {
            end(guard, Download::Outcome::Failed);
            return;
        }
        chooser_.choose(suggestedName(request.url()), [this, guard, request](const QString& path) {
            if (!guard)
                return;
            if (path.isEmpty())
                end(guard, Download::Outcome::Cancelled);
            else
                fetch(guard, request, path);
        });
    });
    return download;
}

void Downloads::fetch(Download* download, const QNetworkRequest& request, const QString& path) {
    download->file_ = std::make_unique<QSaveFile>(path);
    if (!download->file_->open(QIODevice::WriteOnly)) {
        end(download, Download::Outcome::Failed);
        return;
    }
    QNetworkRequest req(request);
    req.setTransferTimeout(idleTimeoutMs_);
    QNetworkReply* reply = network_.get(req);
    reply->setParent(download);
    reply->setReadBufferSize(readBufferBytes);
    download->reply_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, download, [download, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A compressed reply's length is that of the compressed bytes, while Qt hands us the
        // file itself: only an uncompressed length says how many bytes the file has.
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        const bool plain = encoding.isEmpty() || encoding == "identity";
        download->expected_ = length.isValid() && plain ? length.toLongLong() : -1;
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, download] { writeAvailable(download); });
    connect(reply, &QNetworkReply::downloadProgress, download,
            [download, reply](qint64 received, qint64 total) {
                // Only the file counts: the bytes of an error page are no progress of it. Qt
                // reports the bytes received as the total once a reply of unknown size has
                // ended; the size was still unknown while it came.
                if (isSuccess(reply))
                    emit download->progress(received,
                                            download->expected_ < 0 || total < 0 ? 0 : total);
            });
    connect(reply, &QNetworkReply::finished, this, [this, download] { complete(download); });
}

void Downloads::writeAvailable(Download* download) {
    QNetworkReply* reply = download->reply_;
    if (!reply || !download->file_)
        return;
    if (!isSuccess(reply)) {
        // An error page is not the file: drop it unread, the reply will end with an error.
        reply->readAll();
        return;
    }
    while (reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(readBufferBytes);
        if (download->file_->write(chunk) != chunk.size()) {
            reply->abort();
            return;
        }
        download->written_ += chunk.size();
    }
    startWriteBack(download);
}

void Downloads::startWriteBack(Download* download) {
#if defined(SYNC_FILE_RANGE_WRITE)
    // The save is made durable before it replaces the chosen file, and waiting for a whole
    // large file at that moment would double the time of the download. So the disk is set to
    // work on what has arrived while the rest is still coming; this does not wait.
    if (download->written_ - download->queuedForDisk_ < writeBackBytes)
        return;
    if (!download->file_->flush())
        return;
    ::sync_file_range(download->file_->handle(), download->queuedForDisk_,
                      download->written_ - download->queuedForDisk_, SYNC_FILE_RANGE_WRITE);
    download->queuedForDisk_ = download->written_;
#else
    Q_UNUSED(download);
#endif
}

void Downloads::complete(Download* download) {
    QNetworkReply* reply = download->reply_;
    writeAvailable(download);
    const bool whole = download->expected_ < 0 || download->written_ == download->expected_;
    const bool ok = reply->error() == QNetworkReply::NoError && isSuccess(reply) && whole &&
                    download->file_->error() == QFileDevice::NoError;
    if (ok && download->file_->commit()) {
        end(download, Download::Outcome::Saved);
        return;
    }
    // Dropping an uncommitted save file removes its temporary file; the chosen place is
    // left as it was.
    download->file_->cancelWriting();
    end(download, Download::Outcome::Failed);
}

void Downloads::end(Download* download, Download::Outcome outcome) {
    // The file goes first, so it is closed by the time listeners hear the outcome. Deletion waits
    // for the event loop, since this can run inside a signal of the reply, which the download
    // owns.
    download->file_.reset();
    emit download->finished(outcome);
    download->deleteLater();
}

} // namespace tovel
