#include "PlatformKit.h"
#include "ScriptedPeer.h"

#include "platform/Button.h"
#include "platform/Clip.h"
#include "platform/Downloads.h"
#include "platform/StepClock.h"
#include "platform/TextField.h"
#include "platform/VariablesLoader.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>

using namespace tovel;
using tovel::test::ScriptedPeer;
using tovel::test::TestPlatform;

// QSignalSpy keeps signal arguments as QVariant, and a QVariant can carry UrlVariables only once
// the type is declared to Qt.
Q_DECLARE_METATYPE(tovel::UrlVariables)

namespace {

// Reads one file in full, or nothing when it is not there.
QByteArray contentsOf(const QString& path) {
    // An empty file and a missing one give the same result, so a caller can't tell them apart.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void loaderCompletesOnlyOnDecodedSuccess_data();
    void loaderCompletesOnlyOnDecodedSuccess();
    void loaderCompletesNothingWhenNobodyListens();
    void loaderReadsPastAByteOrderMark_data();
    void loaderReadsPastAByteOrderMark();
    void loaderPostsAFormBody();
    void loaderGivesUpOnASilentServer();
    void closedBeforeAnsweringPostIsNotSentAgain_data();
    void closedBeforeAnsweringPostIsNotSentAgain();
    void loaderReadsPackagedFiles();

    void downloadSavesOnlyAWholeSuccess_data();
    void downloadSavesOnlyAWholeSuccess();
    void downloadOfUnknownSizeReportsTotalZero();
    void downloadAsksFromTheEventLoop();

    void clipRunsActionsAtTheirSteps();
    void clipLoopsAndJumps();
    void timedClockTicksOnlyWhileAClipPlays();

    void localStoreKeepsFlushedValues();
    void localStoreReportsAFailedFlush();

    void settingsComeFromFlagEnvironmentOrFile_data();
    void settingsComeFromFlagEnvironmentOrFile();
    void serverAddressKeepsSpaces();

    void digitFieldRefusesLetters();
    void fieldHoldsNoMoreThanItsMaximum_data();
    void fieldHoldsNoMoreThanItsMaximum();
    void focusedButtonSeesKeysAndListenerSeesEachKeyOnce();
};

void PlatformTest::initTestCase() {
    qRegisterMetaType<tovel::UrlVariables>();
}

// A load completes only when the status is a success and the whole body decodes. Any success
// status will do, as the 201 row shows, and an empty body decodes to an empty set. The 404 and 500
// rows have decodable bodies, so only their status can stop them; in "found=%zz" it is the escape
// that fails, since zz is not a hex number.
void PlatformTest::loaderCompletesOnlyOnDecodedSuccess_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("completes");
    QTest::newRow("success") << ScriptedPeer::ok("found=true").bytes << true;
    QTest::newRow("created") << ScriptedPeer::respond(201, "status=registered").bytes << true;
    QTest::newRow("empty success") << ScriptedPeer::ok("").bytes << true;
    QTest::newRow("not found with a decodable body")
        << ScriptedPeer::respond(404, "error=not%20found").bytes << false;
    QTest::newRow("server error") << ScriptedPeer::respond(500, "error=oops").bytes << false;
    QTest::newRow("html page") << ScriptedPeer::ok("<html><body>hello</body></html>").bytes
                               << false;
    QTest::newRow("broken escape") << ScriptedPeer::ok("found=%zz").bytes << false;
    QTest::newRow("cut short") << ScriptedPeer::cutShort("found=true&more=1", 5).bytes << false;
    QTest::newRow("garbage") << QByteArray("this is not http\r\n\r\n") << false;
}

void PlatformTest::loaderCompletesOnlyOnDecodedSuccess() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, completes);
    ScriptedPeer peer([reply](const ScriptedPeer::Request&) {
        return ScriptedPeer::Reply{reply, false, true};
    });
    TestPlatform platform(peer.url());
    auto* loader = platform->oneShotLoader(nullptr);
    QSignalSpy completed(loader, &VariablesLoader::completed);
    // The loader deletes itself when it is done. After the wait below only the spies may be used,
    // not the loader pointer.
    QSignalSpy destroyed(loader, &QObject::destroyed);
    loader->get(peer.url().resolved(QUrl(QStringLiteral("TovelApp/Vibrations.txt"))));
    QVERIFY(destroyed.wait(10'000)); // a one-shot loader goes once its request has ended
    // A destroyed loader can't emit anything more, so a count of zero is final here and not just
    // early.
    QCOMPARE(completed.size(), completes ? 1 : 0);
}

void PlatformTest::loaderCompletesNothingWhenNobodyListens() {
    TestPlatform platform;
    auto* loader = platform->oneShotLoader(nullptr);
    QSignalSpy completed(loader, &VariablesLoader::completed);
    QSignalSpy destroyed(loader, &QObject::destroyed);
    // Here no reply arrives at all. The loader must still end and go away, without reporting a
    // completion.
    loader->get(TestPlatform::unreachableServer());
    QVERIFY(destroyed.wait(10'000));
    QCOMPARE(completed.size(), 0);
}

void PlatformTest::loaderReadsPastAByteOrderMark_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("names"); // of the decoded pairs, in order
    const QByteArray mark = "\xEF\xBB\xBF";
    QTest::newRow("mark first") << mark + "TBNumberOfLinks=1\n&TBLink1name=A"
                                << QByteArrayList{"TBNumberOfLinks", "TBLink1name"};
    QTest::newRow("mark alone") << mark << QByteArrayList();
    QTest::newRow("only the first of two marks")
        << mark + mark + "a=1" << QByteArrayList{mark + 'a'};
    QTest::newRow("mark further on stays")
        << "a=1&" + mark + "b=2" << QByteArrayList{"a", mark + 'b'};
    QTest::newRow("part of a mark stays")
        << QByteArray("\xEF\xBB") + "a=1" << QByteArrayList{QByteArray("\xEF\xBB") + 'a'};
}

void PlatformTest::loaderReadsPastAByteOrderMark() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArrayList, names);
    ScriptedPeer peer([body](const ScriptedPeer::Request&) { return ScriptedPeer::ok(body); });
    TestPlatform platform(peer.url());
    VariablesLoader loader(platform->network());
    QSignalSpy completed(&loader, &VariablesLoader::completed);
    loader.get(peer.url());
    QVERIFY(completed.wait(10'000));
    const auto variables = completed.first().first().value<UrlVariables>();
    QByteArrayList decoded;
    for (const auto& [name, value] : variables.pairs())
        decoded << QByteArray::fromStdString(name);
    QCOMPARE(decoded, names);
}

void PlatformTest::loaderPostsAFormBody() {
    ScriptedPeer peer([](const ScriptedPeer::Request&) { return ScriptedPeer::ok("found=false"); });
    TestPlatform platform(peer.url());
    // Unlike a one-shot loader, this one belongs to the test and is still there after its request
    // has completed.
    VariablesLoader loader(platform->network());
    QSignalSpy completed(&loader, &VariablesLoader::completed);
    loader.post(platform->serverAddress(QStringLiteral("TovelApp/Bin/check.php")),
                UrlVariables{{"uid", "2020 1&2"}});
    QVERIFY(completed.wait(10'000));
    QCOMPARE(completed.first().first().value<UrlVariables>().value("found"), "false");
    const ScriptedPeer::Request& request = peer.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/TovelApp/Bin/check.php"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The body is decoded before it is compared, so the test asks for a value that survives the
    // trip and not for one particular way of escaping it.
    QCOMPARE(UrlVariables::decode(request.body.toStdString())->value("uid"), "2020 1&2");
}

void PlatformTest::loaderGivesUpOnASilentServer() {
    ScriptedPeer peer([](const ScriptedPeer::Request&) { return ScriptedPeer::held(); });
    TestPlatform platform(peer.url());
    auto* loader = platform->oneShotLoader(nullptr);
    // Short enough for the loader to give up well within the ten-second wait below.
    loader->setIdleTimeout(300);
    QSignalSpy completed(loader, &VariablesLoader::completed);
    QSignalSpy destroyed(loader, &QObject::destroyed);
    loader->get(peer.url());
    QVERIFY(destroyed.wait(10'000));
    QCOMPARE(completed.size(), 0);
    // The peer did receive the request and is still holding it, so it was the silence that ended
    // the load and not a failed connection.
    QCOMPARE(peer.heldCount(), 1);
}

void PlatformTest::closedBeforeAnsweringPostIsNotSentAgain_data() {
    QTest::addColumn<bool>("post");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("completes");
    // The server may have stored a post before it closed: sent again, it would be stored twice.
    QTest::newRow("a post fails") << true << 1 << false;
    // Reading twice harms nothing; Qt's one more try is kept.
    QTest::newRow("a get is tried again") << false << 2 << true;
}

void PlatformTest::closedBeforeAnsweringPostIsNotSentAgain() {
    QFETCH(bool, post);
    QFETCH(int, requests);
    QFETCH(bool, completes);
    // The first request is read and its connection closed unanswered; any after it is answered.
    int seen = 0;
    ScriptedPeer peer([&seen](const ScriptedPeer::Request&) {
        return ++seen == 1 ? ScriptedPeer::Reply{QByteArray(), false, true}
                           : ScriptedPeer::ok("status=received");
    });
    TestPlatform platform(peer.url());
    auto* loader = platform->oneShotLoader(nullptr);
    QSignalSpy completed(loader, &VariablesLoader::completed);
    QSignalSpy destroyed(loader, &QObject::destroyed);
    if (post)
        loader->post(platform->serverAddress(QStringLiteral("post.php")),
                     UrlVariables{{"Name", "Lina"}, {"spec", "Statics"}});
    else
        loader->get(platform->serverAddress(QStringLiteral("TovelApp/Vibrations.txt")));
    QVERIFY(destroyed.wait(10'000));
    QCOMPARE(peer.requests.size(), requests);
    QCOMPARE(completed.size(), completes ? 1 : 0);
    if (post)
        QCOMPARE(peer.requests.first().body, QByteArray("Name=Lina&spec=Statics"));
}

void PlatformTest::loaderReadsPackagedFiles() {
    TestPlatform platform;
    VariablesLoader loader(platform->network());
    QSignalSpy completed(&loader, &VariablesLoader::completed);
    loader.loadPackaged(QStringLiteral("Steam.txt"));
    // A caller may therefore connect its listener after the call and still hear the result.
    QCOMPARE(completed.size(), 0); // never from inside the call
    QVERIFY(completed.wait(5'000));
    const auto variables = completed.first().first().value<UrlVariables>();
    QVERIFY(variables.value("dat").starts_with("0.01 0.6117 0.001000 206.00"));
    QVERIFY(variables.contains("dat2"));

    VariablesLoader missing(platform->network());
    QSignalSpy nothing(&missing, &VariablesLoader::completed);
    missing.loadPackaged(QStringLiteral("NoSuchFile.txt"));
    // A missing file gives no signal to wait for, so the fall of the pending count to zero marks
    // the end of the attempt.
    QTRY_COMPARE(missing.pending(), 0);
    QCOMPARE(nothing.size(), 0);
}

void PlatformTest::downloadSavesOnlyAWholeSuccess_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("outcome");
    const QByteArray body(100'000, 'x');
    QTest::newRow("whole file") << ScriptedPeer::respond(200, body, "application/pdf").bytes
                                << false << int(Download::Outcome::Saved);
    QTest::newRow("not found") << ScriptedPeer::respond(404, "no such file").bytes << false
                               << int(Download::Outcome::Failed);
    QTest::newRow("server error") << ScriptedPeer::respond(503, "busy").bytes << false
                                  << int(Download::Outcome::Failed);
    QTest::newRow("dropped mid-body")
        << ScriptedPeer::cutShort(body, 40'000).bytes << false << int(Download::Outcome::Failed);
    QTest::newRow("cancelled at the prompt")
        << ScriptedPeer::respond(200, body).bytes << true << int(Download::Outcome::Cancelled);
}

void PlatformTest::downloadSavesOnlyAWholeSuccess() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, cancel);
    QFETCH(int, outcome);
    ScriptedPeer peer([reply](const ScriptedPeer::Request&) {
        return ScriptedPeer::Reply{reply, false, true};
    });
    TestPlatform platform(peer.url());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.pdf"));
    {
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the file that was here");
    }
    platform.chooser->answers.push_back(cancel ? QString() : path);
    Download* download = platform->downloads().start(
        QNetworkRequest(peer.url().resolved(QUrl(QStringLiteral("files/Lecture%201.pdf")))));
    QSignalSpy finished(download, &Download::finished);
    QVERIFY(finished.wait(10'000));
    QCOMPARE(finished.first().first().value<Download::Outcome>(), Download::Outcome(outcome));
    QCOMPARE(platform.chooser->proposed, QStringList{QStringLiteral("Lecture 1.pdf")});
    const bool saved = Download::Outcome(outcome) == Download::Outcome::Saved;
    QCOMPARE(contentsOf(path),
             saved ? QByteArray(100'000, 'x') : QByteArray("the file that was here"));
    // No temporary file is left beside the chosen one.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.pdf")});
}

void PlatformTest::downloadOfUnknownSizeReportsTotalZero() {
    // A chunked reply has no Content-Length, so the size is unknown until the end. The chunks hold
    // 5 and 6 bytes, the second starting with a space, and the chunk of length 0 closes the body.
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                               "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                               "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
    ScriptedPeer peer([chunked](const ScriptedPeer::Request&) {
        return ScriptedPeer::Reply{chunked, false, true};
    });
    TestPlatform platform(peer.url());
    QTemporaryDir folder;
    platform.chooser->answers.push_back(folder.filePath(QStringLiteral("a.pdf")));
    Download* download = platform->downloads().start(QNetworkRequest(peer.url()));
    QSignalSpy progress(download, &Download::progress);
    QSignalSpy finished(download, &Download::finished);
    QVERIFY(finished.wait(10'000));
    // Without this check the loop below would pass on an empty list. Each report gives the bytes
    // received and then the total, where an unknown total must be 0 and not the -1 that Qt's own
    // network replies use.
    QVERIFY(!progress.isEmpty());
    for (const auto& report : progress)
        QCOMPARE(report.at(1).toLongLong(), 0);
    QCOMPARE(progress.last().at(0).toLongLong(), 11);
    QCOMPARE(contentsOf(folder.filePath(QStringLiteral("a.pdf"))), QByteArray("hello world"));
}

void PlatformTest::downloadAsksFromTheEventLoop() {
    TestPlatform platform;
    platform.chooser->answers.push_back(QString());
    Download* download =
        platform->downloads().start(QNetworkRequest(TestPlatform::unreachableServer()));
    // The caller connects its progress listener after start(): nothing may have happened yet.
    QVERIFY(platform.chooser->proposed.isEmpty());
    QSignalSpy finished(download, &Download::finished);
    QVERIFY(finished.wait(5'000));
    QCOMPARE(platform.chooser->proposed.size(), 1);
}

void PlatformTest::clipRunsActionsAtTheirSteps() {
    StepClock clock(StepClock::Mode::Manual);
    Clip clip(QStringLiteral("clip"), clock, 5);
    QList<int> log;
    clip.setAction(3, [&] { log << 3; });
    clip.setAction(5, [&] { log << 5; });
    clip.setAction(1, [&] { log << 1; });
    // A new clip stands on step 1 and is already playing.
    QCOMPARE(clip.currentStep(), 1);
    QVERIFY(clip.isPlaying());
    // Moves from step 1 to 3. The log then holds only 3: standing on step 1 when its action was
    // set did not run that action.
    clock.advance(2);
    QCOMPARE(log, QList<int>{3});
    clock.advance(3); // 4, 5, then back to 1
    // The action of step 1 runs when the clip comes round to it again. The extra parentheses keep
    // the macro from splitting the list at its commas.
    QCOMPARE(log, (QList<int>{3, 5, 1}));
    QCOMPARE(clip.currentStep(), 1);
}

void PlatformTest::clipLoopsAndJumps() {
    StepClock clock(StepClock::Mode::Manual);
    Clip clip(QStringLiteral("clip"), clock, 4);
    int stops = 0;
    clip.setAction(1, [&] {
        ++stops;
        clip.stop();
    });
    // New clips play from the start, so this one has to be stopped before the clock moves. The ten
    // ticks that follow must leave it on step 1.
    clip.stop();
    clock.advance(10);
    QCOMPARE(clip.currentStep(), 1);
    clip.gotoAndPlay(2);
    // Two ticks take the clip from step 2 to 4, its last, without wrapping yet.
    clock.advance(2);
    QCOMPARE(clip.currentStep(), 4);
    clock.advance(1); // back to its first step, whose action stops it
    QCOMPARE(clip.currentStep(), 1);
    QVERIFY(!clip.isPlaying());
    // Only the arrival at step 1 counts. Neither setting the action there nor the direct call to
    // stop() ran it.
    QCOMPARE(stops, 1);
    clip.gotoAndStop(3);
    clock.advance(5);
    QCOMPARE(clip.currentStep(), 3);
    // play() goes on from the step where the clip was held, so one tick leads from 3 to 4.
    clip.play();
    clock.advance(1);
    QCOMPARE(clip.currentStep(), 4);
}

void PlatformTest::timedClockTicksOnlyWhileAClipPlays() {
    StepClock clock(StepClock::Mode::Timed);
    QVERIFY(!clock.isTicking());
    // Held by pointer so that the clip can be destroyed while the clock lives on.
    auto clip = std::make_unique<Clip>(QStringLiteral("clip"), clock, 3);
    // The new clip is playing, and that alone starts the clock.
    QVERIFY(clock.isTicking());
    QTRY_VERIFY(clock.elapsedSteps() >= 3);
    clip->stop();
    QVERIFY(!clock.isTicking());
    // Read while the clock stands still, so the later check can pass only if play() sets it going
    // again.
    const int stoppedAt = clock.elapsedSteps();
    clip->play();
    QTRY_VERIFY(clock.elapsedSteps() > stoppedAt);
    // The clip is still playing when it is destroyed; its end must release the clock just as
    // stop() does.
    clip.reset();
    QVERIFY(!clock.isTicking());
    // A manual clock doesn't tick by itself even though its clip is playing; it moves only through
    // advance().
    StepClock manual(StepClock::Mode::Manual);
    Clip still(QStringLiteral("still"), manual, 3);
    QVERIFY(!manual.isTicking());
}

void PlatformTest::localStoreKeepsFlushedValues() {
    QTemporaryDir folder;
    {
        LocalStore store(folder.path(), QStringLiteral("TovelApp"));
        // A value that was never set is reported as nullopt, which differs from a stored empty
        // string.
        QCOMPARE(store.get(QStringLiteral("uid")), std::nullopt);
        store.set(QStringLiteral("uid"), QStringLiteral("2020123"));
        QCOMPARE(store.get(QStringLiteral("uid")), QStringLiteral("2020123"));
        QVERIFY(store.flush());
    }
    // The first store is gone by now, so this one can know the value only from what was written to
    // the folder.
    LocalStore again(folder.path(), QStringLiteral("TovelApp"));
    QCOMPARE(again.get(QStringLiteral("uid")), QStringLiteral("2020123"));
}

void PlatformTest::localStoreReportsAFailedFlush() {
    QTemporaryDir folder;
    // The store's folder lies under a plain file, so nothing can be written there.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalStore store(folder.filePath(QStringLiteral("blocker/store")), QStringLiteral("TovelApp"));
    // Gives the flush something to write, so that it has to try the impossible folder.
    store.set(QStringLiteral("uid"), QStringLiteral("1"));
    QVERIFY(!store.flush());
}

void PlatformTest::settingsComeFromFlagEnvironmentOrFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("server"); // empty: refused
    QTest::newRow("default") << QStringList{} << QString() << QString() << "http://127.0.0.1:8080/";
    QTest::newRow("flag") << QStringList{"--server-url", "http://a.example:81/x"}
                          << "http://b.example/"
                          << "http://c.example/"
                          << "http://a.example:81/x/";
    QTest::newRow("environment") << QStringList{} << "https://b.example/"
                                 << "http://c.example/"
                                 << "https://b.example/";
    QTest::newRow("settings file") << QStringList{} << QString() << "http://c.example/app/"
                                   << "http://c.example/app/";
    QTest::newRow("the last flag wins")
        << QStringList{"--server-url", "http://a.example/", "--server-url", "http://d.example/"}
        << QString() << QString() << "http://d.example/";
    QTest::newRow("flag joined with =") << QStringList{"--server-url=http://a.example/"}
                                        << QString() << QString() << "http://a.example/";
    QTest::newRow("Qt's own options are let through")
        << QStringList{"-style", "fusion", "--server-url", "http://a.example/", "--reverse"}
        << QString() << QString() << "http://a.example/";
    QTest::newRow("unknown option")
        << QStringList{"--sever-url", "http://a.example/"} << QString() << QString() << QString();
    QTest::newRow("flag without value")
        << QStringList{"--server-url"} << QString() << QString() << QString();
    QTest::newRow("not a web address")
        << QStringList{"--server-url", "ftp://a.example/"} << QString() << QString() << QString();
    QTest::newRow("no host") << QStringList{"--server-url", "http://"} << QString() << QString()
                             << QString();
    QTest::newRow("bad environment")
        << QStringList{} << "file:///etc/passwd" << QString() << QString();
    QTest::newRow("bad file") << QStringList{} << QString() << "javascript:alert(1)" << QString();
}

void PlatformTest::settingsComeFromFlagEnvironmentOrFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, file);
    QFETCH(QString, server);
    QProcessEnvironment env;
    if (!environment.isEmpty())
        env.insert(QStringLiteral("TOVELAPP_SERVER_URL"), environment);
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath(QStringLiteral("TovelApp.ini"));
    if (!file.isEmpty()) {
        QSettings ini(settingsFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("ServerBaseUrl"), file);
        ini.setValue(QStringLiteral("QuickLink1"), QStringLiteral("https://uni.example/"));
    }
    QString error;
    const QList<AppSettings::AddressSetting> addressSettings{
        {QStringLiteral("QuickLink1"), QStringLiteral("a link"), QStringLiteral("none")}};
    const auto settings = AppSettings::load(QStringList{QStringLiteral("tovelapp")} + arguments,
                                            env, settingsFile, addressSettings, &error);
    if (server.isEmpty()) {
        QVERIFY(!settings);
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY2(settings, qPrintable(error));
    QCOMPARE(settings->serverBaseUrl.toString(), server);
    if (!file.isEmpty())
        QCOMPARE(settings->addresses.value(QStringLiteral("QuickLink1")).toString(),
                 QStringLiteral("https://uni.example/"));
}

void PlatformTest::serverAddressKeepsSpaces() {
    TestPlatform platform(QUrl(QStringLiteral("http://127.0.0.1:8080/base/")));
    const QUrl url = platform->serverAddress(QStringLiteral("TovelApp/Arabic 100.txt"));
    // The space is escaped in the encoded form but stays a plain space in the decoded path. The
    // path part of the base address is kept in front in both.
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:8080/base/TovelApp/Arabic%20100.txt"));
    QCOMPARE(url.path(), QStringLiteral("/base/TovelApp/Arabic 100.txt"));
}

void PlatformTest::digitFieldRefusesLetters() {
    QGraphicsScene scene;
    auto* field = new TextField(QStringLiteral("uid"));
    field->setDigitsOnly(true);
    scene.addItem(field);
    QGraphicsView view(&scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The field's widget comes with the first tap, as the student reaches it.
    QVERIFY(!field->hasSystemWidget());
    tovel::test::tapItem(view, field);
    QVERIFY(field->hasSystemWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12ab3 4"));
    QCOMPARE(field->text(), QStringLiteral("1234"));
    field->selectRange(0, 99);
    QCOMPARE(field->selectedText(), QStringLiteral("1234"));
}

void PlatformTest::fieldHoldsNoMoreThanItsMaximum_data() {
    QTest::addColumn<bool>("several");  // lines
    QTest::addColumn<bool>("digits");   // only
    QTest::addColumn<int>("maximum");   // code points
    QTest::addColumn<QString>("start"); // what the field holds, the caret after it
    QTest::addColumn<int>("caret");     // where the new text goes; -1 at the end
    QTest::addColumn<QString>("how");   // "type", "paste" or "set"
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("held");

    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units, one code point
    for (const bool several : {false, true}) {
        const char* lines = several ? "several lines: " : "one line: ";
        const auto row = [lines](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QLatin1String(lines) + QLatin1String(name)));
        };
        row("typing past the maximum changes nothing")
            << several << false << 5 << "abcde" << -1 << "type"
            << "f"
            << "abcde";
        row("typing up to the maximum") << several << false << 5 << "ab" << -1 << "type"
                                        << "cdefg"
                                        << "abcde";
        row("a paste is cut at the maximum") << several << false << 5 << "ab" << -1 << "paste"
                                             << "cdefgh"
                                             << "abcde";
        row("a paste in the middle keeps both ends")
            << several << false << 5 << "abcd" << 2 << "paste"
            << "XYZ"
            << "abXcd";
        row("code points, not UTF-16 units, are counted")
            << several << false << 3 << "" << -1 << "paste" << face + face + face
            << face + face + face;
        row("a surrogate pair is never split")
            << several << false << 3 << "a" << -1 << "paste" << face + face + face
            << QStringLiteral("a") + face + face;
        row("a CJK character counts one") << several << false << 4 << "" << -1 << "paste"
                                          << QStringLiteral("\u6f22\u5b57\u6f22\u5b57\u6f22")
                                          << QStringLiteral("\u6f22\u5b57\u6f22\u5b57");
        row("text set from the program is cut at its end")
            << several << false << 5 << "" << -1 << "set"
            << "abcdefg"
            << "abcde";
    }
    QTest::newRow("several lines: a line break counts one")
        << true << false << 5 << "" << -1 << "paste"
        << "ab\ncd\nef"
        << "ab\ncd";
    QTest::newRow("digits: a paste with a letter is refused")
        << false << true << 4 << "1" << -1 << "paste"
        << "23a"
        << "1";
    QTest::newRow("digits: a long paste of digits is cut")
        << false << true << 4 << "1" << -1 << "paste"
        << "234567"
        << "1234";
}

void PlatformTest::fieldHoldsNoMoreThanItsMaximum() {
    QFETCH(bool, several);
    QFETCH(bool, digits);
    QFETCH(int, maximum);
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, held);
    QGraphicsScene scene;
    auto* field = new TextField(QStringLiteral("field"),
                                several ? TextField::Lines::Several : TextField::Lines::Single);
    field->setSize(400, 120);
    if (digits)
        field->setDigitsOnly(true);
    field->setMaxLength(maximum);
    QCOMPARE(field->maxLength(), maximum);
    scene.addItem(field);
    QGraphicsView view(&scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    field->setFocus(); // the field makes its system widget when it first takes the focus
    QVERIFY(field->hasSystemWidget());
    field->setText(start);
    const int at = caret < 0 ? static_cast<int>(start.size()) : caret;
    field->selectRange(at, at);

    if (how == u"type") {
        QTest::keyClicks(field->widget(), input);
    } else if (how == u"paste") {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(field->widget(), Qt::Key_V, Qt::ControlModifier);
    } else {
        field->setText(input);
    }
    QCOMPARE(field->text(), held);
}

void PlatformTest::focusedButtonSeesKeysAndListenerSeesEachKeyOnce() {
    TestPlatform platform;
    QGraphicsScene scene;
    auto* button = new Button(QStringLiteral("EngALoadMore"), QStringLiteral("More"));
    button->setFocusable(true);
    scene.addItem(button);
    QGraphicsView view(&scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<int> heard;
    bool cancelBack = true;
    platform->keys().listen(button, [&](KeyPress& press) {
        heard << press.key;
        press.cancelDefault = cancelBack && Keys::isBack(press.key);
    });
    QSignalSpy buttonKeys(button, &Button::keyPressed);
    button->setFocus();
    QTest::keyClick(view.windowHandle(), Qt::Key_Shift);
    QCOMPARE(heard, QList<int>{Qt::Key_Shift});
    QCOMPARE(buttonKeys.size(), 1);
    // A cancelled Back goes no further than the listener.
    QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
    QCOMPARE(heard, (QList<int>{Qt::Key_Shift, Qt::Key_Escape}));
    QCOMPARE(buttonKeys.size(), 1);
    cancelBack = false;
    QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
    QCOMPARE(buttonKeys.size(), 2);
}

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
