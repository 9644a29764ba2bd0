// The subject catalogues as a student meets them: the course buttons of the five subjects, the
// course pages they open, the paging of long pages and the way back out with Back, on the real
// root screen, against a scripted makers' server (or the real one where it is built).
#include "ScriptedPeer.h"
#include "ServerProcess.h"
#include "TestKit.h"

#include "catalogue/CourseButton.h"
#include "catalogue/CoursePaging.h"
#include "catalogue/EngineeringContainer.h"
#include "catalogue/EngineeringCourseChooser.h"
#include "catalogue/SubjectContainer.h"
#include "core/CourseListFile.h"
#include "core/CourseTable.h"
#include "core/Navigation.h"
#include "library/CoursePage.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/VariablesLoader.h"
#include "shell/FilesScreen.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>

using namespace tovel;
using namespace tovel::test;

namespace {

const CourseRecord& courseOf(const QString& pageInstance) {
    for (const CourseRecord& course : courses()) {
        if (nameText(course.pageInstance) == pageInstance)
            return course;
    }
    qFatal("no course page %s", qPrintable(pageInstance));
}

const CourseRecord& firstCourseOf(Subject subject) {
    return *std::ranges::find(courses(), subject, &CourseRecord::subject);
}

// A list file with the given counts; each positive count comes with that many entries.
QByteArray listFile(int tb, int sm, int nb) {
    QByteArray text;
    const auto section = [&text](const char* prefix, int count) {
        text += (text.isEmpty() ? "" : "\n&") + QByteArray(prefix) +
                "NumberOfLinks=" + QByteArray::number(count);
        for (int n = 1; n <= count; ++n) {
            const QByteArray stem = "\n&" + QByteArray(prefix) + "Link" + QByteArray::number(n);
            text += stem + "name=" + prefix + " file " + QByteArray::number(n);
            text += stem + "url=http://127.0.0.1:9/" + prefix + QByteArray::number(n) + ".pdf";
        }
    };
    section("TB", tb);
    section("SM", sm);
    section("NB", nb);
    return text + "\n";
}

// The makers' server as these tests script it: each list file by its name, answered at once
// or held until the test releases it; every other path is missing.
class ListServer {
public:
    ListServer()
        : peer([this](const ScriptedPeer::Request& request) { return answer(request); }) {}

    void serve(const CourseRecord& course, const QByteArray& body) {
        replies[nameText(course.listFile)] = ScriptedPeer::ok(body);
    }
    void serve(const CourseRecord& course, const ScriptedPeer::Reply& reply) {
        replies[nameText(course.listFile)] = reply;
    }
    ListServer& serving(const CourseRecord& course, const QByteArray& body) {
        serve(course, body);
        return *this;
    }
    // Holds the next request for the course's list file.
    void holdNext(const CourseRecord& course) { held << nameText(course.listFile); }

    static QString fileOf(const ScriptedPeer::Request& request) {
        const QString path = QUrl::fromPercentEncoding(request.target);
        const QString folder = QStringLiteral("/TovelApp/");
        return path.startsWith(folder) ? path.mid(folder.size()) : QString();
    }
    int requestsFor(const CourseRecord& course) const {
        return static_cast<int>(std::ranges::count_if(peer.requests, [&](const auto& request) {
            return request.method == "GET" && fileOf(request) == nameText(course.listFile);
        }));
    }

    ScriptedPeer peer;

private:
    ScriptedPeer::Reply answer(const ScriptedPeer::Request& request) {
        const QString file = fileOf(request);
        if (held.removeOne(file))
            return ScriptedPeer::held();
        return replies.value(file, ScriptedPeer::respond(404, "error=no such file"));
    }

    QHash<QString, ScriptedPeer::Reply> replies;
    QStringList held;
};

// The whole app, driven through its screen as a student drives it.
class App {
public:
    explicit App(const QUrl& server)
        : platform(server)
        , stage(*platform) {
        stage.dismissSignUp();
        for (const CourseRecord& course : courses())
            linksHome_[nameText(course.pageInstance)] = links(course)->y();
    }

    static QString containerPath(Subject subject) {
        return QStringLiteral("Files/") + nameText(subjectRecord(subject).instance);
    }
    static QString chooserPath(const CourseRecord& course) {
        QString path =
            containerPath(course.subject) + u'/' + nameText(subjectRecord(course.subject).chooser);
        if (course.chooserPage == ChooserPage::EngA)
            path += QStringLiteral("/engA");
        else if (course.chooserPage == ChooserPage::EngB)
            path += QStringLiteral("/engB");
        return path;
    }
    static QString buttonPath(const CourseRecord& course) {
        return chooserPath(course) + u'/' + nameText(course.button);
    }
    static QString holderPath(Subject subject) {
        return containerPath(subject) + u'/' + nameText(subjectRecord(subject).holder);
    }
    static QString pagePath(const CourseRecord& course) {
        return holderPath(course.subject) + u'/' + nameText(course.pageInstance);
    }

    SubjectContainer* container(Subject subject) {
        return stage.item<SubjectContainer>(containerPath(subject));
    }
    CoursePage* page(const CourseRecord& course) {
        return stage.item<CoursePage>(pagePath(course));
    }
    QGraphicsObject* links(const CourseRecord& course) { return page(course)->child(u"links"); }
    Label* pageNumber(const CourseRecord& course) { return page(course)->child<Label>(u"page"); }
    Label* pageCount(const CourseRecord& course) { return page(course)->child<Label>(u"numpages"); }
    Button* next(const CourseRecord& course) {
        return container(course.subject)->pageButton(nameText(course.nextField));
    }
    Button* previous(const CourseRecord& course) {
        return container(course.subject)->pageButton(nameText(course.previousField));
    }
    QString state() { return stage.root().state(); }

    void openSubject(Subject subject) {
        stage.tap(QStringLiteral("filestab"));
        stage.tap(QStringLiteral("Files/") + nameText(subjectRecord(subject).subjectButton));
    }
    // From wherever the app is: the Files tab, the subject, its course button.
    void openCourse(const CourseRecord& course) {
        openSubject(course.subject);
        if (course.chooserPage == ChooserPage::EngB)
            stage.tap(QStringLiteral("Files/Engineering/Buttons3/engA/EngALoadMore"));
        stage.tap(buttonPath(course));
    }
    void tapNext(const CourseRecord& course) {
        stage.tap(pagePath(course) + QStringLiteral("/Contents/") + nameText(course.nextField));
    }
    void tapPrevious(const CourseRecord& course) {
        stage.tap(pagePath(course) + QStringLiteral("/Contents/") + nameText(course.previousField));
    }
    void back() { stage.key(Qt::Key_Escape); }
    void openAndCount(const CourseRecord& course) {
        openCourse(course);
        settleCounts(course);
    }
    // Back to the course buttons, and the same course opened again.
    void reopenAndCount(const CourseRecord& course) {
        back();
        stage.tap(buttonPath(course));
        settleCounts(course);
    }

    // Waits until the course page has laid out its own list: the fetch it made at start-up
    // (its script) has ended, and with it the page count is final.
    void awaitPageCount(const CourseRecord& course, int pages) {
        const auto fetches = page(course)->findChildren<VariablesLoader*>();
        QVERIFY(!fetches.isEmpty());
        QTRY_VERIFY(
            std::ranges::all_of(fetches, [](auto* fetch) { return fetch->pending() == 0; }));
        QCOMPARE(pageCount(course)->text(), QString::number(pages));
    }
    // Waits until every count request of the course's container has ended.
    void settleCounts(const CourseRecord& course) {
        SubjectContainer* k = container(course.subject);
        QTRY_VERIFY(k->findChildren<VariablesLoader*>(Qt::FindDirectChildrenOnly).isEmpty());
    }

    // The paging of a course as one line: its page, which page buttons are on its `Contents` and
    // where, and how far its rows stand from where the page laid them out.
    QString paging(const CourseRecord& course) {
        QGraphicsObject* contents = page(course)->child(u"Contents");
        QStringList parts{QStringLiteral("page %1 of %2")
                              .arg(pageNumber(course)->text(), pageCount(course)->text())};
        for (Button* button : {next(course), previous(course)}) {
            if (button->parentItem() == contents)
                parts << QStringLiteral("%1 at %2,%3")
                             .arg(button->objectName())
                             .arg(button->x())
                             .arg(button->y());
        }
        const int moved =
            qRound(links(course)->y() - linksHome_.value(nameText(course.pageInstance)));
        parts << QStringLiteral("links %1").arg(moved);
        return parts.join(QStringLiteral("; "));
    }

    TestPlatform platform;
    Stage stage;

private:
    QHash<QString, qreal> linksHome_;
};

// One course's list on the server from the start, the app started, and the course page laid
// out from that list.
class LaidOut {
public:
    LaidOut(const CourseRecord& course, const QByteArray& list, int pages)
        : app(server.serving(course, list).peer.url()) {
        app.awaitPageCount(course, pages);
    }

    ListServer server;
    App app;
};

// The expected paging line for a course.
QString paging(const CourseRecord& course, int page, int pages, bool next, bool previous) {
    QStringList parts{QStringLiteral("page %1 of %2").arg(page).arg(pages)};
    if (next)
        parts << nameText(course.nextField) + QStringLiteral(" at 378,510");
    if (previous)
        parts << nameText(course.previousField) + QStringLiteral(" at 0,510");
    parts << QStringLiteral("links %1").arg(-640 * (page - 1));
    return parts.join(QStringLiteral("; "));
}

// Records, each time the container makes a child object (a count's loader), whether its page
// holder showed at that moment: that tells which of a course button's handlers ran first.
class CountWatch : public QObject {
public:
    explicit CountWatch(SubjectContainer* container)
        : container_(container) {
        container->installEventFilter(this);
    }
    QList<bool> holderShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == container_ && event->type() == QEvent::ChildAdded)
            holderShown << isShown(container_->holder());
        return false;
    }

private:
    SubjectContainer* container_;
};

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void everyCourseOpensItsPage_data();
    void everyCourseOpensItsPage();
    void containersAreTheirOwnClasses();
    void handlerOrderFollowsTheSetUp_data();
    void handlerOrderFollowsTheSetUp();
    void pagingWalksItsFourStates_data();
    void pagingWalksItsFourStates();
    void countDecidesOnTheNextButton_data();
    void countDecidesOnTheNextButton();
    void courseKeepsItsPagingWhenLeft();
    void countBeforeThePageIsLaidOut();
    void twoQuickCountsShowOneButton();
    void pageNumbersComparedAsText();
    void pageButtonsGoWithWhicheverGoesFirst_data();
    void pageButtonsGoWithWhicheverGoesFirst();
    void backStepsOutOfEveryCoursePage_data();
    void backStepsOutOfEveryCoursePage();
    void engineeringOpensOnItsFirstPage();
    void secondPageOfEngineering();
    void shiftTurnsThePageOnlyWithTheFocus();
    void subjectButtons_data();
    void subjectButtons();
    void subjectButtonOverAnotherSubjectsPage();
    void againstTheBundledServer();
};

void CatalogueTest::everyCourseOpensItsPage_data() {
    QTest::addColumn<QString>("page");
    for (const CourseRecord& course : courses())
        QTest::newRow(course.pageInstance.data()) << nameText(course.pageInstance);
}

void CatalogueTest::everyCourseOpensItsPage() {
    QFETCH(QString, page);
    const CourseRecord& course = courseOf(page);
    const SubjectRecord& subject = subjectRecord(course.subject);
    ListServer server;
    App app(server.peer.url());
    const int before = 1; // the page's own fetch at start-up
    QTRY_COMPARE(server.requestsFor(course), before);

    app.openCourse(course);

    // The count asks for the course's own list file, its name taken whole, spaces included.
    QTRY_COMPARE(server.requestsFor(course), before + 1);
    QCOMPARE(app.state(), nameText(subject.pageState));
    QVERIFY(
        !app.stage.shown(App::containerPath(course.subject) + u'/' + nameText(subject.chooser)));
    QVERIFY(app.stage.onScreen(App::pagePath(course)));
    for (const CourseRecord& other : courses()) {
        if (other.subject == course.subject && &other != &course)
            QVERIFY2(!app.stage.shown(App::pagePath(other)), other.pageInstance.data());
    }
    // Every name the course's handlers and page buttons go by.
    SubjectContainer* container = app.container(course.subject);
    for (const std::string_view handler :
         {course.countHandler, course.nextHandler, course.previousHandler, course.showHandler})
        QVERIFY2(container->hasHandler(nameText(handler)), handler.data());
    QCOMPARE(app.next(course)->objectName(), nameText(course.nextField));
    QCOMPARE(app.previous(course)->objectName(), nameText(course.previousField));

    app.back();
    QCOMPARE(app.state(), nameText(state::submain));
    QVERIFY(app.stage.onScreen(App::buttonPath(course)));
    QVERIFY(!app.stage.shown(App::holderPath(course.subject)));
}

void CatalogueTest::containersAreTheirOwnClasses() {
    App app(TestPlatform::unreachableServer());
    QVERIFY(qobject_cast<EngineeringContainer*>(app.container(Subject::Engineering)));
    QVERIFY(
        dynamic_cast<SmallSubjectContainer<Subject::Calculus>*>(app.container(Subject::Calculus)));
    QVERIFY(dynamic_cast<SmallSubjectContainer<Subject::Chemistry>*>(
        app.container(Subject::Chemistry)));
    QVERIFY(
        dynamic_cast<SmallSubjectContainer<Subject::Language>*>(app.container(Subject::Language)));
    QVERIFY(
        dynamic_cast<SmallSubjectContainer<Subject::Physics>*>(app.container(Subject::Physics)));
    QVERIFY(app.stage.item<EngineeringCourseChooser>(QStringLiteral("Files/Engineering/Buttons3")));

    // Set up with the chooser shown and the holder hidden; no course page is open.
    for (const SubjectRecord& subject : subjects()) {
        SubjectContainer* container = app.container(subject.subject);
        QVERIFY(isShown(container->chooser()));
        QVERIFY(!isShown(container->holder()));
    }
}

void CatalogueTest::handlerOrderFollowsTheSetUp_data() {
    QTest::addColumn<int>("subject");
    QTest::addColumn<bool>("countFirst");
    for (const SubjectRecord& subject : subjects()) {
        QTest::newRow(subject.containerClass.data())
            << static_cast<int>(subject.subject) << (subject.subject == Subject::Engineering);
    }
}

void CatalogueTest::handlerOrderFollowsTheSetUp() {
    QFETCH(int, subject);
    QFETCH(bool, countFirst);
    const CourseRecord& course = firstCourseOf(static_cast<Subject>(subject));
    App app(TestPlatform::unreachableServer());
    app.openSubject(course.subject);
    CountWatch watch(app.container(course.subject));

    app.stage.tap(App::buttonPath(course));

    // Counting first, the count starts while the holder is still hidden.
    QCOMPARE(watch.holderShown, QList<bool>{!countFirst});
}

void CatalogueTest::pagingWalksItsFourStates_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("tb");
    QTest::addColumn<int>("sm");
    QTest::addColumn<int>("nb");
    // One course from each container, with the names that break the pattern among them.
    QTest::newRow("engineering course 1, no digit") << "VibrationsLinks" << 5 << 4 << 4;
    QTest::newRow("instance apart from its class") << "EngineeringdrawingLinks" << 13 << 0 << 0;
    QTest::newRow("second page of engineering buttons") << "VibrationsLabLinks" << 0 << 7 << 6;
    QTest::newRow("calculus") << "PartialLinks" << 6 << 6 << 1;
    QTest::newRow("chemistry, count named like the container") << "ChemistryLinks" << 1 << 1 << 11;
    QTest::newRow("language, a space in the list file") << "ArabicLinks" << 4 << 5 << 4;
    QTest::newRow("physics") << "Physics2Links" << 0 << 0 << 18;
}

void CatalogueTest::pagingWalksItsFourStates() {
    QFETCH(QString, page);
    QFETCH(int, tb);
    QFETCH(int, sm);
    QFETCH(int, nb);
    const CourseRecord& course = courseOf(page);
    LaidOut laidOut(course, listFile(tb, sm, nb), 3);
    App& app = laidOut.app;

    app.openCourse(course);
    QCOMPARE(app.paging(course), paging(course, 1, 3, false, false)); // unpaged
    app.settleCounts(course);
    QCOMPARE(app.paging(course), paging(course, 1, 3, true, false)); // first page

    app.tapNext(course);
    QCOMPARE(app.paging(course), paging(course, 2, 3, true, true)); // middle page
    app.tapNext(course);
    QCOMPARE(app.paging(course), paging(course, 3, 3, false, true)); // last page
    // The button taken off is gone from the screen, not just from the page.
    QCOMPARE(app.next(course)->scene(), nullptr);
    app.tapPrevious(course);
    QCOMPARE(app.paging(course), paging(course, 2, 3, true, true));
    app.tapPrevious(course);
    QCOMPARE(app.paging(course), paging(course, 1, 3, true, false));
    QCOMPARE(app.previous(course)->scene(), nullptr);
    QCOMPARE(app.state(), nameText(subjectRecord(course.subject).pageState));
}

void CatalogueTest::countDecidesOnTheNextButton_data() {
    QTest::addColumn<QByteArray>("laidOut");
    QTest::addColumn<int>("pages");
    QTest::addColumn<ScriptedPeer::Reply>("count");
    QTest::addColumn<bool>("paged");
    const QByteArray seven = listFile(3, 2, 2);
    QTest::newRow("six files") << listFile(3, 2, 1) << 1 << ScriptedPeer::ok(listFile(3, 2, 1))
                               << false;
    QTest::newRow("seven files") << seven << 2 << ScriptedPeer::ok(seven) << true;
    QTest::newRow("8, -2 and 0 add up to 6")
        << listFile(8, -2, 0) << 2 << ScriptedPeer::ok(listFile(8, -2, 0)) << false;
    QTest::newRow("no files") << listFile(0, 0, 0) << 1 << ScriptedPeer::ok(listFile(0, 0, 0))
                              << false;
    // The count reads the file as it is at the tap; the page as it was at start-up.
    QTest::newRow("grown past six since start-up")
        << listFile(2, 2, 2) << 1 << ScriptedPeer::ok(listFile(5, 2, 2)) << false;
    QTest::newRow("shrunk to six since start-up")
        << seven << 2 << ScriptedPeer::ok(listFile(2, 2, 2)) << false;
    QTest::newRow("count fails") << seven << 2 << ScriptedPeer::respond(404, "error=gone") << false;
    QTest::newRow("server error") << seven << 2 << ScriptedPeer::respond(500, "TBNumberOfLinks=9")
                                  << false;
    QTest::newRow("reply not in the URL-encoded form")
        << seven << 2 << ScriptedPeer::ok("<html>TBNumberOfLinks=9</html>") << false;
}

void CatalogueTest::countDecidesOnTheNextButton() {
    QFETCH(QByteArray, laidOut);
    QFETCH(int, pages);
    QFETCH(ScriptedPeer::Reply, count);
    QFETCH(bool, paged);
    const CourseRecord& course = courseOf(QStringLiteral("ControlLinks"));
    LaidOut fixture(course, laidOut, pages);
    App& app = fixture.app;
    fixture.server.serve(course, count);

    app.openAndCount(course);

    QCOMPARE(app.paging(course), paging(course, 1, pages, paged, false));
    if (!paged)
        return;
    // The previous button waits at its place, off the page, for the first turn.
    QCOMPARE(app.previous(course)->pos(), QPointF(0, 510));
    QCOMPARE(app.previous(course)->scene(), nullptr);
    app.tapNext(course);
    QCOMPARE(app.paging(course), paging(course, 2, 2, false, true));
}

void CatalogueTest::courseKeepsItsPagingWhenLeft() {
    const CourseRecord& course = courseOf(QStringLiteral("Calculus2Links"));
    LaidOut laidOut(course, listFile(6, 6, 6), 3);
    App& app = laidOut.app;
    app.openAndCount(course);
    app.tapNext(course);

    // Left on its second of three pages by Back, and by a tab; each way in counts again.
    app.reopenAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 2, 3, true, true));
    app.stage.tap(QStringLiteral("hometab"));
    app.openAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 2, 3, true, true));
    QCOMPARE(app.page(course)->child(u"Contents")->childItems().size(), 2);

    // Left on its last page: the count adds no next button to go past it.
    app.tapNext(course);
    app.reopenAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 3, 3, false, true));
}

void CatalogueTest::countBeforeThePageIsLaidOut() {
    const CourseRecord& course = courseOf(QStringLiteral("HeatLabLinks"));
    ListServer server;
    server.serve(course, listFile(3, 2, 2));
    server.holdNext(course); // the page's own list, asked for at start-up
    App app(server.peer.url());
    QTRY_COMPARE(server.peer.heldCount(), 1);

    // The count finds the page count at its start value and adds nothing.
    app.openAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 1, 1, false, false));

    server.peer.release(ScriptedPeer::ok(listFile(3, 2, 2)));
    app.awaitPageCount(course, 2);
    QCOMPARE(app.paging(course), paging(course, 1, 2, false, false));

    // Opened again once the page is laid out, the count adds the next button.
    app.reopenAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 1, 2, true, false));
}

void CatalogueTest::twoQuickCountsShowOneButton() {
    const CourseRecord& course = courseOf(QStringLiteral("EnglishLinks"));
    LaidOut laidOut(course, listFile(4, 4, 4), 2);
    App& app = laidOut.app;
    ListServer& server = laidOut.server;
    server.holdNext(course);
    server.holdNext(course);

    app.openCourse(course);
    app.back();
    app.stage.tap(App::buttonPath(course));
    QTRY_COMPARE(server.peer.heldCount(), 2);
    server.peer.release(ScriptedPeer::ok(listFile(4, 4, 4)));
    server.peer.release(ScriptedPeer::ok(listFile(4, 4, 4)));
    app.settleCounts(course);
    QCOMPARE(app.paging(course), paging(course, 1, 2, true, false));

    // Both counts wired the button, yet one tap turns one page.
    app.tapNext(course);
    QCOMPARE(app.paging(course), paging(course, 2, 2, false, true));
    app.tapPrevious(course);
    QCOMPARE(app.paging(course), paging(course, 1, 2, true, false));
}

void CatalogueTest::pageNumbersComparedAsText() {
    const CourseRecord& course = courseOf(QStringLiteral("MatlabLinks"));
    LaidOut laidOut(course, listFile(20, 20, 20), 10);
    App& app = laidOut.app;
    app.openAndCount(course);

    for (int page = 2; page <= 9; ++page) {
        app.tapNext(course);
        QCOMPARE(app.paging(course), paging(course, page, 10, true, true));
    }
    app.tapNext(course);
    QCOMPARE(app.paging(course), paging(course, 10, 10, false, true));

    // "10" is the last page; a count there adds nothing.
    app.reopenAndCount(course);
    QCOMPARE(app.paging(course), paging(course, 10, 10, false, true));
    app.tapPrevious(course);
    QCOMPARE(app.paging(course), paging(course, 9, 10, true, true));
}

void CatalogueTest::pageButtonsGoWithWhicheverGoesFirst_data() {
    QTest::addColumn<bool>("pageFirst");
    QTest::newRow("paging first") << false;
    QTest::newRow("page first") << true;
}

// A page button on its page belongs to the page's `Contents` and to the paging at once; either
// may go first, and the button goes once.
void CatalogueTest::pageButtonsGoWithWhicheverGoesFirst() {
    QFETCH(bool, pageFirst);
    TestPlatform platform;
    const CourseRecord& course = courseOf(QStringLiteral("DynamicsLinks"));
    View handlers(QStringLiteral("handlers"));
    auto page = std::make_unique<CoursePage>(*platform, course);
    auto paging = std::make_unique<CoursePaging>(handlers, *page, course);
    page->child<Label>(u"numpages")->setText(QStringLiteral("3"));
    paging->counted(7);
    QCOMPARE(paging->next()->parentItem(), page->child(u"Contents"));
    QVERIFY(!paging->previous()->parentItem());

    if (pageFirst) {
        page.reset();
        QVERIFY(!paging->next()); // went with the page
        QVERIFY(paging->previous());
        paging.reset();
    } else {
        paging.reset();
        QVERIFY(page->child(u"Contents")->childItems().isEmpty());
        page.reset();
    }
}

void CatalogueTest::backStepsOutOfEveryCoursePage_data() {
    QTest::addColumn<QString>("page");
    for (const SubjectRecord& subject : subjects()) {
        const CourseRecord& course = firstCourseOf(subject.subject);
        QTest::newRow(subject.pageState.data()) << nameText(course.pageInstance);
    }
    QTest::newRow("subsubmain, from engB") << "MachinesLabLinks";
}

void CatalogueTest::backStepsOutOfEveryCoursePage() {
    QFETCH(QString, page);
    const CourseRecord& course = courseOf(page);
    const SubjectRecord& subject = subjectRecord(course.subject);
    const QString chooser = App::containerPath(course.subject) + u'/' + nameText(subject.chooser);
    LaidOut laidOut(course, listFile(7, 0, 0), 2);
    App& app = laidOut.app;
    app.openAndCount(course);
    app.tapNext(course);
    const QString left = app.paging(course);

    app.back();
    QCOMPARE(app.state(), nameText(state::submain));
    QVERIFY(app.stage.onScreen(App::buttonPath(course))); // on the page it was opened from
    QVERIFY(!app.stage.shown(App::holderPath(course.subject)));
    QVERIFY(app.stage.shown(App::pagePath(course)));
    QCOMPARE(app.paging(course), left);

    app.back();
    QCOMPARE(app.state(), nameText(state::main));
    QVERIFY(app.stage.onScreen(App::containerPath(course.subject)));
    QVERIFY(!app.stage.shown(chooser));
    QVERIFY(app.stage.onScreen(QStringLiteral("Files/") + nameText(subject.subjectButton)));

    app.back();
    QCOMPARE(app.state(), nameText(state::home));
    QVERIFY(app.stage.onScreen(QStringLiteral("Home/Main")));
    app.back();
    QCOMPARE(app.state(), nameText(state::exit));
    app.back();
    QCOMPARE(app.platform.exit->quits, 1);
}

void CatalogueTest::engineeringOpensOnItsFirstPage() {
    App app(TestPlatform::unreachableServer());
    const QString engA = QStringLiteral("Files/Engineering/Buttons3/engA");
    const QString engB = QStringLiteral("Files/Engineering/Buttons3/engB");
    app.openSubject(Subject::Engineering);
    QVERIFY(app.stage.onScreen(engA));
    QVERIFY(!app.stage.shown(engB));

    // Back from `engB`, a tab from `engB`, and a course page opened from `engB`: each way in
    // through the subject button shows `engA` again.
    app.stage.tap(engA + QStringLiteral("/EngALoadMore"));
    app.back();
    app.stage.tap(QStringLiteral("Files/EngineeringCourses"));
    QVERIFY(app.stage.onScreen(engA));
    QVERIFY(!app.stage.shown(engB));

    app.stage.tap(engA + QStringLiteral("/EngALoadMore"));
    app.stage.tap(QStringLiteral("studygroupstab"));
    app.openSubject(Subject::Engineering);
    QVERIFY(app.stage.onScreen(engA));
    QVERIFY(!app.stage.shown(engB));

    app.openCourse(courseOf(QStringLiteral("NoiseLinks")));
    app.stage.tap(QStringLiteral("filestab"));
    app.stage.tap(QStringLiteral("Files/EngineeringCourses"));
    QVERIFY(app.stage.onScreen(engA));
    QVERIFY(!app.stage.shown(App::holderPath(Subject::Engineering)));
    QCOMPARE(app.state(), nameText(state::submain));
}

void CatalogueTest::secondPageOfEngineering() {
    App app(TestPlatform::unreachableServer());
    const auto buttonsOn = [&app](const QString& page) {
        QStringList names;
        for (QGraphicsItem* item : app.stage.item(page)->childItems()) {
            if (auto* button = qobject_cast<CourseButton*>(item->toGraphicsObject()))
                names << button->objectName();
        }
        return names;
    };
    const QString engA = QStringLiteral("Files/Engineering/Buttons3/engA");
    const QString engB = QStringLiteral("Files/Engineering/Buttons3/engB");
    QCOMPARE(buttonsOn(engA).size(), 21);
    QCOMPARE(buttonsOn(engB).size(), 20);

    app.openSubject(Subject::Engineering);
    app.stage.tap(engA + QStringLiteral("/EngALoadMore"));
    QVERIFY(!app.stage.shown(engA));
    QVERIFY(app.stage.onScreen(engB));
    QCOMPARE(app.state(), nameText(state::submain));

    // A course of `engB`, and Back to `engB` with its 20 buttons.
    const CourseRecord& course = courseOf(QStringLiteral("TurboMachinesLinks"));
    app.stage.tap(App::buttonPath(course));
    QVERIFY(app.stage.onScreen(App::pagePath(course)));
    app.back();
    QVERIFY(app.stage.onScreen(engB));
    QVERIFY(!app.stage.shown(engA));

    // Back from `engB` goes to the subjects, not to `engA`.
    app.back();
    QCOMPARE(app.state(), nameText(state::main));
    QVERIFY(!app.stage.shown(QStringLiteral("Files/Engineering/Buttons3")));
    QVERIFY(app.stage.shown(engB));
}

void CatalogueTest::shiftTurnsThePageOnlyWithTheFocus() {
    App app(TestPlatform::unreachableServer());
    const QString engA = QStringLiteral("Files/Engineering/Buttons3/engA");
    const QString engB = QStringLiteral("Files/Engineering/Buttons3/engB");
    auto* loadMore = app.stage.item<Button>(engA + QStringLiteral("/EngALoadMore"));
    app.openSubject(Subject::Engineering);

    app.stage.key(Qt::Key_Shift);
    QVERIFY(app.stage.shown(engA));
    QVERIFY(!app.stage.shown(engB));

    loadMore->setFocus();
    QVERIFY(loadMore->hasFocus());
    app.stage.key(Qt::Key_A);
    app.stage.key(Qt::Key_Menu);
    QVERIFY(app.stage.shown(engA));
    QVERIFY(!app.stage.shown(engB));
    // Menu went on to the root as ever: Home shows, the state stays.
    QVERIFY(app.stage.onScreen(QStringLiteral("Home")));
    QCOMPARE(app.state(), nameText(state::submain));

    app.openSubject(Subject::Engineering);
    loadMore->setFocus();
    app.stage.key(Qt::Key_Shift);
    QVERIFY(!app.stage.shown(engA));
    QVERIFY(app.stage.onScreen(engB));
    QCOMPARE(app.state(), nameText(state::submain));
    app.back();
    QCOMPARE(app.state(), nameText(state::main));
}

void CatalogueTest::subjectButtons_data() {
    QTest::addColumn<int>("subject");
    for (const SubjectRecord& subject : subjects())
        QTest::newRow(subject.subjectButton.data()) << static_cast<int>(subject.subject);
}

void CatalogueTest::subjectButtons() {
    QFETCH(int, subject);
    const auto shown = static_cast<Subject>(subject);
    const SubjectRecord& record = subjectRecord(shown);
    const QString chooser = App::containerPath(shown) + u'/' + nameText(record.chooser);
    const CourseRecord& course = firstCourseOf(shown);
    App app(TestPlatform::unreachableServer());
    const auto containersShown = [&app] {
        QStringList names;
        for (const SubjectRecord& s : subjects()) {
            if (app.stage.shown(App::containerPath(s.subject)))
                names << nameText(s.instance);
        }
        return names;
    };

    app.openSubject(shown);
    QCOMPARE(containersShown(), QStringList{nameText(record.instance)});
    QVERIFY(app.stage.onScreen(chooser));
    QCOMPARE(app.state(), nameText(state::submain));

    // A tab while a course page is open hides the container; the subject button then shows
    // the course buttons, not the page.
    app.stage.tap(App::buttonPath(course));
    app.stage.tap(QStringLiteral("hometab"));
    QVERIFY(containersShown().isEmpty());
    app.openSubject(shown);
    QVERIFY(app.stage.onScreen(chooser));
    QVERIFY(!app.stage.shown(App::holderPath(shown)));
    QCOMPARE(app.state(), nameText(state::submain));

    // The subject already shown, tapped again from the subject buttons: the same as the first.
    app.back();
    QCOMPARE(app.state(), nameText(state::main));
    app.stage.tap(QStringLiteral("Files/") + nameText(record.subjectButton));
    QCOMPARE(containersShown(), QStringList{nameText(record.instance)});
    QVERIFY(app.stage.onScreen(chooser));
    QVERIFY(!app.stage.shown(App::holderPath(shown)));
    QCOMPARE(app.state(), nameText(state::submain));
}

void CatalogueTest::subjectButtonOverAnotherSubjectsPage() {
    App app(TestPlatform::unreachableServer());
    const CourseRecord& course = courseOf(QStringLiteral("DynamicsLinks"));
    app.openCourse(course);

    // The open page covers the subject buttons: a tap where Chemistry's lies reaches nothing.
    app.stage.tap(QStringLiteral("Files/ChemistryCourses"));
    QCOMPARE(app.state(), nameText(subjectRecord(Subject::Engineering).pageState));
    QVERIFY(!app.stage.shown(App::containerPath(Subject::Chemistry)));

    app.stage.item<FilesScreen>(QStringLiteral("Files"))->showChemistryCourses();
    QVERIFY(!app.stage.shown(App::containerPath(Subject::Engineering)));
    QVERIFY(app.stage.onScreen(QStringLiteral("Files/Chemistry/Buttons")));
    QCOMPARE(app.state(), nameText(state::submain));
    app.back();
    QCOMPARE(app.state(), nameText(state::main));
    QVERIFY(app.stage.onScreen(QStringLiteral("Files/ChemistryCourses")));
    QVERIFY(!app.stage.onScreen(QStringLiteral("Files/Chemistry/Buttons")));
}

void CatalogueTest::againstTheBundledServer() {
    ServerProcess server;
    QVERIFY(server.start());
    QVERIFY(server.writeSampleContent());
    App app(server.baseUrl());

    // Every course of every subject, paged through to its end and back, as its list reads.
    for (const CourseRecord& course : courses()) {
        const QString name = nameText(course.pageInstance);
        QFile file(QDir(server.root())
                       .filePath(QStringLiteral("TovelApp/") + QString::fromUtf8(course.listFile)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const auto list = UrlVariables::decode(file.readAll().toStdString());
        QVERIFY2(list, qPrintable(name));
        const auto rows = static_cast<int>(CourseListFile::entries(*list).size());
        const int pages = std::max(1, (rows + 5) / 6);
        app.awaitPageCount(course, pages);

        app.openAndCount(course);
        QVERIFY2(app.stage.onScreen(App::pagePath(course)), qPrintable(name));
        const bool paged = CourseListFile::total(*list) > 6 && pages > 1;
        QCOMPARE(app.paging(course), paging(course, 1, pages, paged, false));
        if (paged) {
            for (int page = 2; page <= pages; ++page)
                app.tapNext(course);
            QCOMPARE(app.paging(course), paging(course, pages, pages, false, true));
            for (int page = pages - 1; page >= 1; --page)
                app.tapPrevious(course);
            QCOMPARE(app.paging(course), paging(course, 1, pages, true, false));
        }
        app.back();
        QCOMPARE(app.state(), nameText(state::submain));
        app.back();
        QCOMPARE(app.state(), nameText(state::main));
    }
    app.back();
    QCOMPARE(app.state(), nameText(state::home));
}

QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
