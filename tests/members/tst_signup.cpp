// The start-up check-in and the sign-up screen, driven through the whole app: taps and typing
// through the real view, the step clock by hand, the makers' server scripted on loopback (or
// the real one, at the end).
#include "MembersKit.h"
#include "ServerProcess.h"
#include "TestKit.h"
#include "core/Navigation.h"
#include "members/CheckIn.h"
#include "platform/Button.h"
#include "platform/Clip.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace tovel;
using namespace tovel::test;

namespace {

// Compared character for character with the label, including the spaces on both sides of the line
// break.
const QString registeredError =
    QStringLiteral("Error !! ID Found In Database \n Please Contact TovelTeam To Get This solved");

// Built by position below: uid, fname, mnum. All three are text, so swapping two of them would
// still compile.
struct Student {
    QString uid;
    QString fname;
    QString mnum;
};

// The check-in shows its first step from start-up, so it comes to its 90th 89 steps later.
constexpr int stepsToCheck = CheckIn::checkStep - 1;

const Student lina{QStringLiteral("20201234"), QStringLiteral("Lina"),
                   QStringLiteral("0791234567")};

LocalStore& store(TestPlatform& platform) {
    return platform->localStore(QStringLiteral("TovelApp"));
}

// What the store's file holds, as the next start of the app would read it. The file itself is
// read: another QSettings in this process would share the unflushed values in memory.
QString onDisk(TestPlatform& platform, const QString& key) {
    // Takes the first line that starts with the key and an equals sign; the sign keeps "uid" from
    // matching a longer key. The rest of the line is returned raw, without undoing any escapes, so
    // it suits plain values such as digits and simple names. A missing file or key gives a null
    // string, which QCOMPARE treats as equal to an empty one.
    QFile file(store(platform).fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QByteArray prefix = key.toUtf8() + '=';
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size()));
    }
    return {};
}

// Taps the field, selecting what it holds, and types over it.
void typeInto(Stage& stage, const QString& field, const QString& text) {
    stage.tap(QStringLiteral("SignUp/") + field);
    stage.type(text);
}

void openForm(Stage& stage) {
    stage.tap(QStringLiteral("SignUp/Welcome/openform"));
}

// Every field is typed over, so this also works on a form that is already filled in, as when a
// test edits it while a reply is outstanding.
void fillForm(Stage& stage, const Student& student) {
    typeInto(stage, QStringLiteral("uid"), student.uid);
    typeInto(stage, QStringLiteral("fname"), student.fname);
    typeInto(stage, QStringLiteral("mnum"), student.mnum);
}

// From the welcome to a sent form.
void signUp(Stage& stage, const Student& student) {
    // Returns right after the tap, without waiting for a reply. Replies meant for the check must
    // therefore be scripted before this call, or released by hand after it.
    openForm(stage);
    fillForm(stage, student);
    stage.tap(QStringLiteral("SignUp/but"));
}

// The pairs a registration must carry, no more and no fewer. Tests compare it through asMap(), so
// the order here does not matter.
UrlVariables registration(const Student& student) {
    return UrlVariables{{"fname", student.fname.toStdString()},
                        {"uid", student.uid.toStdString()},
                        {"mnum", student.mnum.toStdString()}};
}

// Posts a check as the app does and gives the reply's found, or "no reply".
QString askServerFound(const QUrl& base, const QString& uid) {
    TestPlatform platform(base);
    VariablesLoader* loader = platform->oneShotLoader(nullptr);
    QString found = QStringLiteral("no reply");
    // found is captured by reference and keeps its first value unless a reply completes, so a
    // request that ends without one also reports "no reply".
    QObject::connect(loader, &VariablesLoader::completed,
                     [&found](const UrlVariables& reply) { found = valueOf(reply, "found"); });
    // Waiting for the loader's destruction rather than for completed lets a failed request end the
    // wait early too. The spy is set up before the post so that it cannot miss the signal.
    QSignalSpy gone(loader, &QObject::destroyed);
    loader->post(platform->serverAddress(QStringLiteral("TovelApp/Bin/check.php")),
                 UrlVariables{{"uid", uid.toStdString()}});
    if (!gone.wait(10'000))
        return QStringLiteral("no reply");
    return found;
}

} // namespace

class SignUpTest : public QObject {
    Q_OBJECT
private slots:
    void checkInPostsStoredIdAtStep90_data();
    void checkInPostsStoredIdAtStep90();
    void checkInWithoutReplyRepeatsEveryPass_data();
    void checkInWithoutReplyRepeatsEveryPass();
    void anyCheckInReplyEndsCheckIn_data();
    void anyCheckInReplyEndsCheckIn();
    void repliesAfterTheFirstChangeNothing();

    void signUpScreenStartsAtWelcome();
    void fieldInput_data();
    void fieldInput();
    void checkReply_data();
    void checkReply();
    void registeredIdCanBeCorrected();
    void fieldsAreReadWhenReplyArrives();
    void twoTapsBeforeReply();
    void checkClosedUnansweredIsSentOnce();
    void thanksClipHidesSignUpAt106();

    void firstStartAgainstServer();
    void signUpReachesServer_data();
    void signUpReachesServer();
};

void SignUpTest::checkInPostsStoredIdAtStep90_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("posted");
    QTest::newRow("first run, empty store") << QString() << QStringLiteral("na");
    QTest::newRow("signed up before") << QStringLiteral("20201234") << QStringLiteral("20201234");
}

void SignUpTest::checkInPostsStoredIdAtStep90() {
    QFETCH(QString, stored);
    QFETCH(QString, posted);
    ScriptedMakers server;
    TestPlatform platform(server.url());
    if (!stored.isNull()) {
        store(platform).set(QStringLiteral("uid"), stored);
        QVERIFY(store(platform).flush());
    }
    Stage stage(*platform);
    auto* check = stage.item<Clip>(QStringLiteral("Check"));
    QVERIFY(stage.shown(QStringLiteral("Check")));
    QVERIFY(check->isPlaying());

    platform->clock().advance(stepsToCheck - 1);
    QCOMPARE(check->currentStep(), CheckIn::checkStep - 1);
    QCOMPARE(pendingRequests(check), 0);
    QCOMPARE(store(platform).get(QStringLiteral("uid")).has_value(), !stored.isNull());

    platform->clock().advance(1);
    QCOMPARE(check->currentStep(), CheckIn::checkStep);
    QCOMPARE(pendingRequests(check), 1);
    QCOMPARE(store(platform).get(QStringLiteral("uid")), std::optional<QString>(posted));
    // Kept in memory, not flushed: the disk holds only what was there before.
    QCOMPARE(onDisk(platform, QStringLiteral("uid")), stored);
    QTRY_COMPARE(server.posts(checkPath).size(), 1);
    QCOMPARE(asMap(server.posts(checkPath).first()),
             asMap(UrlVariables{{"uid", posted.toStdString()}}));
}

void SignUpTest::checkInWithoutReplyRepeatsEveryPass_data() {
    QTest::addColumn<ScriptedPeer::Reply>("reply");
    QTest::newRow("no answer") << ScriptedPeer::held();
    QTest::newRow("error status") << ScriptedPeer::respond(500, "found=true");
    QTest::newRow("not URL-encoded") << ScriptedPeer::ok("<html>Not here</html>");
    QTest::newRow("cut short") << ScriptedPeer::cutShort("found=false", 3);
    QTest::newRow("closed without an answer") << ScriptedPeer::Reply{QByteArray(), false, true};
}

void SignUpTest::checkInWithoutReplyRepeatsEveryPass() {
    QFETCH(ScriptedPeer::Reply, reply);
    ScriptedMakers server;
    server.always(checkPath, reply);
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* check = stage.item<Clip>(QStringLiteral("Check"));

    platform->clock().advance(stepsToCheck);
    for (int pass = 1; pass <= 3; ++pass) {
        QTRY_COMPARE(server.posts(checkPath).size(), pass);
        if (!reply.hold)
            QTRY_COMPARE(pendingRequests(check), 0);
        QVERIFY(stage.shown(QStringLiteral("SignUp")));
        QVERIFY(stage.shown(QStringLiteral("Check")));
        QVERIFY(check->isPlaying());
        QCOMPARE(valueOf(server.posts(checkPath).last(), "uid"), QStringLiteral("na"));
        platform->clock().advance(CheckIn::loopSteps);
    }
}

void SignUpTest::anyCheckInReplyEndsCheckIn_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("registered") << QByteArray("found=true");
    QTest::newRow("not registered") << QByteArray("found=false");
    QTest::newRow("no found") << QByteArray("status=ok");
    QTest::newRow("empty body") << QByteArray();
}

void SignUpTest::anyCheckInReplyEndsCheckIn() {
    QFETCH(QByteArray, body);
    ScriptedMakers server;
    server.queue(checkPath, {ScriptedPeer::ok(body)});
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* check = stage.item<Clip>(QStringLiteral("Check"));
    QVERIFY(stage.onScreen(QStringLiteral("SignUp/Welcome/openform")));

    platform->clock().advance(stepsToCheck);
    QTRY_VERIFY(!stage.shown(QStringLiteral("Check")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp")));
    QCOMPARE(check->currentStep(), 1);
    QVERIFY(!check->isPlaying());
    // The app beneath answers taps again.
    stage.tap(QStringLiteral("filestab"));
    QVERIFY(stage.shown(QStringLiteral("Files")));

    // Ended for the rest of the run: no further check-in.
    platform->clock().advance(3 * CheckIn::loopSteps);
    QCOMPARE(pendingRequests(check), 0);
    QCOMPARE(server.posts(checkPath).size(), 1);
}

void SignUpTest::repliesAfterTheFirstChangeNothing() {
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* check = stage.item<Clip>(QStringLiteral("Check"));
    platform->clock().advance(stepsToCheck + CheckIn::loopSteps);
    QTRY_COMPARE(server.peer.heldCount(), 2);

    // The first answer ends the check-in; the second comes to a check-in that has ended.
    server.peer.release(ScriptedPeer::ok("found=false"));
    QTRY_VERIFY(!stage.shown(QStringLiteral("Check")));
    platform->clock().advance(10);
    server.peer.release(ScriptedPeer::ok("found=true"));
    QTRY_COMPARE(pendingRequests(check), 0);
    QVERIFY(!stage.shown(QStringLiteral("Check")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp")));
    QCOMPARE(check->currentStep(), 1);
    QVERIFY(!check->isPlaying());
}

void SignUpTest::signUpScreenStartsAtWelcome() {
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* screen = stage.item<Clip>(QStringLiteral("SignUp"));
    QVERIFY(stage.onScreen(QStringLiteral("SignUp")));
    QVERIFY(stage.onScreen(QStringLiteral("Check")));
    QCOMPARE(screen->currentStep(), 1);
    QVERIFY(!screen->isPlaying());
    QVERIFY(stage.onScreen(QStringLiteral("SignUp/Welcome")));

    // The screen holds the app beneath it: the tab bar does not answer.
    stage.tap(QStringLiteral("filestab"));
    QVERIFY(!stage.shown(QStringLiteral("Files")));
    QCOMPARE(stage.root().state(), nameText(state::home));
    // The form is not in reach before the student asks for it.
    stage.tap(QStringLiteral("SignUp/uid"));
    stage.type(QStringLiteral("42"));
    QCOMPARE(stage.item<TextField>(QStringLiteral("SignUp/uid"))->text(), QString());
    // The check-in strip leaves the buttons free.
    const QRectF strip = stage.item(QStringLiteral("Check"))->sceneBoundingRect();
    QVERIFY(!strip.intersects(
        stage.item(QStringLiteral("SignUp/Welcome/openform"))->sceneBoundingRect()));
    QVERIFY(!strip.intersects(stage.item(QStringLiteral("SignUp/but"))->sceneBoundingRect()));

    openForm(stage);
    QCOMPARE(screen->currentStep(), 2);
    QVERIFY(!screen->isPlaying());
    QVERIFY(!stage.shown(QStringLiteral("SignUp/Welcome")));
    QVERIFY(stage.onScreen(QStringLiteral("SignUp/but")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp/ermsgm")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp/tm")));
    QVERIFY(stage.item<TextField>(QStringLiteral("SignUp/uid"))->digitsOnly());
    QVERIFY(stage.item<TextField>(QStringLiteral("SignUp/mnum"))->digitsOnly());
    QVERIFY(!stage.item<TextField>(QStringLiteral("SignUp/fname"))->digitsOnly());
    // The check-in goes on meanwhile.
    QVERIFY(stage.item<Clip>(QStringLiteral("Check"))->isPlaying());
}

void SignUpTest::fieldInput_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("uid refuses letters") << "uid"
                                         << "12ab3"
                                         << "123";
    QTest::newRow("mnum refuses signs and spaces") << "mnum"
                                                   << "+962 79-1"
                                                   << "962791";
    QTest::newRow("fname takes any text") << "fname"
                                          << "Lina Al-Ahmad 2"
                                          << "Lina Al-Ahmad 2";
    // No more than the makers' server takes.
    QTest::newRow("uid takes 32 digits") << "uid" << QString(33, u'2') << QString(32, u'2');
    QTest::newRow("fname takes 100 characters")
        << "fname" << QString(101, u'\u00d1') << QString(100, u'\u00d1');
    QTest::newRow("mnum takes 32 digits") << "mnum" << QString(33, u'7') << QString(32, u'7');
}

void SignUpTest::fieldInput() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    openForm(stage);
    auto* input = stage.item<TextField>(QStringLiteral("SignUp/") + field);

    typeInto(stage, field, typed);
    QCOMPARE(input->text(), kept);

    // Coming back to the field selects what it holds up to position 99, so typing replaces
    // that.
    stage.tap(field == u"uid" ? QStringLiteral("SignUp/fname") : QStringLiteral("SignUp/uid"));
    stage.tap(input);
    QCOMPARE(input->selectedText(), kept.left(99));
    stage.type(QStringLiteral("9"));
    QCOMPARE(input->text(), QStringLiteral("9") + kept.mid(99));
}

void SignUpTest::checkReply_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("registered");
    QTest::newRow("true") << QByteArray("found=true") << true;
    QTest::newRow("true among other variables") << QByteArray("status=ok&found=true") << true;
    QTest::newRow("True") << QByteArray("found=True") << false;
    QTest::newRow("TRUE") << QByteArray("found=TRUE") << false;
    QTest::newRow("true and a space") << QByteArray("found=true%20") << false;
    QTest::newRow("false") << QByteArray("found=false") << false;
    QTest::newRow("empty found") << QByteArray("found=") << false;
    QTest::newRow("no found") << QByteArray("status=ok") << false;
    QTest::newRow("empty body") << QByteArray() << false;
}

void SignUpTest::checkReply() {
    QFETCH(QByteArray, body);
    QFETCH(bool, registered);
    ScriptedMakers server;
    server.queue(checkPath, {ScriptedPeer::ok(body)});
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* screen = stage.item(QStringLiteral("SignUp"));
    signUp(stage, lina);

    QTRY_COMPARE(server.posts(checkPath).size(), 1);
    QCOMPARE(asMap(server.posts(checkPath).first()),
             asMap(UrlVariables{{"uid", lina.uid.toStdString()}}));
    if (registered) {
        QTRY_VERIFY(stage.onScreen(QStringLiteral("SignUp/ermsgm")));
        QCOMPARE(stage.item<Label>(QStringLiteral("SignUp/ermsgm/mss"))->text(), registeredError);
        QTRY_COMPARE(pendingRequests(screen), 0);
        QVERIFY(server.posts(registerPath).isEmpty());
        QVERIFY(!stage.shown(QStringLiteral("SignUp/tm")));
        QVERIFY(!store(platform).get(QStringLiteral("uid")));
        QCOMPARE(stage.item<TextField>(QStringLiteral("SignUp/uid"))->text(), lina.uid);
        return;
    }
    QTRY_VERIFY(stage.onScreen(QStringLiteral("SignUp/tm")));
    QVERIFY(stage.item<Clip>(QStringLiteral("SignUp/tm"))->isPlaying());
    QVERIFY(!stage.shown(QStringLiteral("SignUp/ermsgm")));
    QCOMPARE(stage.item<Label>(QStringLiteral("SignUp/ermsgm/mss"))->text(), QString());
    // Flushed: on the disk at once.
    QCOMPARE(onDisk(platform, QStringLiteral("uid")), lina.uid);
    QCOMPARE(onDisk(platform, QStringLiteral("fname")), lina.fname);
    QCOMPARE(onDisk(platform, QStringLiteral("mnum")), lina.mnum);
    QTRY_COMPARE(server.posts(registerPath).size(), 1);
    QCOMPARE(asMap(server.posts(registerPath).first()), asMap(registration(lina)));
}

void SignUpTest::registeredIdCanBeCorrected() {
    ScriptedMakers server;
    server.queue(checkPath, {ScriptedPeer::ok("found=true"), ScriptedPeer::ok("found=false")});
    TestPlatform platform(server.url());
    Stage stage(*platform);
    signUp(stage, lina);
    QTRY_VERIFY(stage.shown(QStringLiteral("SignUp/ermsgm")));

    const Student corrected{QStringLiteral("20201243"), lina.fname, lina.mnum};
    typeInto(stage, QStringLiteral("uid"), corrected.uid);
    stage.tap(QStringLiteral("SignUp/but"));
    QTRY_VERIFY(stage.shown(QStringLiteral("SignUp/tm")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp/ermsgm")));
    QCOMPARE(stage.item<Label>(QStringLiteral("SignUp/ermsgm/mss"))->text(), QString());
    QCOMPARE(valueOf(server.posts(checkPath).last(), "uid"), corrected.uid);
    QCOMPARE(onDisk(platform, QStringLiteral("uid")), corrected.uid);
    QTRY_COMPARE(server.posts(registerPath).size(), 1);
    QCOMPARE(asMap(server.posts(registerPath).first()), asMap(registration(corrected)));
}

void SignUpTest::fieldsAreReadWhenReplyArrives() {
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    signUp(stage, lina);
    QTRY_COMPARE(server.peer.heldCount(), 1);

    const Student edited{QStringLiteral("20207777"), QStringLiteral("Omar"),
                         QStringLiteral("0780000000")};
    fillForm(stage, edited);
    server.peer.release(ScriptedPeer::ok("found=false"));
    QTRY_COMPARE(server.posts(registerPath).size(), 1);
    QCOMPARE(asMap(server.posts(registerPath).first()), asMap(registration(edited)));
    QCOMPARE(valueOf(server.posts(checkPath).first(), "uid"), lina.uid);
    QCOMPARE(onDisk(platform, QStringLiteral("uid")), edited.uid);
    QCOMPARE(onDisk(platform, QStringLiteral("fname")), edited.fname);
    QCOMPARE(onDisk(platform, QStringLiteral("mnum")), edited.mnum);
}

void SignUpTest::twoTapsBeforeReply() {
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* thanks = stage.item<Clip>(QStringLiteral("SignUp/tm"));
    signUp(stage, lina);
    stage.tap(QStringLiteral("SignUp/but"));
    QTRY_COMPARE(server.peer.heldCount(), 2);

    server.peer.release(ScriptedPeer::ok("found=false"));
    QTRY_VERIFY(thanks->isPlaying());
    platform->clock().advance(10);
    server.peer.release(ScriptedPeer::ok("found=false"));
    QTRY_COMPARE(server.posts(registerPath).size(), 2);
    // The second sign-up leaves the thanks clip playing on from where it was.
    QCOMPARE(thanks->currentStep(), 11);
    QVERIFY(thanks->isPlaying());
    QCOMPARE(asMap(server.posts(registerPath).at(1)), asMap(registration(lina)));
    QCOMPARE(onDisk(platform, QStringLiteral("uid")), lina.uid);
}

void SignUpTest::checkClosedUnansweredIsSentOnce() {
    ScriptedMakers server;
    // The tap's check is closed unanswered; one sent again would be answered and sign up.
    server.queue(checkPath, {ScriptedPeer::Reply{QByteArray(), false, true}});
    server.always(checkPath, ScriptedPeer::ok("found=false"));
    TestPlatform platform(server.url());
    Stage stage(*platform);
    signUp(stage, lina);
    QTRY_COMPARE(server.posts(checkPath).size(), 1);
    QTRY_COMPARE(pendingRequests(stage.item(QStringLiteral("SignUp"))), 0);
    QCOMPARE(server.posts(checkPath).size(), 1);
    QVERIFY(server.posts(registerPath).isEmpty());
    QVERIFY(!stage.shown(QStringLiteral("SignUp/tm")));
    QVERIFY(!stage.shown(QStringLiteral("SignUp/ermsgm")));
    QVERIFY(!store(platform).get(QStringLiteral("uid")));
}

void SignUpTest::thanksClipHidesSignUpAt106() {
    ScriptedMakers server;
    server.queue(checkPath, {ScriptedPeer::ok("found=false")});
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* thanks = stage.item<Clip>(QStringLiteral("SignUp/tm"));
    signUp(stage, lina);
    QTRY_VERIFY(thanks->isPlaying());
    QCOMPARE(thanks->currentStep(), 1);

    platform->clock().advance(104);
    QVERIFY(stage.shown(QStringLiteral("SignUp")));
    platform->clock().advance(1);
    QCOMPARE(thanks->currentStep(), 106);
    QVERIFY(!stage.shown(QStringLiteral("SignUp")));
    // It plays on to its first step and rests there.
    platform->clock().advance(thanks->steps() - 106 + 1);
    QCOMPARE(thanks->currentStep(), 1);
    QVERIFY(!thanks->isPlaying());
    platform->clock().advance(200);
    QCOMPARE(thanks->currentStep(), 1);
    QVERIFY(!stage.shown(QStringLiteral("SignUp")));
}

void SignUpTest::firstStartAgainstServer() {
    ServerProcess server;
    QVERIFY(server.start());
    TestPlatform platform(server.baseUrl());
    Stage stage(*platform);
    platform->clock().advance(stepsToCheck);
    QTRY_VERIFY_WITH_TIMEOUT(!stage.shown(QStringLiteral("SignUp")), 10'000);
    QVERIFY(!stage.shown(QStringLiteral("Check")));
    QCOMPARE(store(platform).get(QStringLiteral("uid")),
             std::optional<QString>(QStringLiteral("na")));
}

void SignUpTest::signUpReachesServer_data() {
    QTest::addColumn<Student>("student");
    QTest::newRow("ordinary") << Student{QStringLiteral("20195501"), QStringLiteral("Sara"),
                                         QStringLiteral("0795550101")};
    // The longest of each that the fields take, and the server too.
    QTest::newRow("every field at its maximum")
        << Student{QString(32, u'3'), QString(100, u'\u00d1'), QString(32, u'7')};
}

void SignUpTest::signUpReachesServer() {
    QFETCH(Student, student);
    ServerProcess server;
    QVERIFY(server.start());
    QCOMPARE(askServerFound(server.baseUrl(), student.uid), QStringLiteral("false"));
    {
        TestPlatform platform(server.baseUrl());
        Stage stage(*platform);
        signUp(stage, student);
        QTRY_VERIFY_WITH_TIMEOUT(stage.shown(QStringLiteral("SignUp/tm")), 10'000);
        QCOMPARE(onDisk(platform, QStringLiteral("uid")), student.uid);
        QTRY_VERIFY_WITH_TIMEOUT(pendingRequests(stage.item(QStringLiteral("SignUp"))) == 0,
                                 10'000);
    }
    QCOMPARE(askServerFound(server.baseUrl(), student.uid), QStringLiteral("true"));

    // Another phone, the same ID: the form now says it is taken.
    TestPlatform other(server.baseUrl());
    Stage stage(*other);
    signUp(stage, student);
    QTRY_VERIFY_WITH_TIMEOUT(stage.shown(QStringLiteral("SignUp/ermsgm")), 10'000);
    QCOMPARE(stage.item<Label>(QStringLiteral("SignUp/ermsgm/mss"))->text(), registeredError);
    QVERIFY(!stage.shown(QStringLiteral("SignUp/tm")));
}

QTEST_MAIN(SignUpTest)
#include "tst_signup.moc"
