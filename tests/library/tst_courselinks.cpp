// The course page: its fetch at start-up, the layout of its sections and rows, and the window
// through which one page of rows shows at a time.
#include "ScriptedPeer.h"
#include "TestKit.h"

#include "library/CourseFileRow.h"
#include "library/CoursePage.h"
#include "platform/Label.h"
#include "platform/Theme.h"

#include <QFontMetricsF>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace tovel;
using namespace tovel::test;

namespace {

// The view carries its own length, so no terminating zero is looked for.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The spaces force every name through percent-encoding and back: the list holds
// TBLink1%20display%20name and the row must show TBLink1 display name.
QString entryName(const QString& key) {
    return key + QStringLiteral(" display name");
}
// The part after the last slash is what the save prompt has to propose, TBLink1 file.pdf for the
// key TBLink1.
QString entryAddress(const QString& key) {
    return QStringLiteral("http://127.0.0.1:9/files/") + key + QStringLiteral(" file.pdf");
}

// A list file as the makers write it, one pair to a line: the counts as written, and the
// first `present` entries of each section.
QByteArray listFile(const QList<int>& counts, const QList<int>& present) {
    // This order fixes the meaning of the indexes in counts and present: 0 for TB, 1 for SM, 2 for
    // NB.
    static const char* const prefixes[] = {"TB", "SM", "NB"};
    QStringList lines;
    for (int s = 0; s < 3; ++s) {
        const QString prefix = QString::fromLatin1(prefixes[s]);
        // Count and entries come from separate lists, so a file can promise more than it holds,
        // such as a count of 7 with six entries.
        lines << prefix + QStringLiteral("NumberOfLinks=%1").arg(counts[s]);
        for (int n = 1; n <= present[s]; ++n) {
            const QString key = prefix + QStringLiteral("Link%1").arg(n);
            // Only the values are encoded; the keys and the equals sign stay plain, because the
            // reader has to split the pairs on them.
            lines << key + QStringLiteral("name=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(entryName(key)));
            lines << key + QStringLiteral("url=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(entryAddress(key)));
        }
    }
    // The joint leaves a line feed at the end of each value, and the character added here does the
    // same for the last one. The page must cut it off, or its labels would not match.
    return lines.join(QStringLiteral("\n&")).toUtf8() + '\n';
}

// One course page on a view of its own, fed by a scripted peer that plays the makers' server.
class PageStage {
public:
    explicit PageStage(ScriptedPeer::Responder responder,
                       const CourseRecord& course = courses().front())
        : peer(std::move(responder))
        , platform(peer.url())
        , page(new CoursePage(*platform, course))
        , view(page)
        , loader(page->findChild<VariablesLoader*>())
        , numpagesWrites(numpages(), &Label::textChanged) {}

    // The fetch has ended, whether it gave a list or not.
    bool fetched() {
        // This returns at once when nothing is pending, so it relies on the load having begun
        // while the page was built. It tells only that the fetch ended; what came of it is for the
        // caller to check.
        return QTest::qWaitFor([this] { return loader->pending() == 0; }, 10'000);
    }

    View* links() const { return page->child<View>(u"links"); }
    Label* numpages() const { return page->child<Label>(u"numpages"); }
    QStringList writes() const {
        QStringList out;
        for (const auto& args : numpagesWrites)
            out << args.at(0).toString();
        return out;
    }
    // What the layout put into `links`, in the order it added them: name@y.
    QString layout() const {
        QStringList out;
        for (QGraphicsItem* item : links()->childItems()) {
            const QGraphicsObject* object = item->toGraphicsObject();
            out << object->objectName() + u'@' + QString::number(item->y());
        }
        return out.join(u' ');
    }
    // Shows page k (from 1) as the container does: `links` 640 up for each page before it.
    void showPage(int k) { links()->setPos(CoursePage::linksOrigin - QPointF(0, 640.0 * (k - 1))); }

    ScriptedPeer peer;
    TestPlatform platform;
    CoursePage* page;
    ItemView view; // owns the page
    VariablesLoader* loader;
    // It listens before any test waits for the fetch, so it holds what the arriving list writes,
    // repeats included, and not just the final text.
    QSignalSpy numpagesWrites;
};

// Each request gets the same list, whatever its path. The list is captured by value because the
// responder outlives the call that made it.
ScriptedPeer::Responder serving(const QByteArray& list) {
    return [list](const ScriptedPeer::Request&) { return ScriptedPeer::ok(list); };
}

} // namespace

class CourseLinksTest : public QObject {
    Q_OBJECT
private slots:
    void pageLineIsOneEvenLine();
    void layout_data();
    void layout();
    void listSavedWithAByteOrderMark();
    void failedFetchLeavesThePageEmpty_data();
    void failedFetchLeavesThePageEmpty();
    void windowShowsOnePageAtATime_data();
    void windowShowsOnePageAtATime();
    void rowOutsideTheWindowTakesNoTaps();
    void everyPageFetchesItsOwnListAtStartUp();
};

// Expected positions follow one rule. Rows are 90 apart, and the first is at -42.75 with its
// header at -100. A later section adds 10 and puts its header 50 above its first row. After each
// sixth row another 90 is skipped. So a sixth row at 407.25 is followed by one at 587.25 within a
// section, or at 597.25 with a header at 547.25 when a section starts there.
void CourseLinksTest::layout_data() {
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("present"); // entries in the file; empty: as many as counted
    QTest::addColumn<QString>("layout");
    QTest::addColumn<qint64>("pages");
    QTest::addColumn<QStringList>("numpagesWrites");

    // NBLink1 is the sixth row, so the break falls inside the section: NBLink2 comes 180 lower
    // instead of 90, and the header is not repeated on the second page.
    QTest::newRow("3 2 4") << QList<int>{3, 2, 4} << QList<int>()
                           << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 "
                              "SMLink1@237.25 SolutionsManual@187.25 SMLink2@327.25 "
                              "NBLink1@427.25 NoteBooks@377.25 NBLink2@607.25 NBLink3@697.25 "
                              "NBLink4@787.25"
                           << qint64(2) << QStringList{"2"};
    QTest::newRow("6 3 0, break at a section's first row")
        << QList<int>{6, 3, 0} << QList<int>()
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 TBLink4@227.25 "
           "TBLink5@317.25 TBLink6@407.25 SMLink1@597.25 SolutionsManual@547.25 SMLink2@687.25 "
           "SMLink3@777.25"
        << qint64(2) << QStringList{"2"};
    QTest::newRow("5 1 1") << QList<int>{5, 1, 1} << QList<int>()
                           << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 "
                              "TBLink4@227.25 TBLink5@317.25 SMLink1@417.25 "
                              "SolutionsManual@367.25 NBLink1@607.25 NoteBooks@557.25"
                           << qint64(2) << QStringList{"2"};
    // Each page start is written to numpages as it is reached, hence 2 and then 3 rather than a
    // single write of the total.
    QTest::newRow("6 6 6") << QList<int>{6, 6, 6} << QList<int>()
                           << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 "
                              "TBLink4@227.25 TBLink5@317.25 TBLink6@407.25 SMLink1@597.25 "
                              "SolutionsManual@547.25 SMLink2@687.25 SMLink3@777.25 "
                              "SMLink4@867.25 SMLink5@957.25 SMLink6@1047.25 NBLink1@1237.25 "
                              "NoteBooks@1187.25 NBLink2@1327.25 NBLink3@1417.25 "
                              "NBLink4@1507.25 NBLink5@1597.25 NBLink6@1687.25"
                           << qint64(3) << QStringList{"2", "3"};
    // With no headers after the first, each page is only 630 long: TBLink7 is 630 below TBLink1,
    // and TBLink13 another 630 below that, while the container still moves links by 640.
    QTest::newRow("13 0 0") << QList<int>{13, 0, 0} << QList<int>()
                            << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 "
                               "TBLink4@227.25 TBLink5@317.25 TBLink6@407.25 TBLink7@587.25 "
                               "TBLink8@677.25 TBLink9@767.25 TBLink10@857.25 TBLink11@947.25 "
                               "TBLink12@1037.25 TBLink13@1217.25"
                            << qint64(3) << QStringList{"2", "3"};
    // The top position belongs to the first section that has rows, not to TB. With one page
    // numpages is not written at all and keeps its initial text.
    QTest::newRow("0 2 1") << QList<int>{0, 2, 1} << QList<int>()
                           << "SMLink1@-42.75 SolutionsManual@-100 SMLink2@47.25 "
                              "NBLink1@147.25 NoteBooks@97.25"
                           << qint64(1) << QStringList();
    QTest::newRow("2 0 2") << QList<int>{2, 0, 2} << QList<int>()
                           << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 NBLink1@147.25 "
                              "NoteBooks@97.25 NBLink2@237.25"
                           << qint64(1) << QStringList();
    // An empty section between two others adds neither header nor space: NBLink1 stands at 597.25,
    // just where SMLink1 stands for 6 3 0.
    QTest::newRow("6 0 2") << QList<int>{6, 0, 2} << QList<int>()
                           << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 "
                              "TBLink4@227.25 TBLink5@317.25 TBLink6@407.25 NBLink1@597.25 "
                              "NoteBooks@547.25 NBLink2@687.25"
                           << qint64(2) << QStringList{"2"};
    QTest::newRow("0 0 3") << QList<int>{0, 0, 3} << QList<int>()
                           << "NBLink1@-42.75 NoteBooks@-100 NBLink2@47.25 NBLink3@137.25"
                           << qint64(1) << QStringList();
    // Headers do not count towards the six: three headers and six rows still make one page.
    QTest::newRow("six rows are one page")
        << QList<int>{2, 2, 2} << QList<int>()
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 SMLink1@147.25 SolutionsManual@97.25 "
           "SMLink2@237.25 NBLink1@337.25 NoteBooks@287.25 NBLink2@427.25"
        << qint64(1) << QStringList();
    QTest::newRow("seven rows are two pages")
        << QList<int>{3, 2, 2} << QList<int>()
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 SMLink1@237.25 "
           "SolutionsManual@187.25 SMLink2@327.25 NBLink1@427.25 NoteBooks@377.25 NBLink2@607.25"
        << qint64(2) << QStringList{"2"};
    QTest::newRow("all counts 0") << QList<int>{0, 0, 0} << QList<int>() << "" << qint64(1)
                                  << QStringList();
    // The count of -2 does not stop the reading; SM follows and takes the top position.
    QTest::newRow("a negative count is an empty section")
        << QList<int>{-2, 1, 0} << QList<int>{0, 1, 0} << "SMLink1@-42.75 SolutionsManual@-100"
        << qint64(1) << QStringList();
    // The gap ends the whole layout, not just its section: SM and NB have entries in the file but
    // get no rows.
    QTest::newRow("count 3 with entries 1 and 2: nothing after them")
        << QList<int>{3, 1, 1} << QList<int>{2, 1, 1}
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25" << qint64(1) << QStringList();
    // A page counts only once a row is placed on it, so the promised seventh row alone must not
    // raise the total to 2.
    QTest::newRow("missing seventh entry starts no page")
        << QList<int>{7, 0, 0} << QList<int>{6, 0, 0}
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 TBLink4@227.25 "
           "TBLink5@317.25 TBLink6@407.25"
        << qint64(1) << QStringList();
    // SMLink1 has already opened page 2 when SMLink2 turns out to be missing. That page stays, and
    // the two NB entries are not reached.
    QTest::newRow("missing entry in a later section keeps the pages before it")
        << QList<int>{6, 3, 2} << QList<int>{6, 1, 2}
        << "TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 TBLink3@137.25 TBLink4@227.25 "
           "TBLink5@317.25 TBLink6@407.25 SMLink1@597.25 SolutionsManual@547.25"
        << qint64(2) << QStringList{"2"};
}

void CourseLinksTest::layout() {
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, present);
    QFETCH(QString, layout);
    QFETCH(qint64, pages);
    QFETCH(QStringList, numpagesWrites);

    PageStage stage(serving(listFile(counts, present.isEmpty() ? counts : present)));
    QVERIFY(stage.fetched());

    QCOMPARE(stage.layout(), layout);
    QCOMPARE(stage.page->pageCount(), pages);
    QCOMPARE(stage.writes(), numpagesWrites);
    QCOMPARE(stage.numpages()->text(), numpagesWrites.value(numpagesWrites.size() - 1, "1"));
    QCOMPARE(stage.page->child<Label>(u"page")->text(), QStringLiteral("1"));
    for (QGraphicsItem* item : stage.links()->childItems()) {
        QCOMPARE(item->x(), 0.0);
        if (auto* row = qobject_cast<CourseFileRow*>(item->toGraphicsObject())) {
            QCOMPARE(row->child<Label>(u"nam")->text(), entryName(row->objectName()));
            QCOMPARE(row->child<Label>(u"urll")->text(), entryAddress(row->objectName()));
        }
    }
    // The page asked once, at set-up, and never again.
    QCOMPARE(stage.peer.requests.size(), 1);
    QCOMPARE(stage.peer.requests[0].method, QByteArray("GET"));
    QCOMPARE(stage.peer.requests[0].target, QByteArray("/TovelApp/Vibrations.txt"));
}

void CourseLinksTest::listSavedWithAByteOrderMark() {
    // As an editor saves it: the mark first, then the text-book count.
    PageStage stage(serving("\xEF\xBB\xBF" + listFile({2, 0, 1}, {2, 0, 1})));
    QVERIFY(stage.fetched());
    QCOMPARE(stage.layout(), QStringLiteral("TBLink1@-42.75 TextBooks@-100 TBLink2@47.25 "
                                            "NBLink1@147.25 NoteBooks@97.25"));
}

void CourseLinksTest::failedFetchLeavesThePageEmpty_data() {
    QTest::addColumn<ScriptedPeer::Reply>("reply");
    // The list would fill two pages with seven rows, so a page that used the body of a failed
    // reply would be noticed.
    const QByteArray list = listFile({7, 0, 0}, {7, 0, 0});
    QTest::newRow("no such file") << ScriptedPeer::respond(404, list);
    QTest::newRow("server error") << ScriptedPeer::respond(500, list);
    // An escape needs two hexadecimal digits, so %zz cannot be decoded, and the list as a whole is
    // refused although its first pair is readable.
    QTest::newRow("not url-encoded") << ScriptedPeer::ok("TBNumberOfLinks=7&TBLink1name=%zz");
    // Half the list already holds the count and some complete entries; none of them may be shown.
    QTest::newRow("cut short") << ScriptedPeer::cutShort(list, list.size() / 2);
    QTest::newRow("connection dropped") << ScriptedPeer::Reply{QByteArray(), false, true};
}

void CourseLinksTest::failedFetchLeavesThePageEmpty() {
    QFETCH(ScriptedPeer::Reply, reply);
    PageStage stage([reply](const ScriptedPeer::Request&) { return reply; });
    QVERIFY(stage.fetched());

    QVERIFY(stage.links()->childItems().isEmpty());
    QCOMPARE(stage.page->pageCount(), qint64(1));
    QVERIFY(stage.writes().isEmpty());
    QCOMPARE(stage.numpages()->text(), QStringLiteral("1"));
    QCOMPARE(stage.page->child<Label>(u"page")->text(), QStringLiteral("1"));
}

void CourseLinksTest::windowShowsOnePageAtATime_data() {
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("3 2 4") << QList<int>{3, 2, 4};
    QTest::newRow("6 3 0") << QList<int>{6, 3, 0};
    QTest::newRow("5 1 1") << QList<int>{5, 1, 1};
    QTest::newRow("6 6 6") << QList<int>{6, 6, 6};
    QTest::newRow("4 4 0") << QList<int>{4, 4, 0};
    // Thirteen rows, with two headers close together at the top and two page breaks inside the
    // last section.
    QTest::newRow("1 1 11") << QList<int>{1, 1, 11};
    // The hardest fit: each page starts 10 higher than the one before, so on page 5 the first row
    // is at -82.75 instead of -42.75 and must still lie inside the window.
    QTest::newRow("30 0 0") << QList<int>{30, 0, 0};
}

void CourseLinksTest::windowShowsOnePageAtATime() {
    QFETCH(QList<int>, counts);
    PageStage stage(serving(listFile(counts, counts)));
    QVERIFY(stage.fetched());

    // Rows count six to a page; a header goes with the row that follows it.
    const QList<QGraphicsItem*> items = stage.links()->childItems();
    QList<int> pageOf;
    int rows = 0;
    for (QGraphicsItem* item : items) {
        if (qobject_cast<CourseFileRow*>(item->toGraphicsObject()))
            pageOf << rows++ / 6 + 1;
        else
            pageOf << pageOf.last();
    }
    QCOMPARE(stage.page->pageCount(), qint64((rows + 5) / 6));

    const QRectF window = CoursePage::window;
    for (int k = 1; k <= stage.page->pageCount(); ++k) {
        stage.showPage(k);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QRectF shown = items[i]->mapRectToItem(stage.page, items[i]->boundingRect());
            const QString what = QStringLiteral("page %1: %2 at %3")
                                     .arg(k)
                                     .arg(items[i]->toGraphicsObject()->objectName())
                                     .arg(shown.top());
            if (pageOf[i] == k)
                QVERIFY2(window.contains(shown), qPrintable(what + QStringLiteral(" is cut")));
            else
                QVERIFY2(!window.intersects(shown), qPrintable(what + QStringLiteral(" shows")));
        }
    }
}

void CourseLinksTest::rowOutsideTheWindowTakesNoTaps() {
    PageStage stage(serving(listFile({1, 0, 0}, {1, 0, 0})));
    QVERIFY(stage.fetched());
    auto* row = stage.links()->child<CourseFileRow>(u"TBLink1");
    QGraphicsItem* butt = row->child(u"butt");

    // The row's button half out of the top of the window, its middle above it.
    const qreal buttMiddle = butt->mapToItem(row, butt->boundingRect().center()).y();
    stage.links()->setPos(0, CoursePage::window.top() - 10 - buttMiddle + 42.75);
    QVERIFY(butt->mapToItem(stage.page, butt->boundingRect().center()).y() <
            CoursePage::window.top());
    QVERIFY(butt->mapRectToItem(stage.page, butt->boundingRect()).intersects(CoursePage::window));
    stage.view.tap(butt);
    // A tap that reached the button would have started a download there and then.
    QVERIFY(stage.platform->downloads().findChildren<Download*>().isEmpty());

    // Where the window shows it, the same button downloads.
    stage.showPage(1);
    stage.view.tap(butt);
    QTRY_COMPARE(stage.platform.chooser->proposed, QStringList{QStringLiteral("TBLink1 file.pdf")});
}

void CourseLinksTest::everyPageFetchesItsOwnListAtStartUp() {
    // Every list names its own file, so that each page shows which list it received.
    ScriptedPeer peer([](const ScriptedPeer::Request& request) {
        const QByteArray file = request.target.mid(request.target.lastIndexOf('/') + 1);
        return ScriptedPeer::ok("TBNumberOfLinks=1\n&TBLink1name=" + file +
                                "\n&TBLink1url=http://127.0.0.1:9/files/x.pdf\n");
    });
    TestPlatform platform(peer.url());
    Stage stage(*platform);

    QSet<QByteArray> expected;
    for (const CourseRecord& course : courses())
        expected << "/TovelApp/" + QUrl::toPercentEncoding(text(course.listFile));
    QCOMPARE(expected.size(), 54);
    QVERIFY(expected.contains("/TovelApp/Arabic%20100.txt"));
    QVERIFY(expected.contains("/TovelApp/Engineering%20Drawing.txt"));

    const auto pageOf = [&](const CourseRecord& course) {
        const SubjectRecord& subject = subjectRecord(course.subject);
        return stage.item<CoursePage>(
            QStringLiteral("Files/%1/%2/%3")
                .arg(text(subject.instance), text(subject.holder), text(course.pageInstance)));
    };
    for (const CourseRecord& course : courses()) {
        CoursePage* page = pageOf(course);
        QVERIFY2(QTest::qWaitFor([page] { return !page->child(u"links")->childItems().isEmpty(); },
                                 10'000),
                 course.pageInstance.data());
        QCOMPARE(page->child<View>(u"links")
                     ->child<CourseFileRow>(u"TBLink1")
                     ->child<Label>(u"nam")
                     ->text(),
                 text(course.listFile));
    }
    QVERIFY(!findChildNamed(stage.item(QStringLiteral("Files/Engineering/EngMenus")),
                            u"EngineeringDrawingLinks"));

    QSet<QByteArray> seen;
    int lists = 0;
    for (const ScriptedPeer::Request& request : peer.requests) {
        if (!request.target.startsWith("/TovelApp/") || request.target.startsWith("/TovelApp/Bin/"))
            continue;
        ++lists;
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.body.isEmpty());
        seen << request.target;
    }
    QCOMPARE(lists, 54);
    QCOMPARE(seen, expected);
}

// "Page 1 of 2" reads as one line: the four words on one line, one space apart whatever the
// numbers, between the places of the two page buttons.
void CourseLinksTest::pageLineIsOneEvenLine() {
    PageStage stage(serving(listFile({13, 0, 0}, {13, 0, 0})));
    QVERIFY(stage.fetched());
    auto* page = stage.page->child<Label>(u"page");
    for (const auto& [number, count] : {std::pair{"1", "3"}, {"2", "3"}, {"10", "12"}}) {
        page->setText(QString::fromLatin1(number));
        stage.numpages()->setText(QString::fromLatin1(count));
        QList<QRectF> drawn;
        for (const char16_t* name : {u"pageword", u"page", u"of", u"numpages"}) {
            const auto* word = stage.page->child<Label>(name);
            const QRectF r = word->mapRectToParent(word->rect());
            const qreal width = QFontMetricsF(word->font()).horizontalAdvance(word->text());
            qreal left = r.left();
            if (word->alignment() & Qt::AlignRight)
                left = r.right() - width;
            else if (word->alignment() & Qt::AlignHCenter)
                left = r.center().x() - width / 2;
            drawn << QRectF(left, r.top(), width, r.height());
        }
        const QString line = QStringLiteral("Page %1 of %2").arg(number, count);
        QList<qreal> gaps;
        for (qsizetype i = 1; i < drawn.size(); ++i) {
            QCOMPARE(drawn[i].top(), drawn[0].top());
            QCOMPARE(drawn[i].height(), drawn[0].height());
            gaps << drawn[i].left() - drawn[i - 1].right();
        }
        const auto [fewest, most] = std::minmax_element(gaps.cbegin(), gaps.cend());
        QVERIFY2(*fewest > 2 && *most - *fewest < 1, qPrintable(line));
        QVERIFY2(drawn.first().left() >= 120 && drawn.last().right() <= 378, qPrintable(line));
    }
}

QTEST_MAIN(CourseLinksTest)
#include "tst_courselinks.moc"
