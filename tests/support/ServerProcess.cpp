#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef TOVELAPP_SERVER_PROGRAM
#error "the build names the server program"
#endif

namespace tovel::test {

ServerProcess::ServerProcess() {
    QDir().mkpath(root());
    // Keeps error messages out of the output in which start() looks for the address.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
}

ServerProcess::~ServerProcess() {
    stop();
}

QString ServerProcess::serverProgram() {
    return QStringLiteral(TOVELAPP_SERVER_PROGRAM);
}

QString ServerProcess::sampleContentProgram() {
    return QStringLiteral(TOVELAPP_SAMPLE_CONTENT_PROGRAM);
}

void ServerProcess::writeFile(const QString& relativePath, const QByteArray& contents) const {
    const QString path = QDir(root()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
}

bool ServerProcess::writeSampleContent() const {
    // The sample content names addresses under the server's own base; the port is only known
    // once it runs, so this is called after start().
    QProcess make;
    make.start(sampleContentProgram(), {base_.toString(), root()});
    return make.waitForFinished(60'000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

// Needs an earlier start that succeeded, for the port. Extra arguments given to that start are not
// passed again.
bool ServerProcess::restart() {
    stop();
    return start({}, QStringLiteral("127.0.0.1:%1").arg(base_.port()));
}

bool ServerProcess::start(const QStringList& extraArguments) {
    // Port 0 asks the system for a free one.
    return start(extraArguments, QStringLiteral("127.0.0.1:0"));
}

bool ServerProcess::start(const QStringList& extraArguments, const QString& listen) {
    QStringList arguments{QStringLiteral("--root"),   root(), QStringLiteral("--db"), database(),
                          QStringLiteral("--listen"), listen};
    arguments << extraArguments;
    process_.start(serverProgram(), arguments);
    if (!process_.waitForStarted(10'000))
        return false;
    QDeadlineTimer deadline(15'000);
    QByteArray line;
    while (!line.contains('\n')) {
        if (deadline.hasExpired() ||
            !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
        line += process_.readAllStandardOutput();
    }
    // The first line is the address, such as "127.0.0.1:40417" or "http://127.0.0.1:40417/".
    QString address = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
    if (!address.startsWith(QStringLiteral("http")))
        address = QStringLiteral("http://") + address + u'/';
    base_ = QUrl(address);
    if (!base_.path().endsWith(u'/'))
        base_.setPath(base_.path() + u'/');
    return base_.isValid() && base_.port() > 0;
}

void ServerProcess::stop(bool hard) {
    if (process_.state() == QProcess::NotRunning)
        return;
    if (hard)
        process_.kill();
    else
        process_.terminate();
    // A server that ignores the polite request for ten seconds is killed.
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
        process_.waitForFinished(5'000);
    }
    errors_ += process_.readAllStandardError();
}

QUrl ServerProcess::url(const QString& relativePath) const {
    QUrl url = base_;
    // The path is taken as plain text, so a space or a percent sign in a file name is escaped here
    // and must not be escaped by the caller. It has no leading slash, since the base ends with
    // one.
    url.setPath(base_.path() + relativePath, QUrl::DecodedMode);
    return url;
}

QByteArray ServerProcess::standardError() {
    // Adds what is new to what was read before, so the text covers earlier runs as well.
    errors_ += process_.readAllStandardError();
    return errors_;
}

} // namespace tovel::test
