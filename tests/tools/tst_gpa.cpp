#include "ToolApp.h"

#include "core/Navigation.h"
#include "platform/DropDown.h"
#include "platform/Label.h"

#include <QTest>

using namespace tovel;
using tovel::test::ToolApp;

using Indices = QList<int>;

class GPATest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsHoldTheirTables();
    void everyListOpensOnTop_data();
    void everyListOpensOnTop();
    void average_data();
    void average();
    void listWithoutSelection();
    void textChangesOnlyOnTheButton();

private:
    // Rows count from 1 to 8, as the item names h1 to h8 and m1 to m8 do.
    DropDown* hours(int row) {
        return app_->stage.item<DropDown>(QStringLiteral("Home/GPACalculator/h%1").arg(row));
    }
    DropDown* grade(int row) {
        return app_->stage.item<DropDown>(QStringLiteral("Home/GPACalculator/m%1").arg(row));
    }
    void select(const Indices& hourIndices, const Indices& gradeIndices);
    QString compute();

    std::unique_ptr<ToolApp> app_;
};

// A fresh app for every test, so that what the calculator stored starts unset.
void GPATest::init() {
    app_ = std::make_unique<ToolApp>(QStringLiteral("GPA"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/GPACalculator")));
}

void GPATest::cleanup() {
    // Destroys the old app before init() builds the next. Without this, the assignment in init()
    // would construct the new one while the old one was still alive.
    app_.reset();
}

// Rows not named keep index 0 (no hours) and grade index 0.
void GPATest::select(const Indices& hourIndices, const Indices& gradeIndices) {
    // All eight rows are written, whatever the length of the two lists, so a second call in one
    // test leaves nothing behind from the first.
    for (int row = 1; row <= 8; ++row) {
        hours(row)->setSelectedIndex(row <= hourIndices.size() ? hourIndices[row - 1] : 0);
        grade(row)->setSelectedIndex(row <= gradeIndices.size() ? gradeIndices[row - 1] : 0);
    }
}

QString GPATest::compute() {
    app_->stage.tap(QStringLiteral("Home/GPACalculator/but"));
    return app_->stage.item<Label>(QStringLiteral("Home/GPACalculator/GPA"))->text();
}

void GPATest::listsHoldTheirTables() {
    for (int row = 1; row <= 8; ++row) {
        // These sizes bound the indices used below: 0 to 3 for hours and 0 to 12 for grades.
        QCOMPARE(hours(row)->items().size(), 4);
        QCOMPARE(grade(row)->items().size(), 13);
    }
}

void GPATest::everyListOpensOnTop_data() {
    QTest::addColumn<QString>("list");
    for (int row = 1; row <= 8; ++row) {
        QTest::newRow(qPrintable(QStringLiteral("h%1").arg(row))) << QStringLiteral("h%1").arg(row);
        QTest::newRow(qPrintable(QStringLiteral("m%1").arg(row))) << QStringLiteral("m%1").arg(row);
    }
}

// Each list opens over the rows below it, the result and the button, and fits on the stage,
// whichever row it belongs to.
void GPATest::everyListOpensOnTop() {
    QFETCH(QString, list);
    const QStringList problems =
        app_->stage.tryEveryListItem(QStringLiteral("Home/GPACalculator/") + list);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void GPATest::average_data() {
    // Hours indices run against the hours: index 1 is 3 hours, 2 is 2 hours and 3 is 1 hour, while
    // 0 is none. The average is the sum of hours times points, divided by the sum of hours.
    QTest::addColumn<Indices>("hourIndices");
    QTest::addColumn<Indices>("gradeIndices");
    QTest::addColumn<QString>("text");
    // With no hours at all the division is 0 / 0.
    QTest::newRow("no row has hours") << Indices{} << Indices{} << "NaN";
    // 3*4 + 3*3 + 3*3 = 30 over 9 hours, written with all the digits of the double.
    QTest::newRow("ten thirds in full")
        << Indices{1, 1, 1} << Indices{1, 4, 4} << "3.3333333333333335";
    QTest::newRow("integral without a point")
        << Indices{1, 1, 1, 1, 1, 1, 1, 1} << Indices{1, 1, 1, 1, 1, 1, 1, 1} << "4";
    // Grade index 0 adds hours but no points: 3*4 + 3*0 = 12 over 6 hours.
    QTest::newRow("first grade item counts with 0 points") << Indices{1, 1} << Indices{1, 0} << "2";
    QTest::newRow("a row without hours does not count") << Indices{1, 0} << Indices{1, 12} << "4";
    // Three rows of 3 hours and one of 1 hour. Grades 6 and 7 are worth 4.5 points together, so
    // 3*3 + 3*4.5 + 1*4 = 26.5 over 10 hours.
    QTest::newRow("shortest text of the average")
        << Indices{1, 1, 1, 3} << Indices{4, 6, 7, 1} << "2.65";
    QTest::newRow("F on every counted row") << Indices{1, 2, 3} << Indices{12, 12, 12} << "0";
    QTest::newRow("every hours and grade value")
        << Indices{1, 2, 3, 1, 2, 3, 1, 2}
        << Indices{2, 3, 5, 8, 9, 10, 11, 12}
        // 3*3.75 + 2*3.5 + 1*2.75 + 3*1.75 + 2*1.5 + 1*1 + 3*0.75 + 2*0 = 32.5 over 17 hours
        << "1.911764705882353";
}

void GPATest::average() {
    QFETCH(Indices, hourIndices);
    QFETCH(Indices, gradeIndices);
    QFETCH(QString, text);
    select(hourIndices, gradeIndices);
    QCOMPARE(compute(), text);
}

void GPATest::listWithoutSelection() {
    // Row 2 has no hours, but its grade list has nothing selected: nothing was ever stored.
    select({1}, {1});
    // A missing grade spoils the sum even though the row's hours are 0, so the row is not skipped
    // before its grade is used.
    grade(2)->setSelectedIndex(-1);
    QCOMPARE(compute(), QStringLiteral("NaN"));

    // Once a tap has stored a grade for the row, a list without a selection keeps it.
    grade(2)->setSelectedIndex(12);
    // This tap stores grade 12, worth 0 points, for row 2. The row has no hours yet, so the
    // average is 12 / 3.
    QCOMPARE(compute(), QStringLiteral("4"));
    hours(2)->setSelectedIndex(1);
    grade(2)->setSelectedIndex(-1);
    // Row 2 now has 3 hours and the kept 0 points: 12 / 6. Had the stored grade been dropped, the
    // result would be NaN again.
    QCOMPARE(compute(), QStringLiteral("2"));
}

void GPATest::textChangesOnlyOnTheButton() {
    auto* gpa = app_->stage.item<Label>(QStringLiteral("Home/GPACalculator/GPA"));
    const QString startText = gpa->text();
    select({1, 1}, {1, 4});
    QCOMPARE(gpa->text(), startText);
    QCOMPARE(compute(), QStringLiteral("3.5"));
    QCOMPARE(compute(), QStringLiteral("3.5"));
    grade(2)->setSelectedIndex(1);
    QCOMPARE(gpa->text(), QStringLiteral("3.5"));

    app_->stage.tap(QStringLiteral("Home/GPACalculator/closeb"));
    QCOMPARE(app_->stage.root().state(), nameText(state::home));
    app_->stage.tap(QStringLiteral("Home/Gadgets/GPA"));
    QCOMPARE(gpa->text(), QStringLiteral("3.5"));
    QCOMPARE(grade(2)->selectedIndex(), 1);
    QCOMPARE(hours(2)->selectedIndex(), 1);
    QCOMPARE(compute(), QStringLiteral("4"));
}

QTEST_MAIN(GPATest)
#include "tst_gpa.moc"
