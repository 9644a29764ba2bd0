// The server's answer to a request, asked in process: no socket, no parser, no session. What a
// client library would tidy up or refuse before sending (methods it does not know, targets that
// are not paths) reaches the handler as it is, and each reply is seen whole: whether it came
// at once or from the store, its head as written, the path that the log shows.
#include "server/AccessLog.h"
#include "server/ContentRoot.h"
#include "server/Database.h"
#include "server/FormEndpoints.h"
#include "server/MemberStore.h"
#include "server/RequestHandler.h"

#include "common/UrlVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

using namespace tovel::server;
using tovel::UrlVariables;

namespace {

namespace http = boost::beast::http;

const QByteArray arabicList = "TBNumberOfLinks=0\n&SMNumberOfLinks=0\n";
const QByteArray indexPage = "<!DOCTYPE html><title>TovelApp</title>";
const QByteArray storedId = "2019001";

// A reply as the client would get it, and how it came.
struct Answer {
    unsigned status = 0;
    std::string head; // without its Date line, which moves with the clock
    QByteArray body;  // read from the descriptor for a file
    std::uint64_t contentLength = 0;
    bool fromStore = false; // handed to the store and answered from its thread
    QByteArray logged;

    QByteArray header(std::string_view name) const {
        const std::string start = "\r\n" + std::string(name) + ": ";
        const auto at = head.find(start);
        if (at == std::string::npos)
            return {};
        const auto from = at + start.size();
        return QByteArray::fromStdString(head.substr(from, head.find("\r\n", from) - from));
    }
    // The reason of an error reply; empty for any other.
    QByteArray error() const {
        const auto variables = UrlVariables::decode(body.toStdString());
        return variables ? QByteArray::fromStdString(variables->value("error")) : QByteArray();
    }
};

std::string withoutDate(std::string head) {
    const auto at = head.find("\r\nDate: ");
    if (at != std::string::npos)
        head.erase(at, head.find("\r\n", at + 2) - at);
    return head;
}

QByteArray fileContents(const Reply& reply) {
    QByteArray bytes(static_cast<qsizetype>(reply.contentLength()), '\0');
    const auto read = ::pread(reply.file()->get(), bytes.data(), bytes.size(), 0);
    return read == bytes.size() ? bytes : QByteArray("(short read)");
}

// The server's parts as main() puts them together, on a content folder and a database of the
// test's own.
class Site {
public:
    explicit Site(const QString& folder)
        : root_(makeRoot(folder))
        , database_(QDir(folder).filePath(QStringLiteral("members.db")).toStdString())
        , content_(root_)
        , store_(database_, log_)
        , forms_(store_)
        , handler_(content_, forms_, log_)
        , reader_(database_, std::chrono::milliseconds(10'000)) {}

    Answer ask(const QByteArray& method, const QByteArray& target, const QByteArray& body = {}) {
        RequestHandler::Request request;
        request.method_string(method.toStdString());
        request.target(target.toStdString());
        request.version(11);
        request.body() = body.toStdString();
        request.prepare_payload();

        auto later = std::make_shared<std::promise<Reply>>();
        auto result = handler_.handle(request, std::chrono::system_clock::now(),
                                      [later](Reply reply) { later->set_value(std::move(reply)); });
        Answer answer;
        answer.logged = QByteArray::fromStdString(result.loggedPath);
        answer.fromStore = !result.reply;
        if (!result.reply) {
            auto future = later->get_future();
            if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
                return answer; // status 0: the store never answered
            result.reply = future.get();
        }
        const Reply& reply = *result.reply;
        answer.status = static_cast<unsigned>(reply.status());
        answer.head = withoutDate(reply.head(11, true));
        answer.body = reply.file() ? fileContents(reply) : QByteArray::fromStdString(reply.body());
        answer.contentLength = reply.contentLength();
        return answer;
    }

    long rows(const char* table) {
        return std::stol(reader_.queryText(std::string("SELECT count(*) FROM ") + table));
    }
    QString root() const { return QString::fromStdString(root_); }
    MemberStore& store() { return store_; }

private:
    static std::string makeRoot(const QString& folder) {
        const QDir root(QDir(folder).filePath(QStringLiteral("root")));
        const auto write = [&root](const QString& path, const QByteArray& contents) {
            QDir().mkpath(QFileInfo(root.filePath(path)).absolutePath());
            QFile file(root.filePath(path));
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
                qFatal("cannot write %s", qPrintable(path));
        };
        write(QStringLiteral("index.html"), indexPage);
        write(QStringLiteral("TovelApp/Arabic 100.txt"), arabicList);
        write(QStringLiteral("files/NOTES.PDF"), "%PDF-1.4\n%%EOF\n");
        write(QStringLiteral("files/README"), "no extension");
        return root.absolutePath().toStdString();
    }

    std::string root_;
    std::string database_;
    AccessLog log_;
    ContentRoot content_;
    MemberStore store_;
    FormEndpoints forms_;
    RequestHandler handler_;
    // What another program would see in the file.
    Database reader_;
};

QByteArray studyGroup(const QByteArray& name, const QByteArray& phone, const QByteArray& course,
                      const QByteArray& num, const QByteArray& spec) {
    return "Name=" + name + "&phonenumber=" + phone + "&Email=&course=" + course + "&num=" + num +
           "&spec=" + spec;
}

} // namespace

class RequestHandlerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void answersTargetsAndMethods_data();
    void answersTargetsAndMethods();
    void headAnswersAsGetWithoutTheBody_data();
    void headAnswersAsGetWithoutTheBody();
    void formsBrokenAreAnsweredAtOnceAndTakenOnesByTheStore_data();
    void formsBrokenAreAnsweredAtOnceAndTakenOnesByTheStore();
    void aClosedStoreAcknowledgesNothing_data();
    void aClosedStoreAcknowledgesNothing();
    void aFileThatCannotBeOpenedNowIsNoMissingFile();

private:
    QTemporaryDir folder_;
    std::unique_ptr<Site> site_;
};

void RequestHandlerTest::initTestCase() {
    QVERIFY(folder_.isValid());
    site_ = std::make_unique<Site>(folder_.path());
    const Answer stored = site_->ask("POST", "/TovelApp/Bin/Script.php",
                                     "fname=Ahmad&uid=" + storedId + "&mnum=0791234567");
    QCOMPARE(stored.body, QByteArray("status=registered"));
}

void RequestHandlerTest::cleanupTestCase() {
    site_.reset();
}

void RequestHandlerTest::answersTargetsAndMethods_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType"); // of a file served
    QTest::addColumn<QByteArray>("expected");    // the file's bytes, or the error's reason
    QTest::addColumn<QByteArray>("allow");
    QTest::addColumn<QByteArray>("logged");
    const QByteArray none;
    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray notAllowed = "method not allowed";
    const QByteArray badTarget = "bad request target";
    const QByteArray notFound = "not found";
    const QByteArray files = "GET, HEAD";
    const QByteArray forms = "POST";

    QTest::newRow("the root is the index page")
        << QByteArray("GET") << QByteArray("/") << none << 200 << html << indexPage << none
        << QByteArray("/");
    QTest::newRow("a fragment is no part of the path")
        << QByteArray("GET") << QByteArray("/index.html#top") << none << 200 << html << indexPage
        << none << QByteArray("/index.html");
    QTest::newRow("the query is never logged")
        << QByteArray("GET") << QByteArray("/TovelApp/Arabic%20100.txt?uid=2019001") << none << 200
        << QByteArray("text/plain; charset=utf-8") << arabicList << none
        << QByteArray("/TovelApp/Arabic 100.txt");
    QTest::newRow("an extension in capitals")
        << QByteArray("GET") << QByteArray("/files/NOTES.PDF") << none << 200
        << QByteArray("application/pdf") << QByteArray("%PDF-1.4\n%%EOF\n") << none
        << QByteArray("/files/NOTES.PDF");
    QTest::newRow("no extension") << QByteArray("GET") << QByteArray("/files/README") << none << 200
                                  << QByteArray("application/octet-stream")
                                  << QByteArray("no extension") << none
                                  << QByteArray("/files/README");

    QTest::newRow("OPTIONS of a file")
        << QByteArray("OPTIONS") << QByteArray("/index.html") << none << 405 << none << notAllowed
        << files << QByteArray("/index.html");
    QTest::newRow("a method nobody knows, on a file")
        << QByteArray("BREW") << QByteArray("/index.html") << none << 405 << none << notAllowed
        << files << QByteArray("/index.html");
    QTest::newRow("a method nobody knows, on a form")
        << QByteArray("BREW") << QByteArray("/post.php") << none << 405 << none << notAllowed
        << forms << QByteArray("/post.php");
    QTest::newRow("the method counts only for a file that exists")
        << QByteArray("DELETE") << QByteArray("/nothing.txt") << none << 404 << none << notFound
        << none << QByteArray("/nothing.txt");
    QTest::newRow("a form's fields in the query of a GET")
        << QByteArray("GET") << QByteArray("/TovelApp/Bin/check.php?uid=2019001") << none << 405
        << none << notAllowed << forms << QByteArray("/TovelApp/Bin/check.php");

    QTest::newRow("a form's path with an escaped letter is the form")
        << QByteArray("POST") << QByteArray("/post%2Ephp") << none << 400 << none
        << QByteArray("Name must be 1 to 100 characters") << none << QByteArray("/post.php");
    QTest::newRow("a form's path with a slash after it")
        << QByteArray("POST") << QByteArray("/post.php/") << QByteArray("Name=Dana") << 404 << none
        << notFound << none << QByteArray("/post.php/");
    QTest::newRow("a form's path in other capitals")
        << QByteArray("POST") << QByteArray("/TovelApp/bin/check.php")
        << QByteArray("uid=" + storedId) << 404 << none << notFound << none
        << QByteArray("/TovelApp/bin/check.php");

    QTest::newRow("the asterisk of OPTIONS") << QByteArray("OPTIONS") << QByteArray("*") << none
                                             << 400 << none << badTarget << none << QByteArray("*");
    QTest::newRow("an empty target") << QByteArray("GET") << QByteArray() << none << 400 << none
                                     << badTarget << none << QByteArray();
    QTest::newRow("a query without a path")
        << QByteArray("GET") << QByteArray("?uid=2019001") << none << 400 << none << badTarget
        << none << QByteArray();
    QTest::newRow("a broken escape is logged as sent")
        << QByteArray("GET") << QByteArray("/a%zz.txt?uid=1") << none << 400 << none << badTarget
        << none << QByteArray("/a%zz.txt");
    QTest::newRow("a refused path is logged decoded")
        << QByteArray("GET") << QByteArray("/%2e%2e/secret.txt") << none << 404 << none << notFound
        << none << QByteArray("/../secret.txt");
    QTest::newRow("an encoded slash, logged as the path it pretends to be")
        << QByteArray("GET") << QByteArray("/TovelApp%2FArabic%20100.txt") << none << 404 << none
        << notFound << none << QByteArray("/TovelApp/Arabic 100.txt");
}

void RequestHandlerTest::answersTargetsAndMethods() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, allow);
    QFETCH(QByteArray, logged);

    const long members = site_->rows("members");
    const Answer answer = site_->ask(method, target, body);
    QCOMPARE(answer.status, unsigned(status));
    QVERIFY(!answer.fromStore);
    QCOMPARE(answer.logged, logged);
    QCOMPARE(answer.header("Allow"), allow);
    if (contentType.isEmpty()) {
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(answer.error(), expected);
    } else {
        QCOMPARE(answer.header("Content-Type"), contentType);
        QCOMPARE(answer.body, expected);
    }
    QCOMPARE(answer.header("Content-Length"), QByteArray::number(answer.body.size()));
    QCOMPARE(site_->rows("members"), members);
}

void RequestHandlerTest::headAnswersAsGetWithoutTheBody_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("a file") << QByteArray("/TovelApp/Arabic%20100.txt");
    QTest::newRow("the index page") << QByteArray("/");
    QTest::newRow("a missing file") << QByteArray("/nothing.txt");
    QTest::newRow("a refused path") << QByteArray("/../secret.txt");
    QTest::newRow("a target that is no path") << QByteArray("*");
    QTest::newRow("a form") << QByteArray("/TovelApp/Bin/Script.php");
}

void RequestHandlerTest::headAnswersAsGetWithoutTheBody() {
    QFETCH(QByteArray, target);
    const Answer get = site_->ask("GET", target);
    const Answer head = site_->ask("HEAD", target);
    QVERIFY(!get.body.isEmpty());
    QCOMPARE(head.head, get.head);
    QCOMPARE(head.contentLength, std::uint64_t(get.body.size()));
    QCOMPARE(head.body, QByteArray());
    QVERIFY(!head.fromStore);
}

void RequestHandlerTest::formsBrokenAreAnsweredAtOnceAndTakenOnesByTheStore_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fromStore");
    QTest::addColumn<int>("newMembers");
    QTest::addColumn<int>("newRequests");
    const QByteArray check = "/TovelApp/Bin/check.php";
    const QByteArray signUp = "/TovelApp/Bin/Script.php";
    const QByteArray post = "/post.php";
    const QByteArray notFound = "found=false";

    QTest::newRow("check: a stored ID is looked up")
        << check << "uid=" + storedId << 200 << QByteArray("found=true") << true << 0 << 0;
    QTest::newRow("check: an ID that could be stored is looked up")
        << check << QByteArray("uid=2019999") << 200 << notFound << true << 0 << 0;
    QTest::newRow("check: na is not looked up")
        << check << QByteArray("uid=na") << 200 << notFound << false << 0 << 0;
    QTest::newRow("check: an ID longer than any stored is not looked up")
        << check << "uid=" + QByteArray(33, '1') << 200 << notFound << false << 0 << 0;
    QTest::newRow("check: a body that is no form")
        << check << QByteArray("uid") << 400
        << QByteArray("error=body%20is%20not%20URL-encoded%20variables") << false << 0 << 0;

    QTest::newRow("sign-up: a new member") << signUp << QByteArray("fname=Lina&uid=2019002") << 200
                                           << QByteArray("status=registered") << true << 1 << 0;
    QTest::newRow("sign-up: a stored ID keeps its first registration")
        << signUp << "fname=Other&uid=" + storedId << 200 << QByteArray("status=exists") << true
        << 0 << 0;
    QTest::newRow("sign-up: uid and mnum broken, uid is the reason")
        << signUp << QByteArray("uid=x&mnum=y") << 400
        << QByteArray("error=uid%20must%20be%201%20to%2032%20digits") << false << 0 << 0;
    QTest::newRow("sign-up: fname and mnum broken, fname is the reason")
        << signUp << "uid=2019003&mnum=y&fname=" + QByteArray(101, 'a') << 400
        << QByteArray("error=fname%20must%20be%20up%20to%20100%20characters") << false << 0 << 0;

    QTest::newRow("study group: taken")
        << post << studyGroup("Dana", "0796", "Statics", "2017", "Any+time") << 200
        << QByteArray("status=received") << true << 0 << 1;
    QTest::newRow("study group: every field broken, Name is the reason")
        << post << studyGroup("", "abc", "Choose+Course", "x", "") << 400
        << QByteArray("error=Name%20must%20be%201%20to%20100%20characters") << false << 0 << 0;
    QTest::newRow("study group: phone and num broken, phone is the reason")
        << post << studyGroup("Dana", "abc", "Statics", "x", "s") << 400
        << QByteArray("error=phonenumber%20must%20be%201%20to%2032%20digits") << false << 0 << 0;
    QTest::newRow("study group: no course chosen and no spec, the course is the reason")
        << post << studyGroup("Dana", "1", "Choose+Course", "2", "") << 400
        << QByteArray("error=course%20must%20be%20chosen") << false << 0 << 0;
    QTest::newRow("study group: spec not UTF-8 after a good course")
        << post << studyGroup("Dana", "1", "Statics", "2", "%FF") << 400
        << QByteArray("error=spec%20must%20be%20UTF-8%20text") << false << 0 << 0;
}

void RequestHandlerTest::formsBrokenAreAnsweredAtOnceAndTakenOnesByTheStore() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, fromStore);
    QFETCH(int, newMembers);
    QFETCH(int, newRequests);

    const long members = site_->rows("members");
    const long requests = site_->rows("study_group_requests");
    const Answer answer = site_->ask("POST", target, body);
    QCOMPARE(answer.fromStore, fromStore);
    QCOMPARE(answer.status, unsigned(status));
    QCOMPARE(answer.body, reply);
    QCOMPARE(answer.logged, target);
    // An acknowledged row is committed: another connection sees it already.
    QCOMPARE(site_->rows("members"), members + newMembers);
    QCOMPARE(site_->rows("study_group_requests"), requests + newRequests);
}

void RequestHandlerTest::aClosedStoreAcknowledgesNothing_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("check") << QByteArray("/TovelApp/Bin/check.php") << "uid=" + storedId;
    QTest::newRow("sign-up") << QByteArray("/TovelApp/Bin/Script.php")
                             << QByteArray("fname=Rami&uid=2019004");
    QTest::newRow("study group") << QByteArray("/post.php")
                                 << studyGroup("Dana", "0796", "Statics", "2017", "x");
}

void RequestHandlerTest::aClosedStoreAcknowledgesNothing() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    // The store of a server that is stopping: a post handed to it now is refused, not lost
    // behind a promise.
    QTemporaryDir folder;
    Site closing(folder.path());
    closing.store().close();
    const Answer answer = closing.ask("POST", target, body);
    QCOMPARE(answer.status, 500u);
    QCOMPARE(answer.error(), QByteArray("internal error"));
    QCOMPARE(closing.rows("members"), 0);
    QCOMPARE(closing.rows("study_group_requests"), 0);
}

void RequestHandlerTest::aFileThatCannotBeOpenedNowIsNoMissingFile() {
    // Out of descriptors, as under a flood of clients: the list exists, and telling the app
    // that it does not would be a lie it shows to the student.
    QFile file(QDir(site_->root()).filePath(QStringLiteral("TovelApp/Statics.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(arabicList);
    file.close();

    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const int lowestFree = ::dup(0);
    QVERIFY(lowestFree >= 0);
    ::close(lowestFree);
    rlimit none = before;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const Answer refused = site_->ask("GET", "/TovelApp/Statics.txt");
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);

    QCOMPARE(refused.status, 503u);
    QCOMPARE(refused.error(), QByteArray("cannot open the file now"));
    const Answer served = site_->ask("GET", "/TovelApp/Statics.txt");
    QCOMPARE(served.status, 200u);
    QCOMPARE(served.body, arabicList);
}

QTEST_GUILESS_MAIN(RequestHandlerTest)
#include "tst_requesthandler.moc"
