#include "HttpConnection.h"
#include "ServerProcess.h"

#include "common/UrlVariables.h"
#include "core/CourseListFile.h"
#include "core/CourseTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>

using tovel::UrlVariables;
using tovel::test::HttpConnection;
using tovel::test::ServerProcess;

namespace {

// neverReadsOutsideTheRoot() searches reply bodies for this text, so a body that carries the file
// is noticed whatever the status says.
const QByteArray secret = "the contents of a file outside the root";
// 37 bytes, 18 in the first line and 19 in the second; this is the Content-Length that
// headGivesTheHeadersAlone() expects.
const QByteArray arabicList = "TBNumberOfLinks=0\n&SMNumberOfLinks=0\n";
// What would end a string or a statement, or match anything, if a value ever reached the SQL.
const QString sqlMeta = QStringLiteral("O'Brien\"; DROP TABLE members; -- \\ %_* /*");

// A connection of another program to the server's database, while the server runs.
class OtherConnection {
public:
    OtherConnection(const QString& path, int flags) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
        sqlite3_busy_timeout(db_, 10'000);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// The server's database as another program would read it.
class StoredRows {
public:
    explicit StoredRows(const QString& path)
        : db_(path, SQLITE_OPEN_READONLY) {}

    // Every row of a query, its columns as text.
    QList<QStringList> query(const char* sql, const QByteArray& parameter = {}) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db_.get()));
        if (!parameter.isNull())
            sqlite3_bind_text(statement, 1, parameter.constData(), int(parameter.size()),
                              SQLITE_TRANSIENT);
        QList<QStringList> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                    sqlite3_column_bytes(statement, i));
            rows << row;
        }
        sqlite3_finalize(statement);
        return rows;
    }
    int members() const { return query("SELECT count(*) FROM members").value(0).value(0).toInt(); }
    int requests() const {
        return query("SELECT count(*) FROM study_group_requests").value(0).value(0).toInt();
    }
    QStringList member(const QByteArray& uid) const {
        return query("SELECT uid, fname, mnum FROM members WHERE uid = ?1", uid).value(0);
    }

private:
    OtherConnection db_;
};

// Another program that writes to the server's database.
class WritingProgram {
public:
    explicit WritingProgram(const QString& path)
        : db_(path, SQLITE_OPEN_READWRITE) {}

    void execute(const char* sql) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db_.get()));
    }

private:
    OtherConnection db_;
};

// A tovelapp-server whose standard error is a pipe that the test reads only when it says so,
// as a terminal that was stopped or a log collector that hangs would leave it.
class ServerWithUnreadLog {
public:
    ServerWithUnreadLog(const QString& root, const QString& database) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(errors_, O_CLOEXEC) != 0)
            qFatal("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errors_[1], STDERR_FILENO);
        const QByteArray program = QFile::encodeName(ServerProcess::serverProgram());
        const QByteArray rootArgument = QFile::encodeName(root);
        const QByteArray databaseArgument = QFile::encodeName(database);
        const char* argv[] = {program.constData(),
                              "--root",
                              rootArgument.constData(),
                              "--db",
                              databaseArgument.constData(),
                              "--listen",
                              "127.0.0.1:0",
                              nullptr};
        if (posix_spawn(&pid_, program.constData(), &actions, nullptr,
                        const_cast<char* const*>(argv), environ) != 0)
            qFatal("cannot start %s", program.constData());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(errors_[1]);
        QByteArray line;
        char c = 0;
        while (!line.endsWith('\n') && ::read(out[0], &c, 1) == 1)
            line += c;
        ::close(out[0]);
        base_ = QUrl(QStringLiteral("http://%1/").arg(QString::fromLatin1(line.trimmed())));
        ::fcntl(errors_[0], F_SETFL, O_NONBLOCK);
    }
    ~ServerWithUnreadLog() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(errors_[0]);
    }
    ServerWithUnreadLog(const ServerWithUnreadLog&) = delete;
    ServerWithUnreadLog& operator=(const ServerWithUnreadLog&) = delete;

    QUrl baseUrl() const { return base_; }
    // What the server wrote to standard error since the last call, read now.
    QByteArray read() {
        QByteArray all;
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(errors_[0], buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return all;
    }
    // SIGTERM: true once the process has ended, within the time given.
    bool stop(int timeoutMs) {
        ::kill(pid_, SIGTERM);
        const QDeadlineTimer deadline(timeoutMs);
        while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        pid_ = -1;
        return true;
    }

private:
    pid_t pid_ = -1;
    int errors_[2] = {-1, -1};
    QUrl base_;
};

// Decodes the body as form variables. A body that does not decode gives a marker text that differs
// from the values the tests expect, so the failed comparison shows what went wrong instead of
// reading an empty optional.
QByteArray formValue(const HttpConnection::Reply& reply, const char* name) {
    const auto variables = UrlVariables::decode(reply.body.toStdString());
    return variables ? QByteArray::fromStdString(variables->value(name))
                     : QByteArray("<not variables>");
}

// The arguments go into the body unchanged, so they must be form-encoded already: "Someone+else"
// is the name "Someone else".
QByteArray signUp(const QByteArray& uid, const QByteArray& fname = "Sara",
                  const QByteArray& mnum = "0790000000") {
    return HttpConnection::post("/TovelApp/Bin/Script.php",
                                "fname=" + fname + "&uid=" + uid + "&mnum=" + mnum);
}

QByteArray check(const QByteArray& uid) {
    return HttpConnection::post("/TovelApp/Bin/check.php", "uid=" + uid);
}

// A PDF whose cross-reference table points at each of its objects, as a viewer needs.
bool pdfOffsetsHold(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-1.4\n") || !pdf.endsWith("%%EOF\n"))
        return false;
    // "startxref\n" is 10 bytes long, so the number begins at start + 10. When the word is
    // missing, start is -1 and the number read means nothing, but the test for start < 0 refuses
    // the file before anything relies on it.
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.mid(start + 10).split('\n').value(0).toLongLong();
    if (start < 0 || !pdf.mid(xref).startsWith("xref\n0 "))
        return false;
    // lines[0] is "xref", lines[1] holds the first object number and the count, and lines[2] is
    // the entry for object 0. With "0 5" the count is 5 and the entries for objects 1 to 4 are
    // lines[3] to lines[6], which is why the index is 2 + object.
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    for (int object = 1; object < count; ++object) {
        // An entry starts with a ten-digit byte offset from the start of the PDF. "0000000009" for
        // object 1 means that "1 0 obj" must begin at byte 9, straight after the 9 bytes of
        // "%PDF-1.4\n".
        const qsizetype offset = lines.value(2 + object).left(10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray::number(object) + " 0 obj\n"))
            return false;
    }
    // The count includes object 0, so this asks for at least three real objects. It also refuses a
    // table that could not be read, where the count is 0 and the loop checked nothing.
    return count > 3;
}

// What the process has in memory, from the kernel's own count.
qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How long a new client waits for a GET of the index to be answered; -1 when it is not.
qint64 newClientWaits(const QUrl& server) {
    QElapsedTimer waited;
    waited.start();
    HttpConnection client(server);
    const auto reply = client.exchange(HttpConnection::request("GET", "/"));
    return reply && reply->status == 200 ? waited.elapsed() : -1;
}

} // namespace

class ServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void servesFilesByTheirExactNames_data();
    void servesFilesByTheirExactNames();
    void headGivesTheHeadersAlone();
    void streamsALargeFileWhole();
    void changedFilesAreServedAtOnce();
    void answersBadRequests_data();
    void answersBadRequests();
    void neverReadsOutsideTheRoot_data();
    void neverReadsOutsideTheRoot();
    void brokenFramingIsRefused_data();
    void brokenFramingIsRefused();
    void continueIsForHttp11Only_data();
    void continueIsForHttp11Only();
    void endlessPartsOfARequestAreCutShort_data();
    void endlessPartsOfARequestAreCutShort();

    void checkFindsOnlyStoredIds_data();
    void checkFindsOnlyStoredIds();
    void signUpStoresTheMemberAsSent_data();
    void signUpStoresTheMemberAsSent();
    void signUpKeepsTheFirstRegistration();
    void studyGroupRequests_data();
    void studyGroupRequests();
    void longestFormsFitTheBodyLimit_data();
    void longestFormsFitTheBodyLimit();

    void postsToADatabaseRemovedOrReplacedAreRefused_data();
    void postsToADatabaseRemovedOrReplacedAreRefused();
    void databaseMustLieOutsideTheRoot_data();
    void databaseMustLieOutsideTheRoot();
    void acknowledgedRowsSurviveRestartAndKill();
    void concurrentRegistrationsAreAllStored();
    void writeLockHeldElsewhereDelaysOnlyPosts();
    void postsWaitingTogetherAreEachAnsweredForThemselves();
    void idleClientsCannotHoldTheServer();
    void aThousandSilentSocketsKeepNobodyOut();
    void aRequestInProgressKeepsItsConnection();
    void slowReadersAreCutOff_data();
    void slowReadersAreCutOff();
    void accessLogHasOneLinePerRequestAndNoPostedValue();
    void unreadStandardErrorNeverStopsServing();
    void sampleContentServesEveryCourse();

private:
    // The connection is a temporary that lives until the end of the return statement, so each call
    // uses a connection of its own and the reply outlives it. Tests that depend on keep-alive hold
    // a named HttpConnection instead.
    std::optional<HttpConnection::Reply> get(const QByteArray& target) {
        return HttpConnection(server_->baseUrl()).exchange(HttpConnection::request("GET", target));
    }
    std::optional<HttpConnection::Reply> exchange(const QByteArray& bytes) {
        return HttpConnection(server_->baseUrl()).exchange(bytes);
    }

    // Null until initTestCase() has run; the tests and their _data slots use it and outside_ after
    // that.
    std::unique_ptr<ServerProcess> server_;
    QString outside_;
};

void ServerTest::initTestCase() {
    // Some tests hold a thousand connections at once.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    server_ = std::make_unique<ServerProcess>();
    // A file beside the root, which every escape below tries to reach.
    outside_ = QDir::cleanPath(server_->root() + QStringLiteral("/../secret.txt"));
    QFile file(outside_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(secret);
    file.close();

    server_->writeFile(QStringLiteral("TovelApp/Arabic 100.txt"), arabicList);
    server_->writeFile(QStringLiteral("TovelApp/Heat Transfer I.txt"), "TBNumberOfLinks=1\n");
    server_->writeFile(QStringLiteral("files/notes.pdf"), "%PDF-1.4\nsample\n%%EOF\n");
    server_->writeFile(QStringLiteral("files/C++ notes.txt"), "plus signs stay plus signs");
    server_->writeFile(QStringLiteral("index.html"), "<!DOCTYPE html><title>TovelApp</title>");
    const QDir root(server_->root());
    QVERIFY(QFile::link(QStringLiteral("TovelApp/Arabic 100.txt"),
                        root.filePath(QStringLiteral("inside-link.txt"))));
    QVERIFY(QFile::link(outside_, root.filePath(QStringLiteral("leak.txt"))));
    QVERIFY(QFile::link(QStringLiteral("../secret.txt"),
                        root.filePath(QStringLiteral("relative-leak.txt"))));
    QVERIFY(QFile::link(QStringLiteral(".."), root.filePath(QStringLiteral("up"))));
    QCOMPARE(::mkfifo(root.filePath(QStringLiteral("pipe")).toLocal8Bit().constData(), 0600), 0);
    QVERIFY(server_->start());
}

void ServerTest::servesFilesByTheirExactNames_data() {
    // target goes on the request line as it stands, already escaped; file is the plain path under
    // the root whose bytes must come back.
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contentType");
    const QByteArray list = "text/plain; charset=utf-8";
    QTest::newRow("list file with a space")
        << QByteArray("/TovelApp/Arabic%20100.txt") << "TovelApp/Arabic 100.txt" << list;
    QTest::newRow("list file with spaces and capitals")
        << QByteArray("/TovelApp/Heat%20Transfer%20I.txt") << "TovelApp/Heat Transfer I.txt"
        << list;
    QTest::newRow("query is dropped")
        << QByteArray("/TovelApp/Arabic%20100.txt?v=2") << "TovelApp/Arabic 100.txt" << list;
    // A + stands for a space in form data, not in a path. Decoded by the form's rules, this target
    // would ask for a name with three spaces after the C, which does not exist.
    QTest::newRow("plus is a plus in a path")
        << QByteArray("/files/C++%20notes.txt") << "files/C++ notes.txt" << list;
    QTest::newRow("pdf") << QByteArray("/files/notes.pdf") << "files/notes.pdf"
                         << QByteArray("application/pdf");
    QTest::newRow("root is the index page")
        << QByteArray("/") << "index.html" << QByteArray("text/html; charset=utf-8");
    // A link is followed when it ends within the root, so the expected file is the one behind the
    // link.
    QTest::newRow("link that stays inside the root")
        << QByteArray("/inside-link.txt") << "TovelApp/Arabic 100.txt" << list;
}

void ServerTest::servesFilesByTheirExactNames() {
    QFETCH(QByteArray, target);
    QFETCH(QString, file);
    QFETCH(QByteArray, contentType);
    // The expected body is read from disk through the plain name in file, independently of how
    // target is escaped. For the link row this opens the link's destination directly.
    QFile source(QDir(server_->root()).filePath(file));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray contents = source.readAll();

    const auto reply = get(target);
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    QCOMPARE(reply->header("Content-Type"), contentType);
    QCOMPARE(reply->header("Content-Length").toLongLong(), contents.size());
    QCOMPARE(reply->body, contents);
}

void ServerTest::headGivesTheHeadersAlone() {
    // On one kept-alive connection: a body after HEAD would be read as the next reply.
    HttpConnection connection(server_->baseUrl());
    // The last argument tells next() to expect no body although Content-Length says 37; without it
    // the call would wait for bytes that do not come. If the server did send them, the next status
    // line would be looked for in "TBNumberOfLinks=0", which gives status 0 instead of 404.
    const auto head =
        connection.exchange(HttpConnection::request("HEAD", "/TovelApp/Arabic%20100.txt"), true);
    QVERIFY(head);
    QCOMPARE(head->status, 200);
    QCOMPARE(head->header("Content-Length"), QByteArray::number(arabicList.size()));
    QCOMPARE(head->header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    // A missing file must not end the connection either: two more requests follow on it.
    const auto missing = connection.exchange(HttpConnection::request("HEAD", "/nothing.txt"), true);
    QVERIFY(missing);
    QCOMPARE(missing->status, 404);
    const auto index = connection.exchange(HttpConnection::request("HEAD", "/"), true);
    QVERIFY(index);
    QCOMPARE(index->status, 200);
    QCOMPARE(index->header("Content-Type"), QByteArray("text/html; charset=utf-8"));

    // The same address with GET must now give exactly the 37 bytes announced to HEAD, with nothing
    // from the earlier replies in front of them.
    const auto body =
        connection.exchange(HttpConnection::request("GET", "/TovelApp/Arabic%20100.txt"));
    QVERIFY(body);
    QCOMPARE(body->status, 200);
    QCOMPARE(body->body, arabicList);
}

void ServerTest::streamsALargeFileWhole() {
    // Larger than any socket buffer, so that sending must wait for the client and go on.
    QByteArray contents(24 * 1024 * 1024, Qt::Uninitialized);
    // With i * 7 alone, neighbouring blocks of 4096 bytes would be equal, since 4096 * 7 is a
    // multiple of 256; i / 4099 moves the pattern on by one every 4099 bytes. A block that is
    // lost, repeated or out of place therefore changes the contents. Byte 4099, for example, is
    // (28693 + 1) & 0xFF = 22, not 21.
    for (qsizetype i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>((i * 7 + i / 4099) & 0xFF);
    server_->writeFile(QStringLiteral("files/large.bin"), contents);

    HttpConnection connection(server_->baseUrl());
    // The default limit of next() applies to the reply as a whole, so the 24 MiB must arrive
    // within 10 seconds.
    const auto reply = connection.exchange(HttpConnection::request("GET", "/files/large.bin"));
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    QCOMPARE(reply->header("Content-Type"), QByteArray("application/octet-stream"));
    // The sizes are compared first, so a reply cut short is reported by its length. The digests
    // then cover the value and order of the bytes without printing the contents on a mismatch.
    QCOMPARE(reply->body.size(), contents.size());
    QCOMPARE(QCryptographicHash::hash(reply->body, QCryptographicHash::Sha256),
             QCryptographicHash::hash(contents, QCryptographicHash::Sha256));
    // And the connection is still good for the next request.
    const auto after = connection.exchange(HttpConnection::request("GET", "/files/notes.pdf"));
    QVERIFY(after);
    QCOMPARE(after->status, 200);
}

void ServerTest::changedFilesAreServedAtOnce() {
    // One connection, so that every request meets the same thread and what it keeps open.
    HttpConnection connection(server_->baseUrl());
    const QString path = QDir(server_->root()).filePath(QStringLiteral("files/changing.txt"));
    // Status and body come back as one value, such as "200 first", so one comparison checks both;
    // "none" stands for no reply.
    const auto body = [&] {
        const auto reply =
            connection.exchange(HttpConnection::request("GET", "/files/changing.txt"));
        return reply ? QByteArray::number(reply->status) + ' ' + reply->body : QByteArray("none");
    };
    server_->writeFile(QStringLiteral("files/changing.txt"), "first");
    // Asked for twice, so that the second request meets whatever the first left open before the
    // file changes.
    QCOMPARE(body(), QByteArray("200 first"));
    QCOMPARE(body(), QByteArray("200 first"));

    server_->writeFile(QStringLiteral("files/changing.txt"), "rewritten in place");
    QCOMPARE(body(), QByteArray("200 rewritten in place"));

    // Replaced under its name with a file of the same size, as an editor or a copy does.
    QFile replacement(path + QStringLiteral(".new"));
    QVERIFY(replacement.open(QIODevice::WriteOnly));
    replacement.write("replaced, same size");
    replacement.close();
    // rename() puts a different file under the old name in one step. A descriptor kept from the
    // earlier requests would still read the old file, so the server has to notice that the name
    // now leads elsewhere.
    QCOMPARE(
        ::rename(replacement.fileName().toLocal8Bit().constData(), path.toLocal8Bit().constData()),
        0);
    QCOMPARE(body(), QByteArray("200 replaced, same size"));

    QVERIFY(QFile::remove(path));
    // The status alone is compared, since the rest of the value is the reply's body. Removing a
    // name does not invalidate a descriptor that is already open, so serving from a kept one would
    // still give 200 here.
    QCOMPARE(body().left(3), QByteArray("404"));
}

void ServerTest::answersBadRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QByteArray>("allow");
    QTest::addColumn<bool>("closes");
    const auto get = [](const QByteArray& target) {
        return HttpConnection::request("GET", target);
    };
    const QByteArray notFound = "not found";
    const QByteArray notAllowed = "method not allowed";

    QTest::newRow("unknown path") << get("/nothing.txt") << 404 << notFound << QByteArray()
                                  << false;
    QTest::newRow("names keep their capitals")
        << get("/tovelapp/arabic%20100.txt") << 404 << notFound << QByteArray() << false;
    QTest::newRow("folder") << get("/TovelApp/") << 404 << notFound << QByteArray() << false;
    QTest::newRow("folder without slash")
        << get("/TovelApp") << 404 << notFound << QByteArray() << false;
    QTest::newRow("named pipe") << get("/pipe") << 404 << notFound << QByteArray() << false;
    QTest::newRow("unknown post path") << HttpConnection::post("/TovelApp/Bin/other.php", "uid=1")
                                       << 404 << notFound << QByteArray() << false;
    QTest::newRow("post to a file") << HttpConnection::post("/TovelApp/Arabic%20100.txt", "uid=1")
                                    << 405 << notAllowed << QByteArray("GET, HEAD") << false;
    QTest::newRow("delete the root") << HttpConnection::request("DELETE", "/") << 405 << notAllowed
                                     << QByteArray("GET, HEAD") << false;
    QTest::newRow("get the check")
        << get("/TovelApp/Bin/check.php") << 405 << notAllowed << QByteArray("POST") << false;
    QTest::newRow("put a study-group request")
        << HttpConnection::request("PUT", "/post.php", "Name=a") << 405 << notAllowed
        << QByteArray("POST") << false;
    QTest::newRow("body past the longest form")
        << HttpConnection::post("/post.php", "spec=" + QByteArray(32 * 1024, 'a')) << 413
        << QByteArray("body too large") << QByteArray() << true;
    QTest::newRow("broken escape in the path")
        << get("/files/notes%2.pdf") << 400 << QByteArray("bad request target") << QByteArray()
        << false;
    QTest::newRow("not HTTP") << QByteArray("HELLO THERE\r\n\r\n") << 400
                              << QByteArray("malformed request") << QByteArray() << true;
    QTest::newRow("header too large")
        << HttpConnection::request("GET", "/", {}, "Cookie: " + QByteArray(9000, 'c') + "\r\n")
        << 431 << QByteArray("header too large") << QByteArray() << true;
    QTest::newRow("many headers, too large together")
        << HttpConnection::request("GET", "/", {},
                                   QByteArray("X-Field: 0123456789\r\n").repeated(400))
        << 431 << QByteArray("header too large") << QByteArray() << true;
    QTest::newRow("request line too large")
        << get("/" + QByteArray(9000, 'a')) << 431 << QByteArray("header too large") << QByteArray()
        << true;
}

void ServerTest::answersBadRequests() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QFETCH(QByteArray, allow);
    QFETCH(bool, closes);
    HttpConnection connection(server_->baseUrl());
    const auto reply = connection.exchange(request);
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    QCOMPARE(formValue(*reply, "error"), error);
    // header() gives an empty value for a missing header, so the rows with an empty allow pass
    // when no Allow header is sent.
    QCOMPARE(reply->header("Allow"), allow);
    if (closes) {
        // Both are required: the reply announces the close, and the server then carries it out.
        QCOMPARE(reply->header("Connection"), QByteArray("close"));
        QVERIFY(connection.waitForClose());
    } else {
        // The answer costs the client nothing: the same connection serves the next request.
        const auto next = connection.exchange(HttpConnection::request("GET", "/files/notes.pdf"));
        QVERIFY(next);
        QCOMPARE(next->status, 200);
    }
}

void ServerTest::neverReadsOutsideTheRoot_data() {
    QTest::addColumn<QByteArray>("target");
    // 404 is also the answer for a name that does not exist, so a reply with it does not tell
    // whether there is something at the place the target points to.
    QTest::addColumn<int>("status");
    QTest::newRow("dot segments") << QByteArray("/../secret.txt") << 404;
    QTest::newRow("dot segments after a folder") << QByteArray("/TovelApp/../../secret.txt") << 404;
    QTest::newRow("encoded dots") << QByteArray("/%2e%2e/secret.txt") << 404;
    QTest::newRow("encoded dots, capitals") << QByteArray("/%2E%2E/secret.txt") << 404;
    QTest::newRow("half-encoded dots") << QByteArray("/.%2e/secret.txt") << 404;
    QTest::newRow("encoded dots after a folder")
        << QByteArray("/TovelApp/%2e%2e/%2e%2e/secret.txt") << 404;
    // index.html exists in the root, so resolving the dot would give 200. The expected 404 means
    // that the segment is refused, not resolved.
    QTest::newRow("single dot segment") << QByteArray("/./index.html") << 404;
    QTest::newRow("encoded slash") << QByteArray("/..%2fsecret.txt") << 404;
    QTest::newRow("encoded slashes, capitals")
        << QByteArray("/TovelApp%2F..%2F..%2Fsecret.txt") << 404;
    // mid(1) drops the leading slash, which %2F replaces. With outside_ as "/tmp/x/secret.txt" the
    // target becomes "/%2Ftmp/x/secret.txt", and what follows its first slash decodes to the
    // absolute path.
    QTest::newRow("absolute path behind an encoded slash")
        << QByteArray("/%2F" + QUrl::toPercentEncoding(outside_, "/").mid(1)) << 404;
    QTest::newRow("empty segment") << QByteArray("//secret.txt") << 404;
    QTest::newRow("back slash") << QByteArray("/..\\secret.txt") << 404;
    QTest::newRow("encoded back slash") << QByteArray("/..%5csecret.txt") << 404;
    QTest::newRow("encoded back slashes around dots") << QByteArray("/%5C..%5Csecret.txt") << 404;
    // A path handed on as a C string would end at the NUL and name a list file that exists, giving
    // 200.
    QTest::newRow("encoded NUL") << QByteArray("/TovelApp/Arabic%20100.txt%00.pdf") << 404;
    // The length is given because the array would otherwise be read only up to its NUL: 11
    // characters of path and the NUL make 12.
    QTest::newRow("raw NUL") << QByteArray("/secret.txt\0", 12) << 400;
    QTest::newRow("link to a file outside") << QByteArray("/leak.txt") << 404;
    QTest::newRow("relative link out") << QByteArray("/relative-leak.txt") << 404;
    // up links to the folder above the root, and secret.txt is an ordinary file there. Looking at
    // the last part of the path alone would therefore miss the link in the middle.
    QTest::newRow("link to the folder above") << QByteArray("/up/secret.txt") << 404;
    QTest::newRow("absolute form") << QByteArray("http://127.0.0.1/../secret.txt") << 400;
}

void ServerTest::neverReadsOutsideTheRoot() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    HttpConnection connection(server_->baseUrl());
    // Both methods go over one connection, GET first. The flag passed for HEAD keeps next() from
    // waiting for a body.
    for (const QByteArray method : {"GET", "HEAD"}) {
        const auto reply =
            connection.exchange(HttpConnection::request(method, target), method == "HEAD");
        // Without a reply the test fails either way. Waiting for the close first makes the failing
        // line tell whether the server still held the connection open or had closed it without an
        // answer.
        if (!reply)
            QVERIFY(connection.waitForClose());
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QVERIFY(!reply->body.contains(secret));
        // The server may close the connection after a 400, so no second request is tried on it;
        // the rows that expect 400 are tested with GET alone.
        if (status == 400)
            break;
    }
}

void ServerTest::brokenFramingIsRefused_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("stopsSending");  // the client sends nothing more after the bytes
    QTest::addColumn<QList<int>>("replies"); // none: closed without a reply
    QTest::addColumn<bool>("closes");
    const QByteArray check = "POST /TovelApp/Bin/check.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const auto sized = [&](const QByteArray& length, const QByteArray& body) {
        return check + "Content-Length: " + length + "\r\n\r\n" + body;
    };
    const auto chunked = [&](const QByteArray& coding, const QByteArray& body) {
        return check + "Transfer-Encoding: " + coding + "\r\n\r\n" + body;
    };
    const QByteArray next = HttpConnection::request("GET", "/files/notes.pdf");
    const QList<int> refused{400};

    QTest::newRow("Content-Length not a number")
        << sized("five", "uid=1") << false << refused << true;
    QTest::newRow("negative Content-Length") << sized("-5", "uid=1") << false << refused << true;
    QTest::newRow("Content-Length with a sign") << sized("+5", "uid=1") << false << refused << true;
    QTest::newRow("Content-Length past 64 bits")
        << sized("99999999999999999999999", "uid=1") << false << refused << true;
    QTest::newRow("two Content-Lengths that differ")
        << (check + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nuid=1x") << false << refused
        << true;
    QTest::newRow("Content-Length and chunked together")
        << (check +
            "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nuid=1\r\n0\r\n\r\n")
        << false << refused << true;
    // Answered before the body, which the client need not send at all.
    QTest::newRow("Content-Length over the limit")
        << sized("1000000", {}) << false << QList<int>{413} << true;
    // The server cannot know: what lies past the length is the next request.
    QTest::newRow("Content-Length short of the body")
        << sized("5", "uid=1" + next) << false << QList<int>{200, 200} << false;
    QTest::newRow("Content-Length past the body")
        << sized("50", "uid=1") << true << QList<int>{} << true;

    QTest::newRow("chunked") << chunked("chunked", "5\r\nuid=1\r\n0\r\n\r\n") << false
                             << QList<int>{200} << false;
    QTest::newRow("transfer coding without chunked")
        << chunked("gzip", next) << false << refused << true;
    QTest::newRow("chunked not the last coding")
        << chunked("chunked, gzip", next) << false << refused << true;
    QTest::newRow("chunk size not hex")
        << chunked("chunked", "zz\r\nuid=1\r\n0\r\n\r\n") << false << refused << true;
    QTest::newRow("chunk size past 64 bits")
        << chunked("chunked", "fffffffffffffffffff\r\nuid=1\r\n0\r\n\r\n") << false << refused
        << true;
    QTest::newRow("chunk without its line end")
        << chunked("chunked", "5\r\nuid=1X0\r\n\r\n") << false << refused << true;
    QTest::newRow("chunk over the limit")
        << chunked("chunked", "10000\r\n") << false << QList<int>{413} << true;
    QTest::newRow("chunked body cut short")
        << chunked("chunked", "5\r\nuid") << true << QList<int>{} << true;

    QTest::newRow("HTTP/1.1 without Host")
        << QByteArray("GET /files/notes.pdf HTTP/1.1\r\n\r\n") << false << refused << true;
    QTest::newRow("HTTP/1.1 with two Hosts")
        << QByteArray("GET /files/notes.pdf HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << false
        << refused << true;
    QTest::newRow("HTTP/1.0 with two Hosts")
        << QByteArray("GET /files/notes.pdf HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n") << false
        << refused << true;
    QTest::newRow("HTTP/1.0 without Host")
        << QByteArray("GET /files/notes.pdf HTTP/1.0\r\n\r\n") << false << QList<int>{200} << true;
    QTest::newRow("HTTP/1.0 without Host, kept alive")
        << QByteArray("GET /files/notes.pdf HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" + next)
        << false << QList<int>{200, 200} << false;
    QTest::newRow("HTTP/1.0 chunked: answered, then closed")
        << QByteArray("POST /TovelApp/Bin/check.php HTTP/1.0\r\nConnection: keep-alive\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n5\r\nuid=1\r\n0\r\n\r\n" +
                      next)
        << false << QList<int>{200} << true;

    QTest::newRow("header without a colon")
        << QByteArray("GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n") << false << refused << true;
    QTest::newRow("space before a colon")
        << QByteArray("GET / HTTP/1.1\r\nHost : 127.0.0.1\r\n\r\n") << false << refused << true;
    static constexpr char nulInHeader[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: a\0b\r\n\r\n";
    QTest::newRow("NUL in a header")
        << QByteArray(nulInHeader, sizeof nulInHeader - 1) << false << refused << true;
    QTest::newRow("line feeds alone")
        << QByteArray("GET / HTTP/1.1\nHost: 127.0.0.1\n\n") << false << refused << true;
}

void ServerTest::brokenFramingIsRefused() {
    QFETCH(QByteArray, request);
    QFETCH(bool, stopsSending);
    QFETCH(QList<int>, replies);
    QFETCH(bool, closes);
    const StoredRows rows(server_->database());
    // None of these requests may add a row, whatever part of one the server understood, so both
    // counts must be the same at the end.
    const int members = rows.members();
    const int requests = rows.requests();

    HttpConnection connection(server_->baseUrl());
    connection.send(request);
    if (stopsSending)
        connection.endSending();
    // Replies are taken in the order of the requests within the bytes sent. With an empty list the
    // loop does nothing, and the close is the first thing looked for.
    for (const int status : replies) {
        const auto reply = connection.next();
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
    }
    if (closes) {
        // Well within the read timeout: the server closes because of the request, not because
        // it waited.
        QVERIFY(!connection.next());
        QVERIFY(connection.waitForClose());
    }
    QCOMPARE(rows.members(), members);
    QCOMPARE(rows.requests(), requests);
    // A fresh connection shows that the server as a whole still answers, which matters most in the
    // rows where the first connection is gone.
    const auto after = get("/files/notes.pdf");
    QVERIFY(after);
    QCOMPARE(after->status, 200);
}

void ServerTest::endlessPartsOfARequestAreCutShort_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("piece"); // sent again and again, for ever if nothing stops it
    QTest::addColumn<int>("status");
    const QByteArray chunked = "POST /TovelApp/Bin/check.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray letters(1024, 'a');
    const QByteArray fields = QByteArray("X-Field: 0123456789\r\n").repeated(48);

    QTest::newRow("chunk extension that never ends") << chunked + "5;ext=" << letters << 400;
    QTest::newRow("chunk size of endless zeros") << chunked + "0" << QByteArray(1024, '0') << 400;
    QTest::newRow("trailer line that never ends")
        << chunked + "5\r\nuid=1\r\n0\r\nX-Trailer: " << letters << 431;
    QTest::newRow("trailer lines without end") << chunked + "5\r\nuid=1\r\n0\r\n" << fields << 431;
    QTest::newRow("head line that never ends")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: ") << letters << 431;
    QTest::newRow("head lines without end")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n") << fields << 431;
    QTest::newRow("body that never ends")
        << QByteArray("POST /post.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                      "1000000000000\r\n\r\n")
        << letters << 413;
}

void ServerTest::endlessPartsOfARequestAreCutShort() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, piece);
    QFETCH(int, status);
    ServerProcess server;
    QVERIFY(server.start());
    // Every worker thread has served a request before the idle size is taken.
    {
        std::vector<std::unique_ptr<HttpConnection>> warm;
        for (int i = 0; i < 32; ++i) {
            warm.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
            QVERIFY(warm.back()->exchange(HttpConnection::request("GET", "/")));
        }
    }
    const qint64 idle = residentKiB(server.processId());
    QVERIFY(idle > 0);

    // Four clients at once, as an attacker would send them.
    std::vector<std::unique_ptr<HttpConnection>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
        // Never more than a few KiB: the answer must come with no more than that sent.
        clients.back()->sendUntilAnswered(start, piece, 12 * 1024);
        const auto reply = clients.back()->next(false, 5'000);
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QCOMPARE(reply->header("Connection"), QByteArray("close"));
    }
    // Whatever they go on sending is not kept.
    for (const auto& client : clients)
        client->flood(piece, 4 * 1024 * 1024);
    for (const auto& client : clients)
        QVERIFY(client->waitForClose());
    const qint64 after = residentKiB(server.processId());
    QVERIFY2(after - idle <= 2 * 1024,
             qPrintable(QStringLiteral("%1 KiB idle, %2 KiB after").arg(idle).arg(after)));
    QCOMPARE(get("/files/notes.pdf")->status, 200);
}

void ServerTest::continueIsForHttp11Only_data() {
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("continues");
    QTest::newRow("HTTP/1.1") << QByteArray("HTTP/1.1") << true;
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0") << false;
}

void ServerTest::continueIsForHttp11Only() {
    QFETCH(QByteArray, version);
    QFETCH(bool, continues);
    HttpConnection connection(server_->baseUrl());
    connection.send("POST /TovelApp/Bin/check.php " + version +
                    "\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 5\r\n\r\n");
    // The interim reply comes at once or not at all; without it the client goes on after a
    // wait of its own.
    const auto interim = connection.next(false, continues ? 10'000 : 500);
    QCOMPARE(interim.has_value(), continues);
    if (continues)
        QCOMPARE(interim->status, 100);
    connection.send("uid=1");
    const auto reply = connection.next();
    QVERIFY(reply);
    QCOMPARE(reply->status, 200);
    QCOMPARE(formValue(*reply, "found"), QByteArray("false"));
}

void ServerTest::checkFindsOnlyStoredIds_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("found");
    QTest::newRow("stored ID") << QByteArray("uid=20231234") << QByteArray("true");
    QTest::newRow("stored ID among other fields")
        << QByteArray("x=1&uid=20231234&y=2") << QByteArray("true");
    QTest::newRow("no ID stored yet: na") << QByteArray("uid=na") << QByteArray("false");
    QTest::newRow("empty ID") << QByteArray("uid=") << QByteArray("false");
    QTest::newRow("no uid at all") << QByteArray("fname=Sara") << QByteArray("false");
    QTest::newRow("empty body") << QByteArray() << QByteArray("false");
    QTest::newRow("prefix of a stored ID") << QByteArray("uid=2023123") << QByteArray("false");
    // As numbers, 020231234 and 20231234 would be equal; as text they differ, and text is what
    // counts.
    QTest::newRow("leading zero") << QByteArray("uid=020231234") << QByteArray("false");
    // The + decodes to a space, so the value sent is the stored ID with one character more.
    QTest::newRow("trailing space") << QByteArray("uid=20231234+") << QByteArray("false");
    // %25 decodes to %, which would match a stored ID if the lookup used LIKE.
    QTest::newRow("a pattern, not an ID") << QByteArray("uid=%25") << QByteArray("false");
    // Decodes to 1' OR '1'='1, which would make a condition true for any row if it were pasted
    // into the statement between quotes.
    QTest::newRow("SQL, not an ID")
        << QByteArray("uid=1%27+OR+%271%27%3D%271") << QByteArray("false");
}

void ServerTest::checkFindsOnlyStoredIds() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, found);
    // The ID is registered again for each row, so a row also works when run alone. From the second
    // time on, the member is there already and the answer is still 200, so the status alone is
    // checked.
    const auto registered = exchange(signUp("20231234"));
    QVERIFY(registered);
    QCOMPARE(registered->status, 200);

    const auto reply = exchange(HttpConnection::post("/TovelApp/Bin/check.php", body));
    QVERIFY(reply);
    // An ID that is not found is no error: the status stays 200 and the result is in the variable
    // found. Even the rows with an empty body or without uid are answered this way.
    QCOMPARE(reply->status, 200);
    QCOMPARE(reply->header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(formValue(*reply, "found"), found);
}

void ServerTest::signUpStoresTheMemberAsSent_data() {
    // An accepted row needs a uid that no other row or test registers, since the database is
    // shared and a repeated uid adds no member.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");   // status=..., or the error
    QTest::addColumn<QStringList>("stored"); // uid, fname, mnum; empty when nothing is stored

    QTest::newRow("every field") << QByteArray("fname=Ahmad&uid=2019001&mnum=0791234567") << 200
                                 << QByteArray("registered")
                                 << QStringList{"2019001", "Ahmad", "0791234567"};
    // fname and mnum may be empty and are then stored as empty text; an empty uid is refused
    // further down.
    QTest::newRow("no first name")
        << QByteArray("fname=&uid=2019002&mnum=0791234567") << 200 << QByteArray("registered")
        << QStringList{"2019002", "", "0791234567"};
    QTest::newRow("no mobile number")
        << QByteArray("fname=Lina&uid=2019003&mnum=") << 200 << QByteArray("registered")
        << QStringList{"2019003", "Lina", ""};
    QTest::newRow("text as sent: spaces, ampersand, accents")
        << QByteArray("fname=Jos%C3%A9+%26+Ana%27s&uid=2019004&mnum=1") << 200
        << QByteArray("registered")
        << QStringList{"2019004", QString::fromUtf8("José & Ana's"), "1"};
    // 100 characters are 200 bytes in UTF-8 and 600 in the encoded body, so the limit on a name
    // counts characters, not bytes.
    QTest::newRow("100 characters of two bytes each")
        << ("fname=" + QByteArray("%C3%A9").repeated(100) + "&uid=2019005&mnum=") << 200
        << QByteArray("registered") << QStringList{"2019005", QString(100, QChar(0xE9)), ""};
    // 32 digits do not fit a 64-bit number, so both values have to be kept as text to come back
    // unchanged.
    QTest::newRow("32-digit ID and number")
        << ("fname=A&uid=" + QByteArray(32, '7') + "&mnum=" + QByteArray(32, '8')) << 200
        << QByteArray("registered") << QStringList{QString(32, u'7'), "A", QString(32, u'8')};

    QTest::newRow("SQL meta characters are text")
        << ("fname=" + QUrl::toPercentEncoding(sqlMeta) + "&uid=2019006&mnum=") << 200
        << QByteArray("registered") << QStringList{"2019006", sqlMeta, ""};

    // The refused rows expect an empty list. Unless the uid itself is at fault, they send a valid
    // one, so that the message must come from the field that the row is about.
    const QStringList nothing;
    const QByteArray uidRule = "uid must be 1 to 32 digits";
    QTest::newRow("SQL in uid") << QByteArray("uid=1%27+OR+%271%27%3D%271") << 400 << uidRule
                                << nothing;
    QTest::newRow("SQL in mnum") << QByteArray("uid=2019017&mnum=1%3B--") << 400
                                 << QByteArray("mnum must be up to 32 digits") << nothing;
    QTest::newRow("no uid") << QByteArray("fname=A&mnum=1") << 400 << uidRule << nothing;
    QTest::newRow("empty uid") << QByteArray("fname=A&uid=&mnum=1") << 400 << uidRule << nothing;
    QTest::newRow("na is no ID") << QByteArray("fname=A&uid=na&mnum=1") << 400 << uidRule
                                 << nothing;
    QTest::newRow("letters in uid")
        << QByteArray("fname=A&uid=12a4&mnum=1") << 400 << uidRule << nothing;
    // One digit past the 32 that are accepted above.
    QTest::newRow("33-digit uid") << ("uid=" + QByteArray(33, '1')) << 400 << uidRule << nothing;
    QTest::newRow("letters in mnum") << QByteArray("fname=A&uid=2019010&mnum=079x") << 400
                                     << QByteArray("mnum must be up to 32 digits") << nothing;
    QTest::newRow("33-digit mnum") << ("uid=2019011&mnum=" + QByteArray(33, '1')) << 400
                                   << QByteArray("mnum must be up to 32 digits") << nothing;
    // One character past the limit. In bytes it is far shorter than the accepted name of 200
    // bytes, so a limit on bytes that let that one through would accept this one too.
    QTest::newRow("101-character name")
        << ("uid=2019012&fname=" + QByteArray(101, 'a')) << 400
        << QByteArray("fname must be up to 100 characters") << nothing;
    const QByteArray nameRule = "fname must be UTF-8 text";
    // The bytes FF and FE do not occur in UTF-8 at all.
    QTest::newRow("name that is not UTF-8")
        << QByteArray("uid=2019013&fname=%FF%FE") << 400 << nameRule << nothing;
    QTest::newRow("name with a NUL")
        << QByteArray("uid=2019014&fname=a%00b") << 400 << nameRule << nothing;
    // In UTF-8, E9 opens a sequence of three bytes, and here nothing follows it. The byte is sent
    // raw, so the check has to cover more than what came out of an escape.
    QTest::newRow("name with a raw byte that is not UTF-8")
        << QByteArray("uid=2019018&fname=Jos\xe9") << 400 << nameRule << nothing;
    // C0 AF spells the slash, 2F, in two bytes; UTF-8 allows just the shortest form of a
    // character.
    QTest::newRow("name with an overlong slash")
        << QByteArray("uid=2019019&fname=%C0%AF") << 400 << nameRule << nothing;
    // ED A0 80 is what U+D800 would be in three bytes; it is a surrogate, which UTF-8 excludes.
    QTest::newRow("name with a lone surrogate")
        << QByteArray("uid=2019020&fname=%ED%A0%80") << 400 << nameRule << nothing;
    QTest::newRow("not URL-encoded: piece without =")
        << QByteArray("uid=2019015&fname") << 400 << QByteArray("body is not URL-encoded variables")
        << nothing;
    // G is no hex digit. The body is refused as a whole, although its uid could be decoded.
    QTest::newRow("not URL-encoded: broken escape")
        << QByteArray("uid=2019016&fname=%G1") << 400
        << QByteArray("body is not URL-encoded variables") << nothing;
}

void ServerTest::signUpStoresTheMemberAsSent() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, stored);
    StoredRows rows(server_->database());
    // The database holds members from other rows and tests, so the change in the count is checked,
    // not the count itself.
    const int before = rows.members();

    const auto answer = exchange(HttpConnection::post("/TovelApp/Bin/Script.php", body));
    QVERIFY(answer);
    QCOMPARE(answer->status, status);
    // An accepted request is answered in the variable status, a refused one in error; reply holds
    // the expected text for whichever applies.
    QCOMPARE(formValue(*answer, status == 200 ? "status" : "error"), reply);
    // An empty list marks a refusal, which must not add a member. Returning here also keeps
    // stored[0] below from being read when there is no element.
    if (stored.isEmpty()) {
        QCOMPARE(rows.members(), before);
        return;
    }
    QCOMPARE(rows.members(), before + 1);
    // Comparing the whole list checks that the three values came back unchanged and each in its
    // own column.
    QCOMPARE(rows.member(stored[0].toUtf8()), stored);
}

void ServerTest::signUpKeepsTheFirstRegistration() {
    const auto first = exchange(signUp("2020555", "Omar", "0791111111"));
    QVERIFY(first);
    QCOMPARE(formValue(*first, "status"), QByteArray("registered"));
    // The same uid with another name and number is answered with 200 and "exists". The row read
    // afterwards must still hold the first values, so the second request neither replaced nor
    // mixed them.
    const auto again = exchange(signUp("2020555", "Someone+else", "0792222222"));
    QVERIFY(again);
    QCOMPARE(again->status, 200);
    QCOMPARE(formValue(*again, "status"), QByteArray("exists"));

    const StoredRows rows(server_->database());
    QCOMPARE(rows.member("2020555"), (QStringList{"2020555", "Omar", "0791111111"}));
    const auto found = exchange(check("2020555"));
    QVERIFY(found);
    QCOMPARE(formValue(*found, "found"), QByteArray("true"));
}

void ServerTest::studyGroupRequests_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("error");   // empty: received
    QTest::addColumn<QStringList>("stored"); // name, phone, email, course, num, spec

    const auto form = [](const QByteArray& name, const QByteArray& phone, const QByteArray& email,
                         const QByteArray& course, const QByteArray& num, const QByteArray& spec) {
        return "Name=" + name + "&phonenumber=" + phone + "&Email=" + email + "&course=" + course +
               "&num=" + num + "&spec=" + spec;
    };
    QTest::newRow("every field")
        << form("Rami+Haddad", "0795555555", "rami%40example.com", "Heat+Transfer+I", "2018123",
                "Evenings%2C+chapters+1%E2%80%934")
        << QByteArray()
        << QStringList{"Rami Haddad",      "0795555555",
                       "rami@example.com", "Heat Transfer I",
                       "2018123",          QString::fromUtf8("Evenings, chapters 1–4")};
    QTest::newRow("no e-mail") << form("Dana", "0796", "", "Statics", "2017", "Any+time")
                               << QByteArray()
                               << QStringList{"Dana", "0796", "", "Statics", "2017", "Any time"};
    QTest::newRow("name of spaces passes, as in the form")
        << form("+++", "1", "", "Statics", "2", "x") << QByteArray()
        << QStringList{"   ", "1", "", "Statics", "2", "x"};
    QTest::newRow("SQL meta characters in every text field")
        << form(QUrl::toPercentEncoding(sqlMeta), "1", QUrl::toPercentEncoding(sqlMeta),
                QUrl::toPercentEncoding(sqlMeta), "2", QUrl::toPercentEncoding(sqlMeta))
        << QByteArray() << QStringList{sqlMeta, "1", sqlMeta, sqlMeta, "2", sqlMeta};
    QTest::newRow("longest of every field")
        << form(QByteArray(100, 'n'), QByteArray(32, '1'), QByteArray(254, 'e'),
                QByteArray(100, 'c'), QByteArray(32, '2'), QByteArray(2000, 's'))
        << QByteArray() << QStringList{QString(100, u'n'), QString(32, u'1'), QString(254, u'e'),
                                       QString(100, u'c'), QString(32, u'2'), QString(2000, u's')};

    const QStringList nothing;
    QTest::newRow("no name") << form("", "1", "", "Statics", "2", "x")
                             << QByteArray("Name must be 1 to 100 characters") << nothing;
    QTest::newRow("no phone") << form("Dana", "", "", "Statics", "2", "x")
                              << QByteArray("phonenumber must be 1 to 32 digits") << nothing;
    QTest::newRow("letters in phone")
        << form("Dana", "07a", "", "Statics", "2", "x")
        << QByteArray("phonenumber must be 1 to 32 digits") << nothing;
    QTest::newRow("no course chosen") << form("Dana", "1", "", "Choose+Course", "2", "x")
                                      << QByteArray("course must be chosen") << nothing;
    QTest::newRow("empty course") << form("Dana", "1", "", "", "2", "x")
                                  << QByteArray("course must be 1 to 100 characters") << nothing;
    QTest::newRow("no university ID") << form("Dana", "1", "", "Statics", "", "x")
                                      << QByteArray("num must be 1 to 32 digits") << nothing;
    QTest::newRow("no spec") << form("Dana", "1", "", "Statics", "2", "")
                             << QByteArray("spec must be 1 to 2000 characters") << nothing;
    QTest::newRow("missing fields")
        << QByteArray("Name=Dana") << QByteArray("phonenumber must be 1 to 32 digits") << nothing;
    QTest::newRow("e-mail too long") << form("Dana", "1", QByteArray(255, 'e'), "Statics", "2", "x")
                                     << QByteArray("Email must be up to 254 characters") << nothing;
    QTest::newRow("spec too long") << form("Dana", "1", "", "Statics", "2", QByteArray(2001, 's'))
                                   << QByteArray("spec must be 1 to 2000 characters") << nothing;
    QTest::newRow("not URL-encoded")
        << QByteArray("Name") << QByteArray("body is not URL-encoded variables") << nothing;
    QTest::newRow("SQL in phone") << form("Dana", "1%27%3B--", "", "Statics", "2", "x")
                                  << QByteArray("phonenumber must be 1 to 32 digits") << nothing;
    QTest::newRow("SQL in university ID") << form("Dana", "1", "", "Statics", "2+OR+1%3D1", "x")
                                          << QByteArray("num must be 1 to 32 digits") << nothing;
    const QByteArray notUtf8 = "%FF";
    QTest::newRow("name not UTF-8") << form(notUtf8, "1", "", "Statics", "2", "x")
                                    << QByteArray("Name must be UTF-8 text") << nothing;
    QTest::newRow("e-mail not UTF-8") << form("Dana", "1", notUtf8, "Statics", "2", "x")
                                      << QByteArray("Email must be UTF-8 text") << nothing;
    QTest::newRow("course not UTF-8") << form("Dana", "1", "",
                                              "Stat\xe9"
                                              "cs",
                                              "2", "x")
                                      << QByteArray("course must be UTF-8 text") << nothing;
    QTest::newRow("spec with a NUL") << form("Dana", "1", "", "Statics", "2", "a%00b")
                                     << QByteArray("spec must be UTF-8 text") << nothing;
}

void ServerTest::studyGroupRequests() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, error);
    QFETCH(QStringList, stored);
    const StoredRows rows(server_->database());
    const int before = rows.requests();

    const auto reply = exchange(HttpConnection::post("/post.php", body));
    QVERIFY(reply);
    // An empty error means that the request must be accepted. A refused one has to leave the
    // number of rows as it was.
    if (!error.isEmpty()) {
        QCOMPARE(reply->status, 400);
        QCOMPARE(formValue(*reply, "error"), error);
        QCOMPARE(rows.requests(), before);
        return;
    }
    QCOMPARE(reply->status, 200);
    QCOMPARE(formValue(*reply, "status"), QByteArray("received"));
    QCOMPARE(rows.requests(), before + 1);
    // The highest id belongs to the row just added: the tests run one after another, and the reply
    // has already been received.
    const QStringList last = rows.query("SELECT name, phone, email, course, num, spec, received_at "
                                        "FROM study_group_requests ORDER BY id DESC LIMIT 1")
                                 .value(0);
    // The first six columns stand in the order of stored. The seventh is the time of arrival,
    // which no row can know in advance, so it is checked on its own.
    QCOMPARE(last.mid(0, 6), stored);
    // The text must parse as an ISO 8601 time and lie less than 60 seconds from now; qAbs allows
    // for a difference in either direction.
    const QDateTime received = QDateTime::fromString(last.value(6), Qt::ISODateWithMs);
    QVERIFY2(received.isValid(), qPrintable(last.value(6)));
    QVERIFY(qAbs(received.secsTo(QDateTime::currentDateTimeUtc())) < 60);
}

void ServerTest::longestFormsFitTheBodyLimit_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Every byte of a name or value as %XY, the longest spelling a client may choose.
    const auto escaped = [](const QByteArray& bytes) {
        QByteArray out;
        for (const char c : bytes)
            out += '%' + QByteArray(1, c).toHex().toUpper();
        return out;
    };
    const auto form = [&](const QList<QPair<QByteArray, QByteArray>>& fields) {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += (body.isEmpty() ? "" : "&") + escaped(name) + '=' + escaped(value);
        return body;
    };
    const QByteArray emoji = QStringView(QChar::fromUcs4(0x1F600)).toUtf8(); // 4 bytes
    const QByteArray cjk = QString(QChar(0x4E2D)).toUtf8();                  // 3 bytes
    const auto studyGroup = [&](const QByteArray& text, int specLength) {
        return form({{"Name", text.repeated(100)},
                     {"phonenumber", QByteArray(32, '7')},
                     {"Email", text.repeated(254)},
                     {"course", text.repeated(100)},
                     {"num", QByteArray(32, '8')},
                     {"spec", text.repeated(specLength)}});
    };
    const QByteArray longest = studyGroup(emoji, 2000);
    QTest::newRow("study group: every field at its longest, 4-byte characters, all escaped")
        << QByteArray("/post.php") << longest << 200;
    QTest::newRow("the same and one byte more") << QByteArray("/post.php") << longest + '&' << 413;
    QTest::newRow("2,000 CJK characters in the specification")
        << QByteArray("/post.php")
        << form({{"Name", "Li"},
                 {"phonenumber", "1"},
                 {"course", "Statics"},
                 {"num", "2"},
                 {"spec", cjk.repeated(2000)}})
        << 200;
    QTest::newRow("sign-up: every field at its longest, 4-byte characters, all escaped")
        << QByteArray("/TovelApp/Bin/Script.php")
        << form({{"uid", QByteArray(32, '9')},
                 {"fname", emoji.repeated(100)},
                 {"mnum", QByteArray(32, '6')}})
        << 200;
}

void ServerTest::longestFormsFitTheBodyLimit() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    const StoredRows rows(server_->database());
    const int before = rows.members() + rows.requests();
    const auto reply = exchange(HttpConnection::post(target, body));
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    QCOMPARE(rows.members() + rows.requests(), before + (status == 200 ? 1 : 0));
}

void ServerTest::postsToADatabaseRemovedOrReplacedAreRefused_data() {
    QTest::addColumn<bool>("replaced"); // by another file moved there, or removed
    QTest::newRow("removed, with its -wal and -shm") << false;
    QTest::newRow("replaced by mv") << true;
}

void ServerTest::postsToADatabaseRemovedOrReplacedAreRefused() {
    QFETCH(bool, replaced);
    ServerProcess server;
    QVERIFY(server.start());
    server.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    HttpConnection connection(server.baseUrl());
    QCOMPARE(formValue(*connection.exchange(signUp("6001")), "status"), QByteArray("registered"));

    const QString path = server.database();
    if (replaced) {
        QVERIFY(QFile::copy(path, path + QStringLiteral(".copy")));
        QCOMPARE(::rename(QFile::encodeName(path + QStringLiteral(".copy")).constData(),
                          QFile::encodeName(path).constData()),
                 0);
    } else {
        for (const QString& end : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QVERIFY(QFile::remove(path + end));
    }
    // No 200 for a row that is not in the file at --db, and no word on IDs from a file that
    // is gone; files are still served.
    const auto signedUp = connection.exchange(signUp("6002"));
    QVERIFY(signedUp);
    QCOMPARE(signedUp->status, 500);
    const auto request = connection.exchange(HttpConnection::post(
        "/post.php", "Name=A&phonenumber=1&Email=&course=Statics&num=2&spec=x"));
    QVERIFY(request);
    QCOMPARE(request->status, 500);
    const auto found = connection.exchange(check("6001"));
    QVERIFY(found);
    QCOMPARE(found->status, 500);
    QCOMPARE(connection.exchange(HttpConnection::request("GET", "/"))->status, 200);
    QTRY_VERIFY(server.standardError().contains("was removed or replaced while the server ran"));

    // Started again, the server takes the file that is there now. (The file moved there
    // shares the -wal left at the path, so what went into it may come back with it: refused
    // all the same, as nothing said it was kept.)
    QVERIFY(server.restart());
    HttpConnection after(server.baseUrl());
    if (!replaced)
        QCOMPARE(formValue(*after.exchange(check("6002")), "found"), QByteArray("false"));
    QCOMPARE(formValue(*after.exchange(signUp("6003")), "status"), QByteArray("registered"));
    QCOMPARE(StoredRows(path).member("6003").value(0), QStringLiteral("6003"));
}

void ServerTest::databaseMustLieOutsideTheRoot_data() {
    // Paths are under a scratch folder that holds root/ (the content folder, with
    // root/sub/), outside/ and root2/; "a>b" makes a link a that points to b.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("refused");
    const auto row = [](const char* name, const char* root, const char* database,
                        const QStringList& links, bool refused) {
        QTest::newRow(name) << QString::fromUtf8(root) << QString::fromUtf8(database) << links
                            << refused;
    };
    row("beside the root", "root", "outside/members.db", {}, false);
    row("in a folder named like the root, longer", "root", "root2/members.db", {}, false);
    row("a link to a file outside", "root", "outside/link.db", {"outside/link.db>real.db"}, false);
    row("inside the root", "root", "root/members.db", {}, true);
    row("in a folder of the root", "root", "root/sub/members.db", {}, true);
    row("through dot segments", "root", "outside/../root/members.db", {}, true);
    row("a link to a file in the root", "root", "outside/link.db",
        {"outside/link.db>../root/index.html"}, true);
    row("a link into the root, no file there yet", "root", "outside/link.db",
        {"outside/link.db>../root/new.db"}, true);
    row("a link to a link into the root", "root", "outside/a.db",
        {"outside/a.db>b.db", "outside/b.db>../root/sub/new.db"}, true);
    row("a link to a folder of the root", "root", "outside/folder/members.db",
        {"outside/folder>../root/sub"}, true);
    row("the root reached through a link", "root-link", "root/members.db", {"root-link>root"},
        true);
    row("the root is /", "/", "outside/members.db", {}, true);
}

void ServerTest::databaseMustLieOutsideTheRoot() {
    QFETCH(QString, root);
    QFETCH(QString, database);
    QFETCH(QStringList, links);
    QFETCH(bool, refused);
    QTemporaryDir scratch;
    const QDir dir(scratch.path());
    for (const char* folder : {"root/sub", "outside", "root2"})
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    QFile index(dir.filePath(QStringLiteral("root/index.html")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.close();
    for (const QString& link : links) {
        const QStringList ends = link.split(u'>');
        QCOMPARE(::symlink(ends[1].toLocal8Bit().constData(),
                           dir.filePath(ends[0]).toLocal8Bit().constData()),
                 0);
    }
    const auto under = [&](const QString& path) {
        return path.startsWith(u'/') ? path : dir.filePath(path);
    };

    QProcess server;
    server.start(ServerProcess::serverProgram(),
                 {"--root", under(root), "--db", under(database), "--listen", "127.0.0.1:0"});
    QVERIFY(server.waitForStarted());
    if (refused) {
        QVERIFY(server.waitForFinished(10'000));
        QCOMPARE(server.exitCode(), 1);
        QVERIFY2(server.readAllStandardError().contains("inside the content folder"),
                 qPrintable(database));
    } else {
        QVERIFY(server.waitForReadyRead(10'000));
        QVERIFY(server.readAllStandardOutput().startsWith("127.0.0.1:"));
        server.terminate();
        QVERIFY(server.waitForFinished(10'000));
    }
    // Nothing was made in the content folder: no database, no -wal, no -shm.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("root/sub")))
                 .entryList(QDir::Files | QDir::System | QDir::Hidden)
                 .size(),
             0);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("root")))
                 .entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"index.html"});
}

void ServerTest::acknowledgedRowsSurviveRestartAndKill() {
    // A server of its own, because the shared one must keep running and because the totals at the
    // end need a database without other tests' rows.
    ServerProcess server;
    QVERIFY(server.start());
    auto registered = HttpConnection(server.baseUrl()).exchange(signUp("1001"));
    QVERIFY(registered);
    QCOMPARE(formValue(*registered, "status"), QByteArray("registered"));
    server.stop();
    QVERIFY(!server.isRunning());

    // The same object is started again, so the member stored before the stop must be found. The
    // address is asked for anew and a new connection made, since the old process is gone.
    QVERIFY(server.start());
    const auto found = HttpConnection(server.baseUrl()).exchange(check("1001"));
    QVERIFY(found);
    QCOMPARE(formValue(*found, "found"), QByteArray("true"));

    // Acknowledged, then killed before anything else can happen: the rows are on disk.
    HttpConnection connection(server.baseUrl());
    // Each registration is acknowledged before the next is sent, so by the time of the kill the
    // client has been promised these members and the request after them.
    for (const QByteArray uid : {"1002", "1003"}) {
        const auto reply = connection.exchange(signUp(uid));
        QVERIFY(reply);
        QCOMPARE(formValue(*reply, "status"), QByteArray("registered"));
    }
    const auto request = connection.exchange(HttpConnection::post(
        "/post.php", "Name=A&phonenumber=1&Email=&course=Statics&num=2&spec=x"));
    QVERIFY(request);
    QCOMPARE(formValue(*request, "status"), QByteArray("received"));
    // true asks for the kill instead of the ordinary stop above, so the process gets no chance to
    // write out anything it still held in memory.
    server.stop(true);

    QVERIFY(server.start());
    HttpConnection after(server.baseUrl());
    for (const QByteArray uid : {"1001", "1002", "1003"}) {
        const auto reply = after.exchange(check(uid));
        QVERIFY(reply);
        QCOMPARE(formValue(*reply, "found"), QByteArray("true"));
    }
    // The totals are exact: no acknowledged row was lost, and none was stored twice by the
    // restarts.
    const StoredRows rows(server.database());
    QCOMPARE(rows.members(), 3);
    QCOMPARE(rows.requests(), 1);
}

void ServerTest::concurrentRegistrationsAreAllStored() {
    ServerProcess server;
    QVERIFY(server.start());
    // 300 requests over 32 connections are 9 each with 12 left over, so connections 0 to 11 carry
    // ten requests and the other twenty carry nine.
    constexpr int registrations = 300;
    constexpr int connections = 32;
    // Held by pointer, since an HttpConnection contains a QTcpSocket and can be neither copied nor
    // moved when the vector grows.
    std::vector<std::unique_ptr<HttpConnection>> pool;
    for (int c = 0; c < connections; ++c)
        pool.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
    const auto uid = [](int i) { return QByteArray::number(500000 + i); };

    // Every connection gets its share at once, so that the writes meet in the store.
    for (int i = 0; i < registrations; ++i)
        pool[i % connections]->send(signUp(uid(i), "Student+" + QByteArray::number(i)));
    // Replies on one connection come in the order of its requests, so reading with the same i %
    // connections as in sending pairs a reply with request i. Connection 0, for example, returns
    // those of 0, 32, 64 and so on up to 288. The index in the failure message tells which
    // registration got no reply.
    for (int i = 0; i < registrations; ++i) {
        const auto reply = pool[i % connections]->next();
        QVERIFY2(reply, qPrintable(QString::number(i)));
        QCOMPARE(reply->status, 200);
        QCOMPARE(formValue(*reply, "status"), QByteArray("registered"));
    }
    // This server's database had no members before, so the total must be exactly 300; a row lost
    // while writes met would show here even if its reply said "registered".
    QCOMPARE(StoredRows(server.database()).members(), registrations);

    // The IDs are then looked up over the same connections, again with all requests sent before
    // the first reply is read.
    for (int i = 0; i < registrations; ++i)
        pool[i % connections]->send(check(uid(i)));
    for (int i = 0; i < registrations; ++i) {
        const auto reply = pool[i % connections]->next();
        QVERIFY(reply);
        QCOMPARE(formValue(*reply, "found"), QByteArray("true"));
    }
}

void ServerTest::writeLockHeldElsewhereDelaysOnlyPosts() {
    ServerProcess server;
    QVERIFY(server.start());
    server.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    QVERIFY(HttpConnection(server.baseUrl()).exchange(signUp("4040")));
    WritingProgram other(server.database());
    other.execute("BEGIN IMMEDIATE");

    HttpConnection poster(server.baseUrl());
    poster.send(signUp("4041"));
    // Connections are dealt out to every worker thread in turn: these meet each of them, the
    // one that took the post included.
    std::vector<std::unique_ptr<HttpConnection>> clients;
    for (int i = 0; i < 32; ++i)
        clients.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
    QElapsedTimer waited;
    waited.start();
    for (const auto& client : clients) {
        client->send(HttpConnection::request("GET", "/"));
        const auto reply = client->next(false, 3'000);
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        const auto found = client->exchange(check("4040"));
        QVERIFY(found);
        QCOMPARE(formValue(*found, "found"), QByteArray("true"));
    }
    QVERIFY2(waited.elapsed() < 3'000, qPrintable(QString::number(waited.elapsed())));
    // The post waits for the lock, and is answered once it is free.
    QVERIFY(!poster.next(false, 200));
    other.execute("COMMIT");
    const auto registered = poster.next();
    QVERIFY(registered);
    QCOMPARE(formValue(*registered, "status"), QByteArray("registered"));
}

void ServerTest::postsWaitingTogetherAreEachAnsweredForThemselves() {
    ServerProcess server;
    QVERIFY(server.start());
    QVERIFY(HttpConnection(server.baseUrl()).exchange(signUp("5000")));
    WritingProgram other(server.database());
    // One row that the database itself refuses, among others that it takes.
    other.execute("CREATE TRIGGER refuse BEFORE INSERT ON members WHEN NEW.fname = 'Refused' "
                  "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    // Held while the posts arrive, so that they wait for the writer together.
    other.execute("BEGIN IMMEDIATE");
    const QList<QPair<QByteArray, QByteArray>> posts = {
        {"5001", "Ann"}, {"5002", "Refused"}, {"5003", "Bob"}, {"5001", "Again"},
        {"5004", "Cy"},  {"5000", "Old"},     {"5005", "Di"},
    };
    std::vector<std::unique_ptr<HttpConnection>> clients;
    for (const auto& [uid, name] : posts) {
        clients.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
        clients.back()->send(signUp(uid, name));
    }
    QVERIFY(!clients.front()->next(false, 200));
    other.execute("COMMIT");

    QMap<QByteArray, int> answers;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto reply = clients[i]->next();
        QVERIFY(reply);
        const QByteArray answer =
            reply->status == 200 ? formValue(*reply, "status") : QByteArray::number(reply->status);
        ++answers[posts[int(i)].first + ' ' + answer];
    }
    const QMap<QByteArray, int> wanted = {
        {"5001 registered", 1}, {"5001 exists", 1}, {"5002 500", 1},        {"5003 registered", 1},
        {"5004 registered", 1}, {"5000 exists", 1}, {"5005 registered", 1},
    };
    QCOMPARE(answers, wanted);
    const StoredRows rows(server.database());
    QCOMPARE(rows.members(), 5);
    QVERIFY(rows.member("5002").isEmpty());
    QCOMPARE(rows.member("5001").value(1), QStringLiteral("Ann"));
    QVERIFY(server.standardError().contains("refused by the test"));
}

void ServerTest::idleClientsCannotHoldTheServer() {
    ServerProcess server;
    QVERIFY(server.start({"--max-connections", "2", "--read-timeout", "1"}));
    server.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    // Two clients take both places: one that has said nothing since its last request, and one
    // that trickles half a request.
    HttpConnection silent(server.baseUrl());
    QVERIFY(silent.exchange(HttpConnection::request("GET", "/")));
    HttpConnection trickling(server.baseUrl());
    trickling.send("GET / HTTP/1.1\r\nHost: 127.");
    QVERIFY(silent.isConnected() && trickling.isConnected());

    // The third is let in at once, in place of the one that has waited longest.
    const qint64 waited = newClientWaits(server.baseUrl());
    QVERIFY2(waited >= 0 && waited < 900, qPrintable(QString::number(waited)));
    QVERIFY(silent.waitForClose(500));
    // The trickling one is closed by its read timeout all the same.
    QVERIFY(trickling.waitForClose());
}

void ServerTest::aThousandSilentSocketsKeepNobodyOut() {
    ServerProcess server;
    QVERIFY(server.start({"--max-connections", "1024"}));
    server.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    std::vector<std::unique_ptr<HttpConnection>> silent;
    for (int i = 0; i < 1024; ++i) {
        silent.push_back(std::make_unique<HttpConnection>(server.baseUrl()));
        QVERIFY(silent.back()->isConnected());
    }
    const qint64 waited = newClientWaits(server.baseUrl());
    QVERIFY2(waited >= 0 && waited < 1'000, qPrintable(QString::number(waited)));
    // The one that has waited longest gave way.
    QVERIFY(silent.front()->waitForClose(1'000));
}

void ServerTest::aRequestInProgressKeepsItsConnection() {
    ServerProcess server;
    QVERIFY(server.start({"--max-connections", "2"}));
    const QByteArray large(16 * 1024 * 1024, 'L');
    server.writeFile(QStringLiteral("files/large.bin"), large);
    server.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    // The older connection waits for the client to take a large reply; the newer one waits
    // for a request.
    HttpConnection downloading(server.baseUrl());
    downloading.send(HttpConnection::request("GET", "/files/large.bin"));
    QVERIFY(downloading.waitForBytes(1));
    HttpConnection idle(server.baseUrl());
    QVERIFY(idle.exchange(HttpConnection::request("GET", "/")));

    QVERIFY(newClientWaits(server.baseUrl()) >= 0);
    QVERIFY(idle.waitForClose(1'000));
    const auto file = downloading.next();
    QVERIFY(file);
    QCOMPARE(file->body.size(), large.size());
}

void ServerTest::slowReadersAreCutOff_data() {
    QTest::addColumn<int>("bytesPerTenth"); // read every tenth of a second
    QTest::addColumn<bool>("cut");
    QTest::newRow("640 bytes a second") << 64 << true;
    QTest::newRow("40 KiB a second") << 4096 << false;
}

void ServerTest::slowReadersAreCutOff() {
    QFETCH(int, bytesPerTenth);
    QFETCH(bool, cut);
    constexpr int timeoutMs = 1'000;
    ServerProcess server;
    QVERIFY(server.start({"--read-timeout", QString::number(timeoutMs / 1'000)}));
    server.writeFile(QStringLiteral("files/large.bin"), QByteArray(16 * 1024 * 1024, 'L'));

    // A small receive window, so that what the client takes is what the server can send.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int window = 4096;
    QCOMPARE(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<quint16>(server.baseUrl().port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QByteArray request = HttpConnection::request("GET", "/files/large.bin");
    QCOMPARE(::send(fd, request.constData(), size_t(request.size()), 0), request.size());

    QElapsedTimer reading;
    reading.start();
    qint64 endedAt = -1;
    QEventLoop loop;
    QTimer tenth;
    QObject::connect(&tenth, &QTimer::timeout, [&] {
        std::vector<char> buffer(static_cast<std::size_t>(bytesPerTenth));
        [[maybe_unused]] const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        // The client may still read what was sent before the end for a long while; the
        // server's log line tells when it gave the reply up.
        if (server.standardError().contains("GET \"/files/large.bin\" 200 ")) {
            endedAt = reading.elapsed();
            loop.quit();
        } else if (reading.elapsed() > 3 * timeoutMs) {
            loop.quit();
        }
    });
    tenth.start(100);
    loop.exec();
    ::close(fd);
    if (cut) {
        // Within two timeouts, and the tenth of a second that the log is looked at.
        QVERIFY2(endedAt >= 0 && endedAt <= 2 * timeoutMs + 500,
                 qPrintable(QString::number(endedAt)));
    } else {
        QCOMPARE(endedAt, -1);
    }
}

void ServerTest::accessLogHasOneLinePerRequestAndNoPostedValue() {
    ServerProcess server;
    server.writeFile(QStringLiteral("TovelApp/Arabic 100.txt"), "TBNumberOfLinks=0\n");
    QVERIFY(server.start());
    {
        // The inner scope closes this connection before the server is stopped.
        HttpConnection connection(server.baseUrl());
        // The query counts as private too: querytext is searched for in the log together with the
        // posted values.
        QVERIFY(connection.exchange(
            HttpConnection::request("GET", "/TovelApp/Arabic%20100.txt?t=querytext")));
        QVERIFY(connection.exchange(signUp("98765432123", "Zebulon", "0799999999")));
        // %0A decodes to a line feed and %22 to a quote; the log has to write them as \x0a and
        // \x22.
        QVERIFY(connection.exchange(HttpConnection::request("GET", "/line%0Abreak%22quote")));
    }
    // The log is read after the process has ended, so no line can still be on its way.
    server.stop();
    const QList<QByteArray> lines = server.standardError().split('\n');
    const QByteArray all = server.standardError();
    for (const char* posted : {"98765432123", "Zebulon", "0799999999", "querytext"})
        QVERIFY2(!all.contains(posted), posted);

    // Captures the method, the quoted path, the status and the number of body bytes, and requires
    // a duration such as 0.412ms at the end of the line.
    const QRegularExpression line(
        QStringLiteral(R"re(^(\S+) "(.*)" (\d{3}) (\d+) \d+\.\d{3}ms$)re"));
    QList<QStringList> logged;
    for (const QByteArray& text : lines) {
        // Lines of another form, such as the empty one after the last line feed, are passed over.
        // The exact count of 3 below then catches a request logged twice or not at all. mid(1)
        // drops the match as a whole and leaves the four captures.
        const auto match = line.match(QString::fromUtf8(text));
        if (match.hasMatch())
            logged << match.capturedTexts().mid(1);
    }
    QCOMPARE(logged.size(), 3);
    // 18 is the length of the body "TBNumberOfLinks=0\n". The path is logged decoded, with a plain
    // space, and without its query.
    QCOMPARE(logged[0], (QStringList{"GET", "/TovelApp/Arabic 100.txt", "200", "18"}));
    // 17 is the length of the body "status=registered".
    QCOMPARE(logged[1], (QStringList{"POST", "/TovelApp/Bin/Script.php", "200", "17"}));
    // A decoded line break or quote cannot forge a second line or end the path early.
    QCOMPARE(logged[2].mid(0, 3), (QStringList{"GET", R"(/line\x0abreak\x22quote)", "404"}));
}

void ServerTest::unreadStandardErrorNeverStopsServing() {
    ServerProcess files; // for its folders
    files.writeFile(QStringLiteral("index.html"), "<p>up</p>");
    ServerWithUnreadLog server(files.root(), files.database());
    QVERIFY(server.baseUrl().port() > 0);
    // Long paths make long lines: far more than the pipe and the log's queue hold together.
    const QByteArray missing = "/" + QByteArray(240, 'x') + ".txt";
    const auto requestMany = [&](int count) {
        HttpConnection connection(server.baseUrl());
        constexpr int inFlight = 500;
        for (int sent = 0; sent < count; sent += inFlight) {
            QByteArray burst;
            for (int i = 0; i < inFlight; ++i)
                burst += HttpConnection::request("GET", i % 2 ? missing : "/");
            connection.send(burst);
            for (int i = 0; i < inFlight; ++i) {
                const auto reply = connection.next();
                if (!reply || reply->status != (i % 2 ? 404 : 200))
                    return sent + i;
            }
        }
        return count;
    };
    QCOMPARE(requestMany(20'000), 20'000);

    // Read again, standard error gets the lines, and first a note of how many were lost.
    QByteArray log = server.read();
    QVERIFY(!log.contains("dropped"));
    QCOMPARE(requestMany(1), 1);
    const QRegularExpression note(QStringLiteral(R"(note: (\d+) log lines dropped)"));
    QTRY_VERIFY((log += server.read(), note.match(QString::fromLatin1(log)).hasMatch()));
    QVERIFY(note.match(QString::fromLatin1(log)).captured(1).toInt() > 1000);
    QTRY_VERIFY(
        (log += server.read(), log.mid(log.indexOf("note: ")).contains("GET \"/\" 200 9 ")));

    // Nobody reads again, and the server still stops when told.
    QCOMPARE(requestMany(20'000), 20'000);
    QVERIFY(server.stop(10'000));
}

void ServerTest::sampleContentServesEveryCourse() {
    ServerProcess server;
    QVERIFY(server.start());
    // The lists hold complete addresses, which must begin with this server's base URL; they are
    // written once the server is running.
    QVERIFY(server.writeSampleContent());
    const QByteArray base = server.baseUrl().toEncoded();
    HttpConnection connection(server.baseUrl());

    QList<qint64> totals;
    bool someSectionEmpty = false;
    for (const tovel::CourseRecord& course : tovel::courses()) {
        // The length is passed with the data, so the name need not end in a NUL.
        const QByteArray name =
            QByteArray(course.listFile.data(), qsizetype(course.listFile.size()));
        // List names can contain spaces, as in "Heat Transfer I.txt", and a raw space would end
        // the target on the request line.
        const auto reply = connection.exchange(
            HttpConnection::request("GET", "/TovelApp/" + QUrl::toPercentEncoding(name)));
        QVERIFY2(reply && reply->status == 200, name.constData());
        QCOMPARE(reply->header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
        QVERIFY(!reply->body.contains('\r'));
        // Each line after the first must start with &, so that the line breaks fall between
        // variables and the text as a whole still decodes as one set of them.
        const QList<QByteArray> lines = reply->body.trimmed().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith('&'), lines[i].constData());

        const auto list = UrlVariables::decode(reply->body.toStdString());
        QVERIFY(list);
        const auto entries = tovel::CourseListFile::entries(*list);
        // entries() and total() look at the same list in two ways and must agree on the number of
        // links. The totals are kept for the checks after the loop.
        QCOMPARE(qint64(entries.size()), tovel::CourseListFile::total(*list));
        totals << tovel::CourseListFile::total(*list);
        // Becomes true as soon as one section of one course has no links and stays true; the check
        // after the loop requires such a case in the sample data.
        for (const auto section : tovel::CourseListFile::sections)
            someSectionEmpty =
                someSectionEmpty || tovel::CourseListFile::count(*list, section) == 0;
        for (const auto& entry : entries) {
            QVERIFY(!entry.name.empty());
            // The address, read once as the app reads it, is a complete address on this server.
            const QByteArray address = QByteArray::fromStdString(entry.url);
            QVERIFY2(address.startsWith(base), address.constData());
            // StrictMode makes an address with wrongly escaped characters invalid instead of
            // repairing it. The request below takes the path with FullyEncoded, so the escapes are
            // sent as such and the request line holds no raw space.
            const QUrl url(QString::fromUtf8(address), QUrl::StrictMode);
            QVERIFY2(url.isValid(), address.constData());
            const auto file = connection.exchange(
                HttpConnection::request("GET", url.path(QUrl::FullyEncoded).toUtf8()));
            QVERIFY2(file && file->status == 200, address.constData());
            QCOMPARE(file->header("Content-Type"), QByteArray("application/pdf"));
            // A status and a type alone would also fit a damaged PDF, so the body is checked down
            // to the offsets of its objects.
            QVERIFY2(pdfOffsetsHold(file->body), address.constData());
        }
    }
    // One total was added per course, so this is the number of courses. It also makes sure that
    // the list is not empty before the results of min_element and max_element are dereferenced.
    QCOMPARE(totals.size(), 54);
    QVERIFY(someSectionEmpty);
    QVERIFY(*std::min_element(totals.begin(), totals.end()) >= 1);
    QVERIFY(*std::max_element(totals.begin(), totals.end()) <= 20);
    // The sample data must cover different list lengths: between 1 and 20 links for each course,
    // with a list of exactly 6, one of exactly 7 and at least three with more than 12.
    QVERIFY(totals.contains(6));
    QVERIFY(totals.contains(7));
    QVERIFY(std::count_if(totals.begin(), totals.end(), [](qint64 t) { return t > 12; }) >= 3);

    const auto sample = connection.exchange(HttpConnection::request("GET", "/files/sample.pdf"));
    QVERIFY(sample);
    QCOMPARE(sample->status, 200);
    // The sample must be larger than 1 MiB, 1048576 bytes, and the last object offset checked must
    // still be right at that size.
    QVERIFY(sample->body.size() > 1024 * 1024);
    QVERIFY(pdfOffsetsHold(sample->body));
    const auto index = connection.exchange(HttpConnection::request("GET", "/"));
    QVERIFY(index);
    QCOMPARE(index->header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    QVERIFY(index->body.contains("TovelApp"));
}

// Supplies a main() with a QCoreApplication, which the event loops in HttpConnection need, and
// without a display. The generated .moc file is included after it because the Q_OBJECT class is
// declared in a source file, not in a header.
QTEST_GUILESS_MAIN(ServerTest)
#include "tst_server.moc"
