// The Back and Menu keys while something other than the app's own screens has the keyboard:
// the system's save dialog, and an open list of a drop-down.
#include "ScriptedPeer.h"
#include "TestKit.h"

#include "core/CourseTable.h"
#include "core/Navigation.h"
#include "platform/DropDown.h"
#include "platform/DropDownList.h"
#include "platform/Label.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace tovel;
using namespace tovel::test;

namespace {

const QString vibrations = QStringLiteral("Files/Engineering/EngMenus/VibrationsLinks");

QFileDialog* saveDialog() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

} // namespace

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void escapeInTheSaveDialogCancelsItAndLeavesTheApp();
    void backWithAListOpenClosesTheListAlone_data();
    void backWithAListOpenClosesTheListAlone();
};

void KeysTest::initTestCase() {
    // The dialog that Qt draws itself, the one there is offscreen and on any desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void KeysTest::escapeInTheSaveDialogCancelsItAndLeavesTheApp() {
    int fileRequests = 0;
    QByteArray list;
    ScriptedPeer peer([&](const ScriptedPeer::Request& request) {
        if (request.target.endsWith("/Vibrations.txt"))
            return ScriptedPeer::ok(list);
        if (request.target.endsWith("/book.pdf")) {
            ++fileRequests;
            return ScriptedPeer::respond(200, QByteArray(5'000, 'p'), "application/pdf");
        }
        return ScriptedPeer::respond(404, "error=no such file");
    });
    const QUrl book = peer.url().resolved(QUrl(QStringLiteral("files/book.pdf")));
    list = "TBNumberOfLinks=1\n&TBLink1name=Book 1\n&TBLink1url=" + book.toEncoded() + "\n";

    TestPlatform platform(peer.url(), TestPlatform::SavePrompt::System);
    Stage stage(*platform);
    stage.dismissSignUp();
    stage.tap(QStringLiteral("filestab"));
    stage.tap(QStringLiteral("Files/EngineeringCourses"));
    stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/Vibrations"));
    const QString row = vibrations + QStringLiteral("/links/TBLink1");
    QTRY_VERIFY(findChildNamed(stage.item(vibrations + QStringLiteral("/links")), u"TBLink1"));
    QVERIFY(stage.onScreen(row));
    auto* progress = stage.item<Label>(row + QStringLiteral("/progtxt"));
    const QString progressBefore = progress->text();
    QCOMPARE(stage.root().state(), nameText(subjectRecord(Subject::Engineering).pageState));

    stage.tap(row + QStringLiteral("/butt"));
    QTRY_VERIFY(saveDialog());
    QFileDialog* dialog = saveDialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Escape goes to the dialog's window, as the keyboard sends it.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!saveDialog());

    // A cancel: nothing fetched or saved, the row as it was, and the app where it was.
    QCOMPARE(stage.root().state(), nameText(subjectRecord(Subject::Engineering).pageState));
    QVERIFY(stage.onScreen(vibrations));
    QCOMPARE(platform.exit->quits, 0);
    QCOMPARE(progress->text(), progressBefore);
    QTRY_VERIFY(platform->downloads().findChildren<Download*>().isEmpty());
    QCOMPARE(fileRequests, 0);

    // With the dialog gone, Back walks the app again.
    stage.key(Qt::Key_Escape);
    QCOMPARE(stage.root().state(), nameText(state::submain));
}

void KeysTest::backWithAListOpenClosesTheListAlone_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");
    QTest::newRow("study group course, Back") << "studygroupstab"
                                              << "StudyGroups/Course" << int(Qt::Key_Escape);
    QTest::newRow("study group course, Menu") << "studygroupstab"
                                              << "StudyGroups/Course" << int(Qt::Key_Menu);
    QTest::newRow("GPA hours, Back") << "Home/Gadgets/GPA"
                                     << "Home/GPACalculator/h3" << int(Qt::Key_Escape);
    QTest::newRow("steam table, Back") << "Home/Gadgets/SteamTables"
                                       << "Home/SteamTables/cbproperty" << int(Qt::Key_Escape);
}

void KeysTest::backWithAListOpenClosesTheListAlone() {
    QFETCH(QString, tool);
    QFETCH(QString, list);
    QFETCH(int, key);
    TestPlatform platform;
    Stage stage(*platform);
    stage.dismissSignUp();
    stage.tap(tool);
    const QString screen = list.section(u'/', 0, -2);
    QVERIFY(stage.onScreen(screen));
    auto* dropDown = stage.item<DropDown>(list);
    const int selected = dropDown->selectedIndex();
    QVERIFY(stage.openList(list));

    stage.key(key);
    QVERIFY(!DropDownList::of(stage.root().scene())->isOpen());
    QCOMPARE(stage.root().state(), nameText(state::main));
    QVERIFY(stage.onScreen(screen));
    QCOMPARE(dropDown->selectedIndex(), selected);
    QCOMPARE(platform.exit->quits, 0);

    // Closed, the keys are the app's again.
    stage.key(Qt::Key_Escape);
    QCOMPARE(stage.root().state(), nameText(state::home));
    QVERIFY(!stage.onScreen(screen));
}

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
