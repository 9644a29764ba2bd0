#include "ScriptedPeer.h"
#include "ServerProcess.h"
#include "TestKit.h"

#include "catalogue/SubjectContainer.h"
#include "core/Navigation.h"
#include "platform/Button.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace tovel;
using namespace tovel::test;

namespace {

const QString vibrations = QStringLiteral("Files/Engineering/EngMenus/VibrationsLinks");

// Builds a links file in the form the pages read. With 2 files it gives TBNumberOfLinks=2, then a
// name and a url entry for TBLink1 and for TBLink2, all pointing to the same address. With 0 only
// the count line is left.
QByteArray listOf(int files, const QUrl& fileAddress) {
    QByteArray text = "TBNumberOfLinks=" + QByteArray::number(files);
    for (int n = 1; n <= files; ++n) {
        text += "\n&TBLink" + QByteArray::number(n) + "name=Book " + QByteArray::number(n);
        text += "\n&TBLink" + QByteArray::number(n) + "url=" + fileAddress.toEncoded();
    }
    return text + "\n";
}

// Counts the header along with the links, so a list of seven gives 8, and 0 means that not even a
// header was built.
int rowsOf(Stage& stage, const QString& page) {
    return static_cast<int>(stage.item(page + QStringLiteral("/links"))->childItems().size());
}

} // namespace

// How the app holds up when the makers' server is away, silent, restarted or talking
// nonsense, and when a download has nowhere to go.
class FaultsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test of its own; the one ending in _data supplies the
    // rows for its namesake.
    void serverDownAtStartUp();
    void serverThatNeverAnswers();
    void serverRestartedWhileTheAppRuns();
    void garbageListFile();
    void downloadToAPlaceThatCannotBeWritten_data();
    void downloadToAPlaceThatCannotBeWritten();

private:
    // The study tools need no server at all.
    static void verifyToolsWork(Stage& stage) {
        stage.tap(QStringLiteral("hometab"));
        stage.tap(QStringLiteral("Home/Gadgets/SteamTables"));
        stage.tap(QStringLiteral("Home/SteamTables/inp"));
        stage.type(QStringLiteral("100"));
        // The whole lambda runs again at each retry, so the button is tapped anew until the answer
        // appears. On failure the macro returns from this helper only, and the calling test
        // continues.
        QTRY_VERIFY([&] {
            stage.tap(QStringLiteral("Home/SteamTables/but"));
            return stage.item<Label>(QStringLiteral("Home/SteamTables/out"))
                ->text()
                .contains(QStringLiteral("101.42"));
        }());
        stage.tap(QStringLiteral("Home/SteamTables/closeb"));
    }
    static void openVibrations(Stage& stage) {
        stage.tap(QStringLiteral("filestab"));
        stage.tap(QStringLiteral("Files/EngineeringCourses"));
        stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/Vibrations"));
    }
};

void FaultsTest::serverDownAtStartUp() {
    TestPlatform platform;
    Stage stage(*platform);
    platform->clock().advance(89); // the check-in asks at its 90th step
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    // Nothing answered: the sign-up screen stays, and the app behind it still works.
    QVERIFY(stage.onScreen(QStringLiteral("SignUp")));
    stage.dismissSignUp();
    verifyToolsWork(stage);
    openVibrations(stage);
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    QVERIFY(stage.onScreen(vibrations));
    QCOMPARE(rowsOf(stage, vibrations), 0);
    QCOMPARE(stage.item<Label>(vibrations + QStringLiteral("/numpages"))->text(), "1");
    QVERIFY(stage.item(vibrations + QStringLiteral("/Contents"))->childItems().isEmpty());
}

void FaultsTest::serverThatNeverAnswers() {
    ScriptedPeer peer([](const ScriptedPeer::Request&) { return ScriptedPeer::held(); });
    TestPlatform platform(peer.url());
    platform->network().setTransferTimeout(300);
    Stage stage(*platform);
    platform->clock().advance(89);
    // The requests go out six at a time, as the network allows.
    QTRY_VERIFY(peer.heldCount() >= 6);
    // Every request gives up by itself, and none of them completes anything.
    QTRY_COMPARE_WITH_TIMEOUT(pendingRequests(&stage.root()), 0, 15'000);
    QVERIFY(stage.onScreen(QStringLiteral("SignUp")));
    stage.dismissSignUp();
    verifyToolsWork(stage);
    for (const CourseRecord& course : courses()) {
        const SubjectRecord& subject = subjectRecord(course.subject);
        const QString page =
            QStringLiteral("Files/%1/%2/%3")
                .arg(QLatin1String(subject.instance), QLatin1String(subject.holder),
                     QLatin1String(course.pageInstance));
        QCOMPARE(rowsOf(stage, page), 0);
    }
}

void FaultsTest::serverRestartedWhileTheAppRuns() {
    ServerProcess server;
    QVERIFY(server.start());
    QVERIFY(server.writeSampleContent());
    TestPlatform platform(server.baseUrl());
    Stage stage(*platform);
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    const QString design = QStringLiteral("Files/Engineering/EngMenus/Design1Links");
    QVERIFY(stage.item<Label>(design + QStringLiteral("/numpages"))->text().toInt() > 1);

    // The server goes away: the check-in's pass and a course's count find nobody.
    server.stop();
    platform->clock().advance(89);
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    QVERIFY(stage.onScreen(QStringLiteral("SignUp")));
    auto* signUp = stage.item(QStringLiteral("SignUp"));
    signUp->hide(); // out of the way of the taps below; the check-in hides it all the same
    stage.tap(QStringLiteral("filestab"));
    stage.tap(QStringLiteral("Files/EngineeringCourses"));
    stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/Design1"));
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    QVERIFY(stage.item(design + QStringLiteral("/Contents"))->childItems().isEmpty());

    // Back again: the next count and the next check-in reach it.
    QVERIFY(server.restart());
    stage.key(Qt::Key_Escape);
    stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/Design1"));
    QTRY_COMPARE(stage.item(design + QStringLiteral("/Contents"))->childItems().size(), 1);
    signUp->show();
    platform->clock().advance(96);
    QTRY_VERIFY(!stage.shown(QStringLiteral("Check")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp")));
}

void FaultsTest::garbageListFile() {
    ScriptedPeer peer([](const ScriptedPeer::Request& request) {
        const QString path = QUrl::fromPercentEncoding(request.target);
        if (path.endsWith(QStringLiteral("/Vibrations.txt")))
            return ScriptedPeer::ok("<html><body>\x01\xff garbage & nonsense %%</body></html>");
        if (path.endsWith(QStringLiteral("/Control.txt")))
            return ScriptedPeer::ok(listOf(7, QUrl(QStringLiteral("http://127.0.0.1:9/a.pdf"))));
        return ScriptedPeer::respond(404, "error=no such file");
    });
    TestPlatform platform(peer.url());
    Stage stage(*platform);
    stage.dismissSignUp();
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    openVibrations(stage);
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    QCOMPARE(rowsOf(stage, vibrations), 0);
    QVERIFY(stage.item(vibrations + QStringLiteral("/Contents"))->childItems().isEmpty());
    // The neighbouring course is unharmed.
    stage.key(Qt::Key_Escape);
    stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/Control"));
    const QString control = QStringLiteral("Files/Engineering/EngMenus/ControlLinks");
    QTRY_COMPARE(stage.item(control + QStringLiteral("/Contents"))->childItems().size(), 1);
    QCOMPARE(rowsOf(stage, control), 8); // seven rows and their header
}

void FaultsTest::downloadToAPlaceThatCannotBeWritten_data() {
    QTest::addColumn<QString>("place");
    // Three ways for a path to be unusable: a parent that is a file, a target that is itself a
    // folder, and parents that do not exist.
    QTest::newRow("under a plain file") << "blocker/Book 1.pdf";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a folder that is not there") << "missing/deeper/Book 1.pdf";
}

void FaultsTest::downloadToAPlaceThatCannotBeWritten() {
    QFETCH(QString, place);
    QByteArray list;
    ScriptedPeer peer([&list](const ScriptedPeer::Request& request) {
        if (request.target.endsWith("/Vibrations.txt"))
            return ScriptedPeer::ok(list);
        if (request.target.endsWith("/book.pdf"))
            return ScriptedPeer::respond(200, QByteArray(50'000, 'p'), "application/pdf");
        return ScriptedPeer::respond(404, "error=no such file");
    });
    list = listOf(1, peer.url().resolved(QUrl(QStringLiteral("files/book.pdf"))));
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));

    TestPlatform platform(peer.url());
    Stage stage(*platform);
    stage.dismissSignUp();
    QTRY_COMPARE(pendingRequests(&stage.root()), 0);
    openVibrations(stage);
    const QString row = vibrations + QStringLiteral("/links/TBLink1");
    QTRY_VERIFY(stage.onScreen(row));
    platform.chooser->answers.push_back(folder.filePath(place));
    stage.tap(row + QStringLiteral("/butt"));
    QTRY_COMPARE(platform.chooser->proposed.size(), 1);
    // Nothing is fetched into nowhere, nothing is left behind, and the app goes on.
    QTRY_VERIFY(platform->downloads().findChildren<Download*>().isEmpty());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("blocker"))).isFile());
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("blocker"))).size(), 0);
    QVERIFY(QDir(folder.filePath(QStringLiteral("folder"))).isEmpty());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("missing"))));
    stage.key(Qt::Key_Escape);
    QCOMPARE(stage.root().state(), nameText(state::submain));
}

// Supplies main with an application object; the moc include is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
