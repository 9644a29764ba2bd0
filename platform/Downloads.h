#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace tovel {

// Asks the student where a download goes. An empty path means the student cancelled.
class SaveLocationChooser {
public:
    virtual ~SaveLocationChooser() = default;
    virtual void choose(const QString& suggestedName, std::function<void(const QString&)> done) = 0;
};

// The system's save dialog.
class FileDialogChooser final : public SaveLocationChooser {
public:
    void choose(const QString& suggestedName, std::function<void(const QString&)> done) override;
};

// One download from the moment it is asked for until its file is saved or given up.
class Download : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Saved, Cancelled, Failed };

signals:
    // Bytes received so far and the size of the whole file, 0 when the server does not say.
    void progress(qint64 loaded, qint64 total);
    void finished(tovel::Download::Outcome outcome);

private:
    friend class Downloads;
    explicit Download(QObject* parent)
        : QObject(parent) {}

    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QSaveFile> file_;
    qint64 expected_ = -1;
    qint64 written_ = 0;
    qint64 queuedForDisk_ = 0;
};

// Saves files where the student chooses. The body goes to disk as it arrives, through a
// temporary file that replaces the chosen one only once the whole file has come with a
// success status: a failed, cut or cancelled download leaves nothing behind, and a file that
// was already at that place stays as it was.
class Downloads : public QObject {
    Q_OBJECT
public:
    static constexpr int idleTimeoutMs = 60'000;
    // What Qt may hold for us before we write it out; keeps memory flat for any file size.
    static constexpr qint64 readBufferBytes = 1024 * 1024;
    // How much is written before the disk is asked to start on it.
    static constexpr qint64 writeBackBytes = 2 * 1024 * 1024;

    Downloads(QNetworkAccessManager& network, SaveLocationChooser& chooser,
              QObject* parent = nullptr);

    // Nothing is reported before the caller has had the chance to connect to the download:
    // the save prompt comes from the event loop.
    Download* start(const QNetworkRequest& request);

    // How long a download may receive nothing before it counts as failed.
    void setIdleTimeout(int milliseconds) { idleTimeoutMs_ = milliseconds; }

    // The name a save dialog proposes for an address: the last segment of its path.
    static QString suggestedName(const QUrl& url);

private:
    void fetch(Download* download, const QNetworkRequest& request, const QString& path);
    void writeAvailable(Download* download);
    void startWriteBack(Download* download);
    void complete(Download* download);
    void end(Download* download, Download::Outcome outcome);

    QNetworkAccessManager& network_;
    SaveLocationChooser& chooser_;
    int idleTimeoutMs_ = idleTimeoutMs;
};

} // namespace tovel
