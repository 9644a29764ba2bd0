#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace tovel::test {

// A real tovelapp-server on a free loopback port, with a content folder and a database of its
// own, for the tests that talk to it over HTTP.
class ServerProcess {
public:
    ServerProcess();
    ~ServerProcess();

    // The content folder that the server serves; fill it before or after start().
    QString root() const { return dir_.filePath(QStringLiteral("root")); }
    QString database() const { return dir_.filePath(QStringLiteral("members.db")); }
    // Writes a file under the root, making its folders.
    void writeFile(const QString& relativePath, const QByteArray& contents) const;
    // Fills the root with the sample content that the run command serves.
    bool writeSampleContent() const;

    // Starts the server and waits for the address it listens on; false when it did not start.
    bool start(const QStringList& extraArguments = {});
    // SIGTERM and wait, or SIGKILL when hard.
    void stop(bool hard = false);
    // Starts the server again after a stop, on the same address and database.
    bool restart();
    bool isRunning() const { return process_.state() == QProcess::Running; }
    qint64 processId() const { return process_.processId(); }

    // "http://127.0.0.1:PORT/"
    QUrl baseUrl() const { return base_; }
    QUrl url(const QString& relativePath) const;
    QByteArray standardError();

    // Where the programs of the build are; tests find tovelapp-server there.
    static QString serverProgram();
    static QString sampleContentProgram();

private:
    bool start(const QStringList& extraArguments, const QString& listen);

    QTemporaryDir dir_;
    QProcess process_;
    QUrl base_;
    QByteArray errors_;
};

} // namespace tovel::test
