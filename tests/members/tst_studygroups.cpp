// The study-group request form of the Study Groups tab, driven through the whole app, against
// a scripted makers' server and, at the end, the real one.
#include "MembersKit.h"
#include "ServerProcess.h"
#include "TestKit.h"
#include "core/CourseTable.h"
#include "platform/Button.h"
#include "platform/Clip.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <sqlite3.h>

#include <memory>
#include <string>

using namespace tovel;
using namespace tovel::test;

namespace {

// Both notes are compared whole with the text of Notifi/messagetxt, so the spacing, the spelling
// and the line break in missingNote all count.
const QString thanksNote = QStringLiteral("Thank You !  We Will Call You Soon .");
const QString missingNote =
    QStringLiteral("Sorry ! Submition Failed Please Make Sure \n That All Fields Are Not Empty ");

// The form's text fields, each with what a test types into it.
struct Request {
    QString name = QStringLiteral("Lina Haddad");
    QString phone = QStringLiteral("0791234567");
    QString email = QStringLiteral("lina@example.com");
    QString uniId = QStringLiteral("20201234");
    // An index into the drop-down, not into courses(): entry 0 is the "Choose Course" prompt, so
    // 10 picks the tenth course, courses()[9].
    int course = 10;
    QString spec = QStringLiteral("Thermodynamics before the midterm, evenings");
};

// These are the items' names on the form, which differ from the posted ones: UniId goes out as num
// and Specification as spec. The course is left out because it is a drop-down, and it keeps its
// choice when a reply empties the rest.
constexpr const char* textFields[] = {"Name", "phonenumber", "Email", "UniId", "Specification"};

QString path(const char* child) {
    return QStringLiteral("StudyGroups/") + QLatin1String(child);
}

TextField* field(Stage& stage, const char* name) {
    return stage.item<TextField>(path(name));
}

DropDown* courseList(Stage& stage) {
    return stage.item<DropDown>(path("Course"));
}

// Tests that tap or type on the form call this first; the sign-up has to be dismissed before the
// tab is tapped.
void openForm(Stage& stage) {
    stage.dismissSignUp();
    stage.tap(QStringLiteral("studygroupstab"));
}

// Sets the values on the items directly instead of pressing keys; digitFields covers typing. Every
// entry is overwritten, even with an empty string, so a second call leaves nothing from the first.
void fill(Stage& stage, const Request& request) {
    field(stage, "Name")->setText(request.name);
    field(stage, "phonenumber")->setText(request.phone);
    field(stage, "Email")->setText(request.email);
    field(stage, "UniId")->setText(request.uniId);
    field(stage, "Specification")->setText(request.spec);
    courseList(stage)->setSelectedIndex(request.course);
}

// Takes a drop-down index from 1 to courses().size(). The prompt at index 0 has no title:
// subtracting one would give -1, which the cast turns into a huge subscript.
QString courseTitle(int index) {
    const std::string_view title = courses()[static_cast<std::size_t>(index - 1)].title;
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

// The variables the server should receive for an accepted request. Email is listed even when it is
// empty, so the row without an e-mail still expects the entry, with no value. The course goes out
// as its title, not its index, so this must not be called with course 0.
UrlVariables posted(const Request& request) {
    return UrlVariables{{"Name", request.name.toStdString()},
                        {"phonenumber", request.phone.toStdString()},
                        {"Email", request.email.toStdString()},
                        {"course", courseTitle(request.course).toStdString()},
                        {"num", request.uniId.toStdString()},
                        {"spec", request.spec.toStdString()}};
}

// Looks at the text fields only. The chosen course stays after a reply, so callers check it
// separately.
bool fieldsEmpty(Stage& stage) {
    for (const char* name : textFields) {
        if (!field(stage, name)->text().isEmpty())
            return false;
    }
    return true;
}

// The counterpart of fieldsEmpty for a refused or failed request. It leaves out the course too, so
// a true result says nothing about the drop-down.
bool fieldsHold(Stage& stage, const Request& request) {
    return field(stage, "Name")->text() == request.name &&
           field(stage, "phonenumber")->text() == request.phone &&
           field(stage, "Email")->text() == request.email &&
           field(stage, "UniId")->text() == request.uniId &&
           field(stage, "Specification")->text() == request.spec;
}

// Fills the field up to its maximum with the filler, then types one more character at its end
// and pastes a text one longer over all of it, as a student would; gives what the field held
// after each of the two.
QStringList overfill(Stage& stage, const QString& name, int maximum, QChar filler) {
    auto* input = stage.item<TextField>(QStringLiteral("StudyGroups/") + name);
    QStringList held;
    input->setText(QString(maximum, filler));
    stage.tap(input);
    input->selectRange(maximum, maximum); // the caret at the end, the selection gone
    stage.type(QStringLiteral("9"));
    held << input->text();
    QGuiApplication::clipboard()->setText(QString(maximum + 1, filler));
    QTest::keyClick(input->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input->widget(), Qt::Key_V, Qt::ControlModifier);
    held << input->text();
    return held;
}

// Whether some table of the server's database holds a row with every one of these values,
// whatever the server names its tables and columns. Opened read-only, beside the server.
bool databaseHoldsRow(const QString& file, const QStringList& values) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle gets its owner before the result is checked, because SQLite usually hands one
    // back even when opening fails, and that one must be closed as well.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    if (opened != SQLITE_OK)
        return false;
    // The server may hold a lock while it writes. SQLite then retries for up to five seconds
    // instead of reporting a busy database at once.
    sqlite3_busy_timeout(db.get(), 5'000);
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
    // If the SQL can't be prepared, the statement stays null and the loops below skip it. A query
    // that fails therefore counts as finding no row, not as an error.
    const auto prepare = [&db](const QByteArray& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db.get(), sql.constData(), static_cast<int>(sql.size()), &statement,
                           nullptr);
        return Statement(statement, &sqlite3_finalize);
    };
    // SQLite converts numbers to text here, so an ID stored as the integer 20201234 would still
    // match. A phone number stored as an integer would not: 0791234567 would come back as
    // 791234567. A NULL column becomes a null QString, which Qt treats as equal to an empty one.
    const auto text = [](sqlite3_stmt* statement, int column) {
        const auto* bytes = sqlite3_column_text(statement, column);
        return bytes ? QString::fromUtf8(reinterpret_cast<const char*>(bytes)) : QString();
    };
    QStringList tables;
    const Statement list = prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    while (list && sqlite3_step(list.get()) == SQLITE_ROW)
        tables << text(list.get(), 0);
    for (const QString& table : tables) {
        QString quoted = table;
        // Inside a quoted SQL identifier a double quote is written twice, so a table called a"b is
        // queried as "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        const Statement rows = prepare("SELECT * FROM \"" + quoted.toUtf8() + '"');
        // Any result other than SQLITE_ROW ends the table, whether that is its last row or an
        // error.
        while (rows && sqlite3_step(rows.get()) == SQLITE_ROW) {
            QStringList row;
            for (int column = 0; column < sqlite3_column_count(rows.get()); ++column)
                row << text(rows.get(), column);
            // Each value may sit in any column, so column order and extra columns such as a row ID
            // don't matter. All values must be in the same row, though; finding them spread over
            // several rows is not enough.
            if (std::all_of(values.cbegin(), values.cend(),
                            [&row](const QString& value) { return row.contains(value); }))
                return true;
        }
    }
    return false;
}

} // namespace

class StudyGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyWithCourseList();
    void courseListOpensOnTopAndScrolls();
    void digitFields_data();
    void digitFields();
    void fieldsTakeNoMoreThanTheServer_data();
    void fieldsTakeNoMoreThanTheServer();
    void request_data();
    void request();
    void noteStaysForTheLatestTap();
    void eachReplyEmptiesTheFields();
    void failedRequestKeepsTheFields_data();
    void failedRequestKeepsTheFields();
    void requestReachesServerStore_data();
    void requestReachesServerStore();
};

void StudyGroupsTest::startsEmptyWithCourseList() {
    TestPlatform platform;
    Stage stage(*platform);
    QVERIFY(!stage.shown(QStringLiteral("StudyGroups/Notifi")));
    QVERIFY(fieldsEmpty(stage));
    QStringList expected{QStringLiteral("Choose Course")};
    for (int i = 1; i <= static_cast<int>(courses().size()); ++i)
        expected << courseTitle(i);
    QCOMPARE(courseList(stage)->items(), expected);
    QCOMPARE(courseList(stage)->selectedLabel(), QStringLiteral("Choose Course"));
}

// The list of 55 items is longer than the stage: it scrolls, and every course can be reached
// and picked, over the fields and the button below the list's box.
void StudyGroupsTest::courseListOpensOnTopAndScrolls() {
    TestPlatform platform;
    Stage stage(*platform);
    openForm(stage);
    const QStringList problems = stage.tryEveryListItem(path("Course"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The last pick stands, and is what a request sends.
    QCOMPARE(courseList(stage)->selectedLabel(), courseTitle(static_cast<int>(courses().size())));
}

void StudyGroupsTest::digitFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("phone refuses letters") << "phonenumber"
                                           << "07ab91"
                                           << "0791";
    QTest::newRow("university ID refuses signs") << "UniId"
                                                 << "2020-12 34"
                                                 << "20201234";
    QTest::newRow("name takes any text") << "Name"
                                         << "Omar 2nd"
                                         << "Omar 2nd";
    QTest::newRow("e-mail takes any text") << "Email"
                                           << "o.x+1@uni.edu"
                                           << "o.x+1@uni.edu";
    QTest::newRow("Specification takes any text") << "Specification"
                                                  << "Statics; 3-4 students"
                                                  << "Statics; 3-4 students";
}

void StudyGroupsTest::digitFields() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TestPlatform platform;
    Stage stage(*platform);
    openForm(stage);
    stage.tap(QStringLiteral("StudyGroups/") + name);
    stage.type(typed);
    QCOMPARE(stage.item<TextField>(QStringLiteral("StudyGroups/") + name)->text(), kept);
}

void StudyGroupsTest::fieldsTakeNoMoreThanTheServer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QChar>("filler");
    QTest::newRow("name: 100 characters") << "Name" << 100 << QChar(u'\u00d1');
    QTest::newRow("phone: 32 digits") << "phonenumber" << 32 << QChar(u'7');
    QTest::newRow("university ID: 32 digits") << "UniId" << 32 << QChar(u'2');
    QTest::newRow("e-mail: 254 characters") << "Email" << 254 << QChar(u'e');
    QTest::newRow("Specification: 2,000 characters") << "Specification" << 2000 << QChar(u'\u6f22');
}

void StudyGroupsTest::fieldsTakeNoMoreThanTheServer() {
    QFETCH(QString, name);
    QFETCH(int, maximum);
    QFETCH(QChar, filler);
    TestPlatform platform;
    Stage stage(*platform);
    openForm(stage);
    const QString full(maximum, filler);
    QCOMPARE(overfill(stage, name, maximum, filler), (QStringList{full, full}));
}

void StudyGroupsTest::request_data() {
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("accepted");
    const Request full;
    Request noEmail;
    noEmail.email.clear();
    Request spacesForName;
    spacesForName.name = QStringLiteral("   ");
    Request lastCourse;
    lastCourse.course = static_cast<int>(courses().size());
    Request noName;
    noName.name.clear();
    Request noPhone;
    noPhone.phone.clear();
    Request noUniId;
    noUniId.uniId.clear();
    Request noSpec;
    noSpec.spec.clear();
    Request noCourse;
    noCourse.course = 0;
    QTest::newRow("every entry") << full << true;
    QTest::newRow("no e-mail") << noEmail << true;
    QTest::newRow("name of spaces") << spacesForName << true;
    QTest::newRow("last course") << lastCourse << true;
    QTest::newRow("no name") << noName << false;
    QTest::newRow("no phone") << noPhone << false;
    QTest::newRow("no university ID") << noUniId << false;
    QTest::newRow("no Specification") << noSpec << false;
    QTest::newRow("no course chosen") << noCourse << false;
}

void StudyGroupsTest::request() {
    QFETCH(Request, request);
    QFETCH(bool, accepted);
    ScriptedMakers server;
    TestPlatform platform(server.url());
    Stage stage(*platform);
    auto* form = stage.item(QStringLiteral("StudyGroups"));
    auto* note = stage.item<Clip>(path("Notifi"));
    openForm(stage);
    fill(stage, request);
    stage.tap(path("submitbtn"));

    QVERIFY(stage.onScreen(path("Notifi")));
    QCOMPARE(note->currentStep(), 2);
    QVERIFY(note->isPlaying());
    if (!accepted) {
        QCOMPARE(stage.item<Label>(path("Notifi/messagetxt"))->text(), missingNote);
        QCOMPARE(pendingRequests(form), 0);
        QVERIFY(fieldsHold(stage, request));
        return;
    }
    QCOMPARE(stage.item<Label>(path("Notifi/messagetxt"))->text(), thanksNote);
    QTRY_COMPARE(server.posts(studyGroupPath).size(), 1);
    QCOMPARE(asMap(server.posts(studyGroupPath).first()), asMap(posted(request)));
    QTRY_VERIFY(fieldsEmpty(stage));
    QCOMPARE(courseList(stage)->selectedIndex(), request.course);
}

void StudyGroupsTest::noteStaysForTheLatestTap() {
    TestPlatform platform;
    Stage stage(*platform);
    auto* note = stage.item<Clip>(path("Notifi"));
    openForm(stage);
    stage.tap(path("submitbtn"));
    platform->clock().advance(100);
    QCOMPARE(note->currentStep(), 102);

    stage.tap(path("submitbtn"));
    QCOMPARE(note->currentStep(), 2);
    platform->clock().advance(196);
    QVERIFY(stage.shown(path("Notifi")));
    platform->clock().advance(1);
    QCOMPARE(note->currentStep(), 199);
    QVERIFY(!stage.shown(path("Notifi")));
    // On to its first step, where it rests.
    platform->clock().advance(note->steps() - 199 + 1);
    QCOMPARE(note->currentStep(), 1);
    QVERIFY(!note->isPlaying());
    platform->clock().advance(300);
    QCOMPARE(note->currentStep(), 1);

    // A tap after it has gone brings it back.
    stage.tap(path("submitbtn"));
    QVERIFY(stage.shown(path("Notifi")));
    QCOMPARE(note->currentStep(), 2);
}

void StudyGroupsTest::eachReplyEmptiesTheFields() {
    ScriptedMakers server;
    server.always(studyGroupPath, ScriptedPeer::held());
    TestPlatform platform(server.url());
    Stage stage(*platform);
    openForm(stage);
    const Request first;
    fill(stage, first);
    stage.tap(path("submitbtn"));
    Request second;
    second.name = QStringLiteral("Omar Saleh");
    second.course = 3;
    fill(stage, second);
    stage.tap(path("submitbtn"));
    QTRY_COMPARE(server.peer.heldCount(), 2);
    QCOMPARE(asMap(server.posts(studyGroupPath).at(0)), asMap(posted(first)));
    QCOMPARE(asMap(server.posts(studyGroupPath).at(1)), asMap(posted(second)));

    // The student has started on a third request when the answers come.
    field(stage, "Name")->setText(QStringLiteral("Rana"));
    server.peer.release(ScriptedPeer::ok("status=received"));
    QTRY_VERIFY(fieldsEmpty(stage));
    field(stage, "Specification")->setText(QStringLiteral("Dynamics"));
    server.peer.release(ScriptedPeer::ok("status=received"));
    QTRY_VERIFY(fieldsEmpty(stage));
    QCOMPARE(courseList(stage)->selectedIndex(), second.course);
}

void StudyGroupsTest::failedRequestKeepsTheFields_data() {
    QTest::addColumn<ScriptedPeer::Reply>("reply");
    QTest::newRow("error status") << ScriptedPeer::respond(500, "status=received");
    QTest::newRow("not URL-encoded") << ScriptedPeer::ok("<html>Saved</html>");
    QTest::newRow("cut short") << ScriptedPeer::cutShort("status=received", 4);
    QTest::newRow("closed without an answer") << ScriptedPeer::Reply{QByteArray(), false, true};
}

void StudyGroupsTest::failedRequestKeepsTheFields() {
    QFETCH(ScriptedPeer::Reply, reply);
    ScriptedMakers server;
    // Only the first post fails: one sent again would be acknowledged and empty the fields.
    server.queue(studyGroupPath, {reply});
    TestPlatform platform(server.url());
    Stage stage(*platform);
    openForm(stage);
    const Request request;
    fill(stage, request);
    stage.tap(path("submitbtn"));
    QCOMPARE(stage.item<Label>(path("Notifi/messagetxt"))->text(), thanksNote);
    QTRY_COMPARE(server.posts(studyGroupPath).size(), 1);
    QTRY_COMPARE(pendingRequests(stage.item(QStringLiteral("StudyGroups"))), 0);
    QCOMPARE(server.posts(studyGroupPath).size(), 1);
    QVERIFY(fieldsHold(stage, request));
}

void StudyGroupsTest::requestReachesServerStore_data() {
    QTest::addColumn<Request>("request");
    Request ordinary;
    ordinary.name = QStringLiteral("Yara Nasser");
    ordinary.spec = QStringLiteral("Fluid Mechanics II, weekends, 4 students");
    QTest::newRow("ordinary") << ordinary;
    // The longest of each that the fields take, and the server too.
    Request longest;
    longest.name = QString(100, u'\u00d1');
    longest.phone = QString(32, u'7');
    longest.email = QString(242, u'e') + QStringLiteral("@example.com");
    longest.uniId = QString(32, u'2');
    longest.spec = QString(2000, u's');
    QTest::newRow("every field at its maximum") << longest;
    Request wide = longest;
    wide.spec = QString(2000, u'\u6f22'); // 18,000 bytes once percent-encoded
    QTest::newRow("a specification of 2,000 CJK characters") << wide;
    Request widest = longest;
    widest.name = QString::fromUcs4(std::u32string(100, U'\U0001F4D8').c_str(), 100);
    widest.spec = QString::fromUcs4(std::u32string(2000, U'\U0001F4D8').c_str(), 2000);
    QTest::newRow("name and specification in characters of four bytes") << widest;
}

void StudyGroupsTest::requestReachesServerStore() {
    QFETCH(Request, request);
    ServerProcess server;
    QVERIFY(server.start());
    TestPlatform platform(server.baseUrl());
    Stage stage(*platform);
    openForm(stage);
    fill(stage, request);
    QVERIFY(fieldsHold(stage, request));
    stage.tap(path("submitbtn"));
    // Emptied fields mean the server acknowledged it, which it does once the row is committed.
    QTRY_VERIFY_WITH_TIMEOUT(fieldsEmpty(stage), 10'000);
    QVERIFY(databaseHoldsRow(server.database(),
                             {request.name, request.phone, request.email,
                              courseTitle(request.course), request.uniId, request.spec}));
}

QTEST_MAIN(StudyGroupsTest)
#include "tst_studygroups.moc"
