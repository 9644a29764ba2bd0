#include "ToolApp.h"

#include "common/NumberText.h"
#include "core/Navigation.h"
#include "platform/DropDown.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "platform/VariablesLoader.h"
#include "tools/SteamTableText.h"
#include "tools/SteamTablesPanel.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tovel;
using tovel::test::TestPlatform;
using tovel::test::ToolApp;

namespace {

// A row of thirteen cells that Steam.txt could hold, its key first.
QString fixtureRow(const QString& key,
                   const QString& rest = QStringLiteral("b c d e f g h i j k l m")) {
    // The line feed is part of the row, because the parser counts a line as a row when a line feed
    // ends it.
    return key + u' ' + rest + u'\n';
}

// The value text of each line of a result: what stands between " = " and the unit.
QStringList values(const QString& result) {
    // For "Pressure = 1.2281 Kpa" this keeps "1.2281". The first cut takes what follows " = " and
    // the second drops the unit. Labels are lost here, so the tests that use this check numbers
    // and their order but not the wording.
    QStringList out;
    for (const QString& line : result.split(u'\n', Qt::SkipEmptyParts))
        out << line.section(QStringLiteral(" = "), 1).section(u' ', 0, 0);
    return out;
}

// A loader that cannot be found counts as not done. A renamed loader therefore makes the waiting
// test time out instead of letting it go on without tables.
bool loadersDone(const QObject* panel) {
    for (const char* name : {"script22", "script44"}) {
        const auto* loader = panel->findChild<VariablesLoader*>(QString::fromLatin1(name));
        if (!loader || loader->pending() != 0)
            return false;
    }
    return true;
}

// The unit of a cell's last digit: 0.001 for "21.020", 1 for "22064".
double lastDigitUnit(const QString& cell) {
    // "21.020" has six characters and its point at index 2, which leaves 6 - 2 - 1 = 3 decimals.
    const qsizetype point = cell.indexOf(u'.');
    return point < 0 ? 1.0 : std::pow(10.0, -static_cast<double>(cell.size() - point - 1));
}

QString packagedText() {
    QFile file(QStringLiteral(":/data/Steam.txt"));
    // QVERIFY returns without a value and so cannot be used in a function that returns a string.
    // qFatal ends the whole run instead.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Steam.txt is not packaged");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class SteamTablesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void parseTable_data();
    void parseTable();
    void fiveDigitText_data();
    void fiveDigitText();

    void packagedTable_data();
    void packagedTable();
    void packagedTableHoldsThePrintedRows();

    void lookUp_data();
    void lookUp();
    void resultLinesAsWritten_data();
    void resultLinesAsWritten();
    void inputThatDoesNothing_data();
    void inputThatDoesNothing();
    void typedInputAndStateKeptWhenReopened();
    void tableChoiceOpensOnTop();

    void lookUpBeforeTheTablesArrive();
    void eachTableFillsOnItsOwn();

private:
    // Shares its name with the test slot lookUp() but stands outside the slots and takes
    // arguments, so Qt Test does not run it as a test.
    QString lookUp(int property, const QString& input);

    std::unique_ptr<ToolApp> app_;
};

void SteamTablesTest::initTestCase() {
    app_ = std::make_unique<ToolApp>(QStringLiteral("SteamTables"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/SteamTables")));
    // The tables arrive through the event loop, which this macro keeps running while it waits.
    // Without the wait the first look-ups would find empty tables.
    QTRY_VERIFY(loadersDone(app_->stage.item(QStringLiteral("Home/SteamTables"))));
}

// Sets the list and the field directly, taps the button and returns what the label then shows.
// When the look-up does nothing, that is the text of the look-up before, which
// inputThatDoesNothing() relies on.
QString SteamTablesTest::lookUp(int property, const QString& input) {
    app_->stage.item<DropDown>(QStringLiteral("Home/SteamTables/cbproperty"))
        ->setSelectedIndex(property);
    app_->stage.item<TextField>(QStringLiteral("Home/SteamTables/inp"))->setText(input);
    app_->stage.tap(QStringLiteral("Home/SteamTables/but"));
    return app_->stage.item<Label>(QStringLiteral("Home/SteamTables/out"))->text();
}

void SteamTablesTest::parseTable_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");

    const QStringList row2{"2", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
    // The third row stands behind the end line and must not be counted.
    QTest::newRow("rows end at the @ line")
        << fixtureRow("1") + fixtureRow("2") + "@\n" + fixtureRow("3") << 2 << row2;
    QTest::newRow("@ anywhere in the line ends the table")
        << fixtureRow("1") + fixtureRow("2") + "end @ here\n" + fixtureRow("3") << 2 << row2;
    QTest::newRow("without an @ line, every line ended by a line feed")
        << fixtureRow("1") + fixtureRow("2") << 2 << row2;
    // The third line has all its cells but no line feed, so the last row is still the second.
    QTest::newRow("a last line without a line feed is no row")
        << fixtureRow("1") + fixtureRow("2") + "3 b c d e f g h i j k l m" << 2 << row2;
    QTest::newRow("no line feed at all")
        << QStringLiteral("1 b c d e f g h i j k l m") << 0 << QStringList();
    QTest::newRow("empty value") << QString() << 0 << QStringList();
    // The first twelve spaces separate cells; any later ones stay in the thirteenth cell.
    QTest::newRow("the last cell takes the rest of the line")
        << fixtureRow("1", "b c d e f g h i j k l m and more") << 1
        << QStringList{"1", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m and more"};
    // A short row still gives a cell to every column, so the columns stay equally long and one row
    // number fits them all.
    QTest::newRow("a short line leaves the missing cells empty")
        << fixtureRow("1", "b c") << 1
        << QStringList{"1", "b", "c", "", "", "", "", "", "", "", "", "", ""};
    // The extra space gives two in a row, which stand for an empty second cell and are not merged
    // into one separator.
    QTest::newRow("cells are cut at single spaces")
        << fixtureRow("1", " c d e f g h i j k l m") << 1
        << QStringList{"1", "", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};

    // Rows of exactly 100 characters: the 100th row's line feed is the 10,000th character.
    const auto hundredRows = [](int shortenFirstBy) {
        QString value;
        for (int i = 1; i <= 100; ++i) {
            // A row is 4 characters of key, 1 space, 22 for the eleven letters with their spaces,
            // 72 times "y" and 1 line feed: 100 in all. Shortening the first row by one moves
            // every later line feed one place forward without touching the last row.
            const QString last(72 - (i == 1 ? shortenFirstBy : 0), u'y');
            value += fixtureRow(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("b c d e f g h i j k l ") + last);
        }
        return value + QStringLiteral("@\n");
    };
    // The cells expected for a row of hundredRows(): the key padded to four digits, the eleven
    // letters, and the run of "y".
    const auto lastRowOf = [](int key, int length) {
        return QStringList{QStringLiteral("%1").arg(key, 4, 10, QLatin1Char('0')),
                           "b",
                           "c",
                           "d",
                           "e",
                           "f",
                           "g",
                           "h",
                           "i",
                           "j",
                           "k",
                           "l",
                           QString(length, u'y')};
    };
    // Checks the test's own data: if the row length were off, the two rows below would miss the
    // limit they are meant to test.
    QVERIFY(hundredRows(0).indexOf(u'@') == 10000);
    // The 100th line feed is the 10,000th character, one too far, so row 100 has no end and is
    // dropped.
    QTest::newRow("a line feed past the 9,999th character is not read")
        << hundredRows(0) << 99 << lastRowOf(99, 72);
    // One character fewer puts that line feed at the 9,999th place, and row 100 counts.
    QTest::newRow("a line feed at the 9,999th character ends a row")
        << hundredRows(1) << 100 << lastRowOf(100, 72);
}

void SteamTablesTest::parseTable() {
    QFETCH(QString, value);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);

    const SteamColumns columns = parseSteamTable(value);
    // Every column is checked, since a column of another length would put the cells of one row out
    // of step.
    for (const QStringList& column : columns)
        QCOMPARE(column.size(), rows);
    QStringList last;
    for (const QStringList& column : columns) {
        // last() needs a column that is not empty. With no rows every column is skipped, and the
        // result equals the empty list in the data.
        if (!column.isEmpty())
            last << column.last();
    }
    QCOMPARE(last, lastRow);
}

void SteamTablesTest::fiveDigitText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("four digits before the point") << 2374.9 << "2374.9";
    QTest::newRow("trailing zeros kept") << 206.0 << "206.00";
    QTest::newRow("small value") << 0.001 << "0.0010000";
    QTest::newRow("leading zeros are not significant") << 0.0763 << "0.076300";
    QTest::newRow("five digits, no point") << 12345.6 << "12346";
    QTest::newRow("zero") << 0.0 << "0.0000";
    QTest::newRow("negative zero") << -0.0 << "0.0000";
    QTest::newRow("rounding carries into a sixth digit") << 99999.5 << "1.0000e+5";
    QTest::newRow("large") << 123456.0 << "1.2346e+5";
    QTest::newRow("smallest plain exponent") << 0.000001 << "0.0000010000";
    QTest::newRow("rounds up into the plain range") << 9.99996e-7 << "0.0000010000";
    QTest::newRow("below the plain range") << 1.2345e-7 << "1.2345e-7";
    QTest::newRow("negative") << -2.5 << "-2.5000";
    QTest::newRow("negative exponent form") << -1e-7 << "-1.0000e-7";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    // A half at the fifth digit, exactly so in 64 bits, goes away from zero as by hand; one
    // that is a half only in decimal keeps the side its 64-bit value lies on.
    QTest::newRow("exact half after an even digit") << 2385.25 << "2385.3";
    QTest::newRow("exact half after an odd digit") << 2385.75 << "2385.8";
    QTest::newRow("exact half, whole number") << 12454.5 << "12455";
    QTest::newRow("exact half, small") << 1.65625 << "1.6563";
    QTest::newRow("exact half, exponent form") << 123445000.0 << "1.2345e+8";
    QTest::newRow("exact half, negative") << -2385.25 << "-2385.3";
    QTest::newRow("decimal half just below in binary") << 2.27595 << "2.2759";
    QTest::newRow("decimal half just above in binary") << 1.00005 << "1.0001";
    QTest::newRow("just below an exact half") << std::nextafter(2385.25, 0.0) << "2385.2";
}

void SteamTablesTest::fiveDigitText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    // The namespace is needed: inside the class the plain name means the test slot, which hides
    // the function.
    QCOMPARE(tovel::fiveDigitText(value), text);
}

void SteamTablesTest::packagedTable_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("rows");
    // The two variables in the packaged text are tables of their own, one with temperature as its
    // key and one with pressure.
    QTest::newRow("by temperature") << "dat" << 76;
    QTest::newRow("by pressure") << "dat2" << 96;
}

void SteamTablesTest::packagedTable() {
    QFETCH(QString, variable);
    QFETCH(int, rows);

    // The text is decoded as URL variables, as the panel receives it, before a table is taken from
    // it.
    const auto decoded = UrlVariables::decode(packagedText().toStdString());
    QVERIFY(decoded);
    const std::string* raw = decoded->find(variable.toStdString());
    QVERIFY(raw);
    const QString value = QString::fromStdString(*raw);
    // The parser stops at the limit even without an end line. A table that grew past it would lose
    // its last rows without any other sign, so this check comes before the row count.
    QVERIFY2(value.indexOf(u'@') >= 0 && value.indexOf(u'@') < steamValueLimit,
             "the end line must lie within the part that is read");

    const SteamColumns table = parseSteamTable(value);
    // The count is checked before the loop, so that every row number used below exists.
    QCOMPARE(table[0].size(), rows);
    for (int row = 0; row < rows; ++row) {
        const QString where = variable + QStringLiteral(" row ") + table[0][row];
        // A single cell that does not read as a number would turn any value computed from it into
        // NaN.
        for (const QStringList& column : table)
            QVERIFY2(!std::isnan(readNumber(column[row].toStdString())), qPrintable(where));
        // Each key must be greater than the one before, which also rules out equal keys. Two equal
        // neighbours would leave an interval of width 0 to divide by.
        if (row > 0)
            QVERIFY2(readNumber(table[0][row - 1].toStdString()) <
                         readNumber(table[0][row].toStdString()),
                     qPrintable(where + QStringLiteral(": keys must ascend")));
        // Liquid + evaporation = vapour, for u, h and s, within the last digit shown.
        for (const auto [f, fg, g] :
             {std::array{4, 5, 6}, std::array{7, 8, 9}, std::array{10, 11, 12}}) {
            // The coarsest of the three cells sets the tolerance. For u at 5 degrees, 21.019 +
            // 2360.8 differs from 2381.8 by 0.019, which is within the 0.1 of the last two cells.
            const double unit =
                std::max({lastDigitUnit(table[f][row]), lastDigitUnit(table[fg][row]),
                          lastDigitUnit(table[g][row])});
            const double gap = readNumber(table[f][row].toStdString()) +
                               readNumber(table[fg][row].toStdString()) -
                               readNumber(table[g][row].toStdString());
            // A gap of exactly one unit is allowed and does occur: for s at 5 degrees, 0.0763 +
            // 8.9487 is 0.0001 more than 9.0249. The small factor keeps binary rounding from
            // pushing such a gap over the edge. Columns in the message count from 1.
            QVERIFY2(
                std::abs(gap) <= unit * (1 + 1e-9),
                qPrintable(
                    where +
                    QStringLiteral(": column %1 + %2 != %3").arg(f + 1).arg(fg + 1).arg(g + 1)));
        }
    }
}

void SteamTablesTest::packagedTableHoldsThePrintedRows() {
    const auto decoded = UrlVariables::decode(packagedText().toStdString());
    QVERIFY(decoded);
    // Splits the raw text without the parser, so a mistake in the parser cannot hide a changed
    // number.
    const QStringList lines = QString::fromStdString(decoded->value("dat")).split(u'\n');
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"0.01 0.6117 0.001000 206.00 0.000 2374.9 2374.9 0.001 2500.9 2500.9 "
                          "0.0000 9.1556 9.1556",
                          "5 0.8725 0.001000 147.03 21.019 2360.8 2381.8 21.020 2489.1 2510.1 "
                          "0.0763 8.9487 9.0249",
                          "10 1.2281 0.001000 106.32 42.020 2346.6 2388.7 42.022 2477.2 2519.2 "
                          "0.1511 8.7488 8.8999"}));
    // This row is looked for anywhere in the table, so its position is not fixed by the test.
    QVERIFY(lines.contains(QStringLiteral("100 101.42 0.001043 1.6720 419.06 2087.0 2506.0 "
                                          "419.17 2256.4 2675.6 1.3072 6.0470 7.3542")));
}

void SteamTablesTest::lookUp_data() {
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");
    const int byTemperature = 0;
    const int byPressure = 1;

    const QStringList fiveDegreesComputed{"5",        "0.87250", "0.0010000", "147.03", "21.019",
                                          "2360.8",   "2381.8",  "21.020",    "2489.1", "2510.1",
                                          "0.076300", "8.9487",  "9.0249"};
    QTest::newRow("temperature as stored: the row's texts")
        << byTemperature << "5"
        << QStringList{"5",      "0.8725", "0.001000", "147.03", "21.019", "2360.8", "2381.8",
                       "21.020", "2489.1", "2510.1",   "0.0763", "8.9487", "9.0249"};
    QTest::newRow("same temperature, other text: computed")
        << byTemperature << "5.0" << fiveDegreesComputed;
    QTest::newRow("leading space: computed") << byTemperature << " 5" << fiveDegreesComputed;
    QTest::newRow("between two rows")
        << byTemperature << "8"
        << QStringList{"8",      "1.0859", "0.0010000", "122.60",  "33.620", "2352.3", "2385.9",
                       "33.621", "2482.0", "2515.6",    "0.12118", "8.8288", "8.9499"};
    QTest::newRow("halfway: the rows around it, not the two below")
        << byTemperature << "7.5"
        << QStringList{"7.5",    "1.0503", "0.0010000", "126.67",  "31.520", "2353.7", "2385.3",
                       "31.521", "2483.1", "2514.6",    "0.11370", "8.8487", "8.9624"};
    // Midpoints whose computed value is exactly a half at the fifth digit, rounded by hand
    // away from zero: ufg at 27.5 is 2304.3 + 0.5 x (2290.2 - 2304.3) = 2297.25.
    QTest::newRow("a half in tenths")
        << byTemperature << "27.5"
        << QStringList{"27.5",   "3.7085", "0.0010035", "38.108",  "115.28", "2297.3", "2412.5",
                       "115.28", "2435.8", "2551.0",    "0.40200", "8.1023", "8.5043"};
    QTest::newRow("a half in tenths, ufg 2226.25")
        << byTemperature << "52.5"
        << QStringList{"52.5",   "14.057", "0.0010135", "10.796",  "219.79", "2226.3", "2446.0",
                       "219.80", "2375.9", "2595.7",    "0.73590", "7.2964", "8.0323"};
    QTest::newRow("a half in hundredths, uf 261.625")
        << byTemperature << "62.5"
        << QStringList{"62.5",   "22.494", "0.0010185", "6.9304",  "261.63", "2197.5", "2459.2",
                       "261.65", "2351.6", "2613.2",    "0.86250", "7.0064", "7.8689"};
    QTest::newRow("a half of a whole number, pressure 12454.5")
        << byTemperature << "327.5"
        << QStringList{"327.5",  "12455",  "0.0015445", "0.013581", "1490.4", "1015.8", "2506.3",
                       "1509.7", "1165.5", "2675.2",    "3.5259",   "1.9405", "5.4665"};
    // Pressure 18666 + 0.7 x 1155 = 19474.5 is a half; hfg 639.575 is one only in decimal,
    // and its 64-bit value lies above it.
    QTest::newRow("a half beside a decimal half")
        << byTemperature << "363.5"
        << QStringList{"363.5",  "19475",  "0.0019804", "0.0062931", "1762.3", "555.85", "2318.2",
                       "1801.0", "639.58", "2440.5",    "3.9760",    "1.0049", "4.9809"};
    // Each computed here is a decimal half at its fifth digit whose 64-bit value lies just
    // off the half; a fused multiply-add lands on the other side of it and shows the other
    // last digit.
    QTest::newRow("pressure near a half, rounded step by step")
        << byTemperature << "19.5"
        << QStringList{"19.5",   "2.2759", "0.0010019", "59.769",  "81.819", "2319.8", "2401.6",
                       "81.821", "2454.7", "2536.5",    "0.28930", "8.3881", "8.6774"};
    QTest::newRow("entropy near a half, rounded step by step")
        << byTemperature << "105.5"
        << QStringList{"105.5",  "123.15", "0.0010475", "1.3975", "442.26", "2070.3", "2512.5",
                       "442.38", "2241.8", "2684.2",    "1.3688", "5.9206", "7.2895"};
    QTest::newRow("just above the first row: no NaN")
        << byTemperature << "2"
        << QStringList{"2",      "0.71571", "0.0010000", "182.48",   "8.3823", "2369.3", "2377.7",
                       "8.3833", "2496.2",  "2504.6",    "0.030428", "9.0731", "9.1035"};
    QTest::newRow("first row as stored")
        << byTemperature << "0.01"
        << QStringList{"0.01",  "0.6117", "0.001000", "206.00", "0.000",  "2374.9", "2374.9",
                       "0.001", "2500.9", "2500.9",   "0.0000", "9.1556", "9.1556"};
    QTest::newRow("first row, other text")
        << byTemperature << "0.010"
        << QStringList{"0.01",      "0.61170", "0.0010000", "206.00", "0.0000", "2374.9", "2374.9",
                       "0.0010000", "2500.9",  "2500.9",    "0.0000", "9.1556", "9.1556"};
    QTest::newRow("last row, other text: the last two rows")
        << byTemperature << "373.950"
        << QStringList{"373.95", "22064",  "0.0031060", "0.0031060", "2015.7", "0.0000", "2015.7",
                       "2084.3", "0.0000", "2084.3",    "4.4070",    "0.0000", "4.4070"};
    QTest::newRow("exponent form reads as a number")
        << byTemperature << "1e2"
        << QStringList{"100",    "101.42", "0.0010430", "1.6720", "419.06", "2087.0", "2506.0",
                       "419.17", "2256.4", "2675.6",    "1.3072", "6.0470", "7.3542"};

    QTest::newRow("pressure as stored")
        << byPressure << "101.325"
        << QStringList{"101.325", "99.974", "0.001043", "1.6732", "418.95", "2087.0", "2506.0",
                       "419.06",  "2256.5", "2675.5",   "1.3069", "6.0475", "7.3544"};
    QTest::newRow("pressure equal as a number: exact, line 1 in number text")
        << byPressure << "1"
        << QStringList{"1",      "6.9696", "0.001000", "129.18", "29.298", "2355.2", "2384.5",
                       "29.299", "2484.4", "2513.7",   "0.1059", "8.8690", "8.9749"};
    QTest::newRow("pressure with a trailing zero: exact")
        << byPressure << "100.0"
        << QStringList{"100",    "99.606", "0.001043", "1.6939", "417.40", "2088.2", "2505.6",
                       "417.50", "2257.4", "2674.9",   "1.3028", "6.0561", "7.3588"};
    QTest::newRow("last pressure")
        << byPressure << "22064"
        << QStringList{"22064",  "373.95", "0.003106", "0.003106", "2015.7", "0.000", "2015.7",
                       "2084.3", "0.000",  "2084.3",   "4.4070",   "0.0000", "4.4070"};
    QTest::newRow("pressure halfway, hg 2549.25")
        << byPressure << "3.5"
        << QStringList{"3.5",    "26.520", "0.0010035", "40.222",  "111.17", "2300.0", "2411.2",
                       "111.19", "2438.1", "2549.3",    "0.38835", "8.1365", "8.5249"};
    QTest::newRow("pressure halfway, sf 1.65625")
        << byPressure << "287.5"
        << QStringList{"287.5",  "132.05", "0.0010715", "0.63150", "554.83", "1986.8", "2541.6",
                       "555.14", "2167.8", "2722.9",    "1.6563",  "5.3499", "7.0061"};
    QTest::newRow("pressure between two rows")
        << byPressure << "1.25"
        << QStringList{"1.25",   "9.9943", "0.0010005", "108.57",  "41.989", "2346.6", "2388.7",
                       "41.991", "2477.2", "2519.2",    "0.15075", "8.7502", "8.9009"};
}

void SteamTablesTest::lookUp() {
    QFETCH(int, property);
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    // Every row runs after the one before it: each result replaces the last one whole.
    QCOMPARE(values(lookUp(property, input)), lines);
}

// values() drops labels and units, so the whole text is compared here. Spelling, double spaces and
// the last line feed all count, and a changed label in the panel fails these rows.
void SteamTablesTest::resultLinesAsWritten_data() {
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::newRow("by temperature")
        << 0 << "10"
        << QStringLiteral("Tempreture = 10 \u00b0C\n"
                          "Pressure = 1.2281 Kpa\n"
                          "Sat. Liquid Specific Volume (vf)  = 0.001000 m\u00b3/Kg\n"
                          "Sat. Vapor Specific Volume (vg)  = 106.32 m\u00b3/Kg\n"
                          "Sat. Liquid Internal Enegry (uf)  = 42.020 kJ/kg\n"
                          "Evap. Internal Enegry (ufg)  = 2346.6 kJ/kg\n"
                          "Sat. Vapor Internal Enegry (ug)  = 2388.7 kJ/kg\n"
                          "Sat. Liquid Enthalpy (hf)  = 42.022 kJ/kg\n"
                          "Evap.  Enthalpy (hfg)  = 2477.2 kJ/kg\n"
                          "Sat. Vapor Enthalpy (hg)  = 2519.2 kJ/kg\n"
                          "Sat. Liquid Entropy (sf)  = 0.1511 kJ/kg.K\n"
                          "Evap. Entropy (sfg)  = 8.7488 kJ/kg.K\n"
                          "Sat. Vapor Entropy (sg)  = 8.8999 kJ/kg.K\n");
    // The typed "1.0" shows up as "1", while the other lines keep the stored texts.
    QTest::newRow("by pressure: pressure first")
        << 1 << "1.0"
        << QStringLiteral("Pressure = 1 Kpa\n"
                          "Tempreture = 6.9696 \u00b0C\n"
                          "Sat. Liquid Specific Volume (vf)  = 0.001000 m\u00b3/Kg\n"
                          "Sat. Vapor Specific Volume (vg)  = 129.18 m\u00b3/Kg\n"
                          "Sat. Liquid Internal Enegry (uf)  = 29.298 kJ/kg\n"
                          "Evap. Internal Enegry (ufg)  = 2355.2 kJ/kg\n"
                          "Sat. Vapor Internal Enegry (ug)  = 2384.5 kJ/kg\n"
                          "Sat. Liquid Enthalpy (hf)  = 29.299 kJ/kg\n"
                          "Evap.  Enthalpy (hfg)  = 2484.4 kJ/kg\n"
                          "Sat. Vapor Enthalpy (hg)  = 2513.7 kJ/kg\n"
                          "Sat. Liquid Entropy (sf)  = 0.1059 kJ/kg.K\n"
                          "Evap. Entropy (sfg)  = 8.8690 kJ/kg.K\n"
                          "Sat. Vapor Entropy (sg)  = 8.9749 kJ/kg.K\n");
}

void SteamTablesTest::resultLinesAsWritten() {
    QFETCH(int, property);
    QFETCH(QString, input);
    QFETCH(QString, result);
    QCOMPARE(lookUp(property, input), result);
}

void SteamTablesTest::inputThatDoesNothing_data() {
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("input");
    // An empty field reads 0, and the first key is 0.01.
    QTest::newRow("empty (reads 0, below the table)") << 0 << "";
    QTest::newRow("not a number") << 0 << "abc";
    // The whole text has to be one number; the part before the space is not taken by itself.
    QTest::newRow("two numbers") << 0 << "5 5";
    QTest::newRow("NaN as text") << 0 << "NaN";
    // Infinity does read as a number, but it lies beyond the last row.
    QTest::newRow("Infinity as text") << 0 << "Infinity";
    QTest::newRow("negative") << 0 << "-5";
    QTest::newRow("below the first row") << 0 << "0";
    // The last key is 373.95, and values are not continued past the end of the table.
    QTest::newRow("above the last row") << 0 << "374";
    QTest::newRow("pressure below the table") << 1 << "0.5";
    QTest::newRow("pressure above the table") << 1 << "22065";
    QTest::newRow("empty pressure") << 1 << "";
    // Index -1 is a list with nothing selected, so there is no table to search.
    QTest::newRow("no table chosen") << -1 << "5";
}

void SteamTablesTest::inputThatDoesNothing() {
    QFETCH(int, property);
    QFETCH(QString, input);
    // A known result is put on the screen first. Against an empty label, a look-up that wrongly
    // cleared the text would go unnoticed.
    const QString before = lookUp(0, QStringLiteral("100"));
    QCOMPARE(lookUp(property, input), before);
}

void SteamTablesTest::typedInputAndStateKeptWhenReopened() {
    app_->stage.item<DropDown>(QStringLiteral("Home/SteamTables/cbproperty"))->setSelectedIndex(1);
    auto* inp = app_->stage.item<TextField>(QStringLiteral("Home/SteamTables/inp"));
    inp->setText(QString());
    app_->stage.tap(QStringLiteral("Home/SteamTables/inp"));
    app_->stage.type(QStringLiteral("1.25"));
    QCOMPARE(inp->text(), QStringLiteral("1.25"));
    app_->stage.tap(QStringLiteral("Home/SteamTables/but"));
    const QString result = app_->stage.item<Label>(QStringLiteral("Home/SteamTables/out"))->text();
    QVERIFY(
        result.startsWith(QStringLiteral("Pressure = 1.25 Kpa\nTempreture = 9.9943 \u00b0C\n")));

    app_->stage.tap(QStringLiteral("Home/SteamTables/closeb"));
    QVERIFY(!app_->stage.onScreen(QStringLiteral("Home/SteamTables")));
    app_->stage.tap(QStringLiteral("Home/Gadgets/SteamTables"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/SteamTables")));
    QCOMPARE(app_->stage.root().state(), nameText(state::main));
    QCOMPARE(inp->text(), QStringLiteral("1.25"));
    QCOMPARE(
        app_->stage.item<DropDown>(QStringLiteral("Home/SteamTables/cbproperty"))->selectedIndex(),
        1);
    QCOMPARE(app_->stage.item<Label>(QStringLiteral("Home/SteamTables/out"))->text(), result);
}

void SteamTablesTest::tableChoiceOpensOnTop() {
    auto* property = app_->stage.item<DropDown>(QStringLiteral("Home/SteamTables/cbproperty"));
    const int before = property->selectedIndex();
    const QStringList problems =
        app_->stage.tryEveryListItem(QStringLiteral("Home/SteamTables/cbproperty"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    property->setSelectedIndex(before);
}

void SteamTablesTest::lookUpBeforeTheTablesArrive() {
    TestPlatform platform;
    SteamTablesPanel panel(*platform, nullptr);
    auto* out = panel.child<Label>(u"out");
    panel.child<TextField>(u"inp")->setText(QStringLiteral("100"));
    for (const int property : {0, 1}) {
        panel.child<DropDown>(u"cbproperty")->setSelectedIndex(property);
        panel.lookUp();
        QCOMPARE(out->text(), QString());
    }
    QTRY_VERIFY(loadersDone(&panel));
    panel.lookUp();
    QVERIFY(out->text().startsWith(QStringLiteral("Pressure = 100 Kpa\nTempreture = 99.606")));
}

void SteamTablesTest::eachTableFillsOnItsOwn() {
    TestPlatform platform;
    SteamTablesPanel panel(*platform, nullptr);
    // Only the table by temperature has come, and from a small table of its own.
    panel.takeTableByTemperature(
        UrlVariables{{"dat", (fixtureRow("10", "1 2 3 4 5 6 7 8 9 10 11 12") +
                              fixtureRow("20", "3 4 5 6 7 8 9 10 11 12 13 14") + "@\n")
                                 .toStdString()}});
    auto* out = panel.child<Label>(u"out");
    auto* inp = panel.child<TextField>(u"inp");
    auto* property = panel.child<DropDown>(u"cbproperty");

    property->setSelectedIndex(1);
    inp->setText(QStringLiteral("15"));
    panel.lookUp();
    QCOMPARE(out->text(), QString());

    property->setSelectedIndex(0);
    panel.lookUp();
    QCOMPARE(values(out->text()),
             (QStringList{"15", "2.0000", "3.0000", "4.0000", "5.0000", "6.0000", "7.0000",
                          "8.0000", "9.0000", "10.000", "11.000", "12.000", "13.000"}));
    inp->setText(QStringLiteral("20.0"));
    panel.lookUp();
    QCOMPARE(values(out->text()).mid(0, 3), (QStringList{"20", "3.0000", "4.0000"}));
}

QTEST_MAIN(SteamTablesTest)
#include "tst_steamtables.moc"
