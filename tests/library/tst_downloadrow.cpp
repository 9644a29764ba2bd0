// The download row: the progress arithmetic, and downloads through a real tap on its button,
// from the real server and from a scripted peer for the faults the server never makes.
#include "PlatformKit.h"
#include "ScriptedPeer.h"
#include "ServerProcess.h"

#include "library/CourseFileRow.h"
#include "library/FixedFileRow.h"
#include "platform/Label.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace tovel;
using namespace tovel::test;

namespace {

enum class Kind { CourseFile, FixedFile };

// The size is also the seed, so a given size yields the same bytes in every run, and bodies that
// must be told apart need different sizes.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// An unreadable file gives a readable marker rather than an empty array, so it cannot pass for an
// empty file and the failure explains itself.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

// A failed write ends the program, since a test that went on without its prepared file would prove
// nothing. Earlier content is replaced.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

AppSettings settingsFor(Kind kind, const QString& address, AppSettings settings) {
    if (kind == Kind::FixedFile && !address.isEmpty())
        settings.addresses[FixedFileRow::setting().key] = QUrl(address);
    return settings;
}

// One row of either kind on a small stage of its own, tapped where a student taps it, with
// the save prompt answered from a script and a folder to save into.
class RowStage {
public:
    // An eng row downloads the address given here, or with none the file that the settings
    // name by default.
    RowStage(Kind kind, const QString& address,
             AppSettings settings = AppSettings::defaults(TestPlatform::unreachableServer()))
        : platform(settingsFor(kind, address, std::move(settings)))
        , row(makeRow(kind, address))
        , view(row) {}

    // This is what the student sees: the percentage as text, and below it the bar's width, where
    // 480 stands for the whole file.
    QString text() const { return row->child<Label>(u"progtxt")->text(); }
    qreal bar() const { return row->child(u"progbar")->boundingRect().width(); }
    // Queues one answer for the save prompt and creates no file. Several calls queue several
    // answers, so their order has to match the order of the taps.
    QString saveAs(const QString& name) {
        const QString path = folder.filePath(name);
        platform.chooser->answers.push_back(path);
        return path;
    }
    void tap() { view.tap(row->child(u"butt")); }
    // A download counts for as long as its object exists under downloads(), so one that has ended
    // must be gone from there.
    int running() {
        return static_cast<int>(platform->downloads().findChildren<Download*>().size());
    }
    // Every download of the row has saved its file or given up.
    bool allEnded() {
        // When a tap started nothing this is true at once, so cancelled and refused taps can be
        // checked in the same way as real downloads.
        return QTest::qWaitFor([this] { return running() == 0; }, 20'000);
    }
    QStringList folderEntries() const {
        // Hidden and system files are listed too, so that a partial file left under another name
        // would be found.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The declaration order matters: the row is made from the platform, and the view, which is
    // destroyed first, deletes the row while the platform is still there.
    TestPlatform platform;
    QTemporaryDir folder;
    DownloadRow* row;
    ItemView view; // owns the row

private:
    DownloadRow* makeRow(Kind kind, const QString& address) {
        if (kind == Kind::FixedFile)
            return new FixedFileRow(*platform);
        auto* row = new CourseFileRow(*platform, QStringLiteral("TBLink1"));
        row->child<Label>(u"nam")->setText(QStringLiteral("A course file"));
        row->child<Label>(u"urll")->setText(address);
        return row;
    }
};

QString kindName(Kind kind) {
    return kind == Kind::CourseFile ? QStringLiteral("db") : QStringLiteral("eng");
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class DownloadRowTest : public QObject {
    Q_OBJECT
private slots:
    void progress_data();
    void progress();
    void barStandsOutFromItsRow();
    void longNameShownWhole_data();
    void longNameShownWhole();
    void savesTheWholeFile_data();
    void savesTheWholeFile();
    void savesFromTheRealServer();
    void engDownloadsTheSampleOfItsServer();
    void cancelAtThePromptChangesNothing_data();
    void cancelAtThePromptChangesNothing();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void twoDownloadsReportIntoOneRow();
    void addressThatIsNoWebAddressIsNotFetched();
};

void DownloadRowTest::progress_data() {
    QTest::addColumn<qint64>("loaded");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("bar"); // negative: as it was

    // The bar takes the exact share of 480, here 0.456 * 480 = 218.88, while the text is held to
    // one decimal place.
    QTest::newRow("456 of 1000") << qint64(456) << qint64(1000) << "45.6%" << 218.88;
    QTest::newRow("half") << qint64(1) << qint64(2) << "50%" << 240.0;
    // Rounding would give 66.7%. The text is cut so that it never runs ahead of the data; the bar
    // is not cut and stands at 320.
    QTest::newRow("two thirds cut, not rounded") << qint64(2) << qint64(3) << "66.6%" << 320.0;
    QTest::newRow("5 of 1000") << qint64(5) << qint64(1000) << "0.5%" << 2.4;
    QTest::newRow("1 of 1000") << qint64(1) << qint64(1000) << "0.1%" << 0.48;
    QTest::newRow("nothing yet") << qint64(0) << qint64(100) << "0%" << 0.0;
    QTest::newRow("whole file") << qint64(1000) << qint64(1000) << "100%" << 480.0;
    // In binary floating point 0.29 * 100 comes out slightly below 29, and cutting leaves 28.9.
    // The next two rows behave alike. An exact integer calculation would print 29% and fail here.
    QTest::newRow("29 of 100 falls below 29") << qint64(29) << qint64(100) << "28.9%" << 139.2;
    QTest::newRow("57 of 100") << qint64(57) << qint64(100) << "56.9%" << 273.6;
    QTest::newRow("58 of 100") << qint64(58) << qint64(100) << "57.9%" << 278.4;
    // A total of 0 means that the size is not known. There is nothing to divide by, so the text
    // falls back to 0% and the bar is left as it was.
    QTest::newRow("size unknown, some loaded") << qint64(500) << qint64(0) << "0%" << -1.0;
    QTest::newRow("size unknown, nothing loaded") << qint64(0) << qint64(0) << "0%" << -1.0;
    // Both numbers exceed the 32-bit range, so any narrowing on the way would spoil the 75%.
    QTest::newRow("4 GiB file") << qint64(3) * (qint64(1) << 30) << qint64(4) * (qint64(1) << 30)
                                << "75%" << 360.0;
}

void DownloadRowTest::progress() {
    QFETCH(qint64, loaded);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QFETCH(qreal, bar);
    for (const Kind kind : {Kind::CourseFile, Kind::FixedFile}) {
        RowStage stage(kind, QStringLiteral("http://127.0.0.1:9/files/a.pdf"));
        // An earlier download has already written a quarter.
        stage.row->progressHandler()(1, 4);
        QCOMPARE(stage.text(), QStringLiteral("25%"));
        QCOMPARE(stage.bar(), 120.0);

        stage.row->progressHandler()(loaded, total);
        QCOMPARE(stage.text(), text);
        QCOMPARE(stage.bar(), bar < 0 ? 120.0 : bar);
    }
}

// Drawn as the student sees it: a bar at least 6 high, at least 3:1 against both its track and
// the row's card, its width the fraction of 480.
void DownloadRowTest::barStandsOutFromItsRow() {
    RowStage stage(Kind::CourseFile, QStringLiteral("http://127.0.0.1:9/files/a.pdf"));
    stage.row->progressHandler()(1, 2);
    QCOMPARE(stage.bar(), 240.0);
    const QRectF area = stage.row->sceneBoundingRect();
    QImage picture(area.size().toSize(), QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    stage.row->scene()->render(&painter, QRectF(QPointF(), area.size()), area);
    painter.end();

    const int barColumn = 120;   // inside the bar at half way
    const int trackColumn = 400; // past its end
    const QColor bar = picture.pixelColor(barColumn, picture.height() - 2);
    const QColor track = picture.pixelColor(trackColumn, picture.height() - 2);
    // The card beside the button, where nothing is written.
    const QColor card = picture.pixelColor(picture.width() - 6, picture.height() / 3);
    int thickness = 0;
    for (int y = picture.height() - 1; y >= 0 && picture.pixelColor(barColumn, y) == bar; --y)
        ++thickness;
    QVERIFY2(thickness >= 6, qPrintable(QString::number(thickness)));
    QVERIFY2(contrast(bar, track) >= 3, qPrintable(QString::number(contrast(bar, track))));
    QVERIFY2(contrast(bar, card) >= 3, qPrintable(QString::number(contrast(bar, card))));
    QCOMPARE(picture.pixelColor(239, picture.height() - 2), bar);
    QCOMPARE(picture.pixelColor(241, picture.height() - 2), track);
}

void DownloadRowTest::longNameShownWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Vibrations, notes";
    QTest::newRow("120 characters")
        << "Differential Equations and Boundary Value Problems: Computing and Modeling, 10th ed. "
           "(Boyce, DiPrima, Meade), solutions.";
    QTest::newRow("120 characters, one word")
        << "Thomas_Calculus_Early_Transcendentals_14th_Edition_Hass_Heil_Weir_Instructor_Solutions_"
           "Manual_All_Chapters_Complete.pdf";
}

// The whole name, within the row's card and clear of its button, progress and bar.
void DownloadRowTest::longNameShownWhole() {
    QFETCH(QString, name);
    QVERIFY(name.size() <= 120);
    RowStage stage(Kind::CourseFile, QStringLiteral("http://127.0.0.1:9/files/a.pdf"));
    stage.row->progressHandler()(1, 2);
    auto* nam = stage.row->child<Label>(u"nam");
    nam->setText(name);
    const QString problem = notShownWhole(nam);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QRectF box = nam->mapRectToParent(nam->textBox());
    QVERIFY(stage.row->rect().contains(box));
    for (const char16_t* other : {u"butt", u"progtxt"}) {
        QGraphicsItem* item = stage.row->child(other);
        QVERIFY2(!box.intersects(item->mapRectToParent(item->boundingRect())),
                 qPrintable(QString::fromUtf16(other)));
    }
    // Nor the band of the bar, filled or not.
    QVERIFY(box.bottom() <= stage.row->child(u"progbar")->y());
}

void DownloadRowTest::savesTheWholeFile_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("path");      // as the list gives it
    QTest::addColumn<QByteArray>("target"); // as it goes out
    QTest::addColumn<QString>("proposed");  // by the save prompt

    for (const Kind kind : {Kind::CourseFile, Kind::FixedFile}) {
        QTest::addRow("%s, plain name", qPrintable(kindName(kind)))
            << kind << "files/notes.pdf" << QByteArray("/files/notes.pdf") << "notes.pdf";
        QTest::addRow("%s, name with spaces", qPrintable(kindName(kind)))
            << kind << "files/Heat Transfer I.pdf" << QByteArray("/files/Heat%20Transfer%20I.pdf")
            << "Heat Transfer I.pdf";
    }
}

void DownloadRowTest::savesTheWholeFile() {
    QFETCH(Kind, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, target);
    QFETCH(QString, proposed);

    // The body is declared before the peer because the responder holds it by reference.
    const QByteArray body = randomBytes(300'000);
    ScriptedPeer peer([&](const ScriptedPeer::Request&) {
        return ScriptedPeer::respond(200, body, "application/pdf");
    });
    RowStage stage(kind, peer.url().toString() + path);
    // The chosen name differs from the proposed one, so the test shows that the student's choice
    // decides where the file goes.
    const QString saved = stage.saveAs(QStringLiteral("saved.pdf"));
    // A file that was there is replaced only by the whole new one.
    writeAll(saved, "an older copy");

    stage.tap();
    QVERIFY(stage.allEnded());

    QCOMPARE(stage.platform.chooser->proposed, QStringList{proposed});
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests[0].method, QByteArray("GET"));
    QCOMPARE(peer.requests[0].target, target);
    QVERIFY(peer.requests[0].body.isEmpty());
    QCOMPARE(readAll(saved), body);
    // Only the chosen file may remain, with nothing left over from the transfer.
    QCOMPARE(stage.folderEntries(), QStringList{QStringLiteral("saved.pdf")});
    QCOMPARE(stage.text(), QStringLiteral("100%"));
    QCOMPARE(stage.bar(), 480.0);
}

void DownloadRowTest::savesFromTheRealServer() {
    ServerProcess server;
    const QByteArray body = randomBytes(4 * 1024 * 1024 + 17);
    server.writeFile(QStringLiteral("files/Lecture notes 1.pdf"), body);
    QVERIFY(server.start());

    RowStage stage(Kind::CourseFile,
                   server.url(QStringLiteral("files/Lecture notes 1.pdf")).toString());
    QSignalSpy reports(stage.row->child<Label>(u"progtxt"), &Label::textChanged);
    const QString saved = stage.saveAs(QStringLiteral("notes.pdf"));
    stage.tap();
    QVERIFY(stage.allEnded());

    QCOMPARE(stage.platform.chooser->proposed, QStringList{QStringLiteral("Lecture notes 1.pdf")});
    QCOMPARE(readAll(saved), body);
    QCOMPARE(stage.folderEntries(), QStringList{QStringLiteral("notes.pdf")});
    QCOMPARE(stage.text(), QStringLiteral("100%"));
    QCOMPARE(stage.bar(), 480.0);
    QVERIFY(!reports.isEmpty());
}

void DownloadRowTest::engDownloadsTheSampleOfItsServer() {
    const QByteArray body = randomBytes(10'000);
    ScriptedPeer peer([&](const ScriptedPeer::Request&) { return ScriptedPeer::ok(body); });
    RowStage stage(Kind::FixedFile, QString(), AppSettings::defaults(peer.url()));
    QCOMPARE(stage.row->child<Label>(u"nam")->text(), QStringLiteral("sample.pdf"));
    const QString saved = stage.saveAs(QStringLiteral("sample.pdf"));

    stage.tap();
    QVERIFY(stage.allEnded());
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests[0].target, QByteArray("/files/sample.pdf"));
    QCOMPARE(readAll(saved), body);
    QCOMPARE(stage.text(), QStringLiteral("100%"));
}

void DownloadRowTest::cancelAtThePromptChangesNothing_data() {
    QTest::addColumn<Kind>("kind");
    QTest::newRow("db") << Kind::CourseFile;
    QTest::newRow("eng") << Kind::FixedFile;
}

void DownloadRowTest::cancelAtThePromptChangesNothing() {
    QFETCH(Kind, kind);
    ScriptedPeer peer([](const ScriptedPeer::Request&) { return ScriptedPeer::ok("file"); });
    RowStage stage(kind, peer.url().toString() + QStringLiteral("files/notes.pdf"));
    // A display at half gives the cancelled tap something to disturb; an empty one could not show
    // a reset.
    stage.row->progressHandler()(1, 2);

    stage.tap(); // no answer scripted: the student cancels
    QVERIFY(stage.allEnded());

    QCOMPARE(stage.platform.chooser->proposed, QStringList{QStringLiteral("notes.pdf")});
    // No request has gone out, so the prompt comes before the fetch and cancelling costs no
    // traffic.
    QVERIFY(peer.requests.isEmpty());
    QVERIFY(stage.folderEntries().isEmpty());
    QCOMPARE(stage.text(), QStringLiteral("50%"));
    QCOMPARE(stage.bar(), 240.0);
}

void DownloadRowTest::failedDownloadLeavesNothing_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<ScriptedPeer::Reply>("reply");
    QTest::addColumn<bool>("fileWasThere");

    const QByteArray body = randomBytes(200'000);
    const QList<QPair<const char*, ScriptedPeer::Reply>> replies{
        {"404", ScriptedPeer::respond(404, "<html>no such file</html>", "text/html")},
        {"500", ScriptedPeer::respond(500, "server error")},
        {"drop mid-body", ScriptedPeer::cutShort(body, 100'000)},
        {"drop after headers", ScriptedPeer::cutShort(body, 0)},
        {"drop before headers", ScriptedPeer::Reply{QByteArray(), false, true}},
    };
    for (const Kind kind : {Kind::CourseFile, Kind::FixedFile}) {
        for (const auto& [name, reply] : replies) {
            QTest::addRow("%s, %s, new place", qPrintable(kindName(kind)), name)
                << kind << reply << false;
            QTest::addRow("%s, %s, over a file", qPrintable(kindName(kind)), name)
                << kind << reply << true;
        }
    }
}

void DownloadRowTest::failedDownloadLeavesNothing() {
    QFETCH(Kind, kind);
    QFETCH(ScriptedPeer::Reply, reply);
    QFETCH(bool, fileWasThere);

    ScriptedPeer peer([&](const ScriptedPeer::Request&) { return reply; });
    RowStage stage(kind, peer.url().toString() + QStringLiteral("files/notes.pdf"));
    const QString saved = stage.saveAs(QStringLiteral("notes.pdf"));
    const QByteArray older = "the copy the student already had";
    if (fileWasThere)
        writeAll(saved, older);

    stage.tap();
    QVERIFY(stage.allEnded());

    // A connection closed before any answer is tried once more, as HTTP clients do.
    QVERIFY(!peer.requests.isEmpty());
    // The folder must look as it did before the tap, with no partial file beside the old copy or
    // in its place.
    QCOMPARE(stage.folderEntries(),
             fileWasThere ? QStringList{QStringLiteral("notes.pdf")} : QStringList());
    if (fileWasThere)
        QCOMPARE(readAll(saved), older);
    // What arrived of a cut file may have been reported; an error page never counts as the
    // file, and no failed download reads as a whole one.
    QVERIFY(stage.text() != QStringLiteral("100%"));
    QVERIFY(stage.bar() < 480);
    // The strict check covers the error pages and the reply without any bytes: none of them may
    // touch the display. The two cut replies begin with a 200 status and may have got as far as
    // 50%, so they only have to stay below the full mark.
    if (!reply.bytes.startsWith("HTTP/1.1 200")) {
        QCOMPARE(stage.text(), QString());
        QCOMPARE(stage.bar(), 0.0);
    }
}

void DownloadRowTest::twoDownloadsReportIntoOneRow() {
    const QByteArray first = randomBytes(1000);
    const QByteArray second = randomBytes(3000);
    ScriptedPeer peer([&](const ScriptedPeer::Request& request) {
        return request.target.endsWith("first.pdf") ? ScriptedPeer::held()
                                                    : ScriptedPeer::ok(second);
    });
    RowStage stage(Kind::CourseFile, peer.url().toString() + QStringLiteral("files/first.pdf"));
    const QString firstPath = stage.saveAs(QStringLiteral("first.pdf"));
    const QString secondPath = stage.saveAs(QStringLiteral("second.pdf"));

    stage.tap();
    // Each tap takes the address that the row holds at that moment.
    stage.row->child<Label>(u"urll")->setText(peer.url().toString() +
                                              QStringLiteral("files/second.pdf"));
    stage.tap();
    QTRY_VERIFY(QFileInfo::exists(secondPath));
    QCOMPARE(stage.platform.chooser->proposed,
             (QStringList{QStringLiteral("first.pdf"), QStringLiteral("second.pdf")}));
    QCOMPARE(readAll(secondPath), second);
    QCOMPARE(stage.text(), QStringLiteral("100%"));
    QCOMPARE(stage.bar(), 480.0);
    QCOMPARE(stage.running(), 1);

    // The first one is still running and still bound to this row: with the row's display
    // blanked, its reports are what fills it again.
    stage.row->child<Label>(u"progtxt")->setText(QString());
    stage.row->child<View>(u"progbar")->setSize(0, 6);
    QCOMPARE(peer.heldCount(), 1);
    peer.release(ScriptedPeer::ok(first));
    QVERIFY(stage.allEnded());
    QCOMPARE(readAll(firstPath), first);
    QCOMPARE(readAll(secondPath), second);
    QCOMPARE(stage.text(), QStringLiteral("100%"));
    QCOMPARE(stage.bar(), 480.0);
}

void DownloadRowTest::addressThatIsNoWebAddressIsNotFetched() {
    QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath(QStringLiteral("private.txt"));
    writeAll(secret, "not for the list file to copy");
    for (const QString& address :
         {QUrl::fromLocalFile(secret).toString(), QStringLiteral("data:text/plain,hello"),
          QString(), QStringLiteral("no address at all")}) {
        RowStage stage(Kind::CourseFile, address);
        stage.saveAs(QStringLiteral("copy.txt"));
        stage.tap();
        QVERIFY(stage.allEnded());
        QVERIFY2(stage.platform.chooser->proposed.isEmpty(), qPrintable(address));
        QVERIFY2(stage.folderEntries().isEmpty(), qPrintable(address));
        QCOMPARE(stage.text(), QString());
    }
}

QTEST_MAIN(DownloadRowTest)
#include "tst_downloadrow.moc"
