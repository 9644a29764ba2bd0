#include "ToolApp.h"

#include "core/Navigation.h"
#include "platform/Label.h"

#include <QTest>

using namespace tovel;
using tovel::test::notShownWhole;
using tovel::test::ToolApp;

namespace {

// This order is shared by the inputs and texts columns of the data tables and by inputTexts(), so
// a change here shifts the meaning of every row.
const QStringList inputNames{"t1", "t2", "tt1", "tt2", "tt3"};

// A pad token as the key's name: digits, "00", "." and "C" are keys, "=" the compute key,
// anything else an input.
QString keyFor(const QString& token) {
    if (token == u"00")
        return QStringLiteral("b00");
    if (token == u".")
        return QStringLiteral("bd");
    if (token == u"C")
        return QStringLiteral("cls");
    if (token == u"=")
        return QStringLiteral("but");
    // A single digit gets the prefix, so "5" becomes "b5". "00" has two characters and needs its
    // own case above, and "t1" falls through unchanged.
    if (token.size() == 1 && token[0].isDigit())
        return u'b' + token;
    return token;
}

} // namespace

class InterpolatorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void workedResults_data();
    void workedResults();
    void padSequences_data();
    void padSequences();
    void tapOnInputMovesMarker_data();
    void tapOnInputMovesMarker();
    void clearEmptiesOnlyTheActiveInput();
    void padDoesNothingWhileNoInputIsActive();
    void stateKeptWhenReopened();
    void everyTextShownWhole_data();
    void everyTextShownWhole();

private:
    Label* field(const QString& name) {
        return app_->stage.item<Label>(QStringLiteral("Home/InterpolatorMenu/") + name);
    }
    QString path(const QString& name) { return QStringLiteral("Home/InterpolatorMenu/") + name; }
    void tapAll(const QString& tokens);
    QStringList inputTexts();

    std::unique_ptr<ToolApp> app_;
};

// The starting state can be checked here alone, before any test has tapped an input of the shared
// app.
void InterpolatorTest::initTestCase() {
    app_ = std::make_unique<ToolApp>(QStringLiteral("Interpolator"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/InterpolatorMenu")));
    // The pad writes into the first point's y until another input is tapped.
    QCOMPARE(field(QStringLiteral("active"))->text(), QStringLiteral("t1"));
    QCOMPARE(app_->stage.item(path(QStringLiteral("Highlight")))->pos(), QPointF(1.7, -89.45));
}

// Writes to the labels directly, without the pad, so the clearing does not depend on which input
// is active.
void InterpolatorTest::init() {
    for (const QString& name : inputNames)
        field(name)->setText(QString());
}

void InterpolatorTest::tapAll(const QString& tokens) {
    for (const QString& token : tokens.split(u' ', Qt::SkipEmptyParts))
        app_->stage.tap(path(keyFor(token)));
}

QStringList InterpolatorTest::inputTexts() {
    QStringList texts;
    for (const QString& name : inputNames)
        texts << field(name)->text();
    return texts;
}

void InterpolatorTest::workedResults_data() {
    QTest::addColumn<QStringList>("inputs"); // t1 (y1), t2 (y2), tt1 (x1), tt2 (x), tt3 (x2)
    QTest::addColumn<QString>("result");
    QTest::newRow("midpoint") << QStringList{"10", "20", "100", "150", "200"} << "15";
    QTest::newRow("a third") << QStringList{"0", "1", "0", "1", "3"} << "0.3333333";
    QTest::newRow("two thirds, rounded up") << QStringList{"0", "2", "0", "1", "3"} << "0.6666667";
    QTest::newRow("plain decimals") << QStringList{"100", "200", "0", "1", "3"} << "133.3333333";
    QTest::newRow("beyond x2") << QStringList{"0", "100", "0", "20", "10"} << "200";
    QTest::newRow("point first") << QStringList{".5", "7", "0", "1", "2"} << "3.75";
    QTest::newRow("empty y2 reads 0") << QStringList{"3", "", "1", "2", "5"} << "2.25";
    QTest::newRow("an exact half goes up")
        << QStringList{"0", "1", "0", "1.23456785", "1"} << "1.2345679";
    QTest::newRow("just below a half goes down")
        << QStringList{"0", "1", "0", "2.00000025", "1"} << "2.0000002";
    QTest::newRow("a half up into exponent form")
        << QStringList{"0", "0.0000001", "0", "1", "2"} << "1e-7";
    QTest::newRow("a negative half up to zero")
        << QStringList{"0", "0.0000001", "2", "1", "4"} << "0";
    QTest::newRow("negative exponent form")
        << QStringList{"0", "0.0000003", "2", "1", "4"} << "-1e-7";
    // q x (y2 - y1) lies just above a half once rounded on its own; fused with the sum into
    // one rounding it lies just below, and the seventh decimal goes down.
    QTest::newRow("product and sum rounded one after the other")
        << QStringList{"54.763", "99.41", "4", "6.071", "8.0"} << "77.8789843";
    QTest::newRow("x1 equal to x2") << QStringList{"5", "7", "3", "4", "3"} << "Infinity";
    QTest::newRow("x1 equal to x2, falling") << QStringList{"7", "5", "3", "4", "3"} << "-Infinity";
    QTest::newRow("zero over zero") << QStringList{"5", "7", "3", "3", "3"} << "NaN";
    QTest::newRow("infinity times zero") << QStringList{"5", "5", "3", "4", "3"} << "NaN";
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << "NaN";
    QTest::newRow("two points") << QStringList{"1.2.3", "2", "0", "1", "2"} << "NaN";
    QTest::newRow("a point alone") << QStringList{".", "2", "0", "1", "2"} << "NaN";
    QTest::newRow("smallest plain result")
        << QStringList{"0", "0.000002", "0", "1", "2"} << "0.000001";
}

void InterpolatorTest::workedResults() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, result);
    // The texts are set on the labels and not typed, so the active input left by an earlier test
    // plays no part.
    for (int i = 0; i < inputNames.size(); ++i)
        field(inputNames[i])->setText(inputs[i]);
    app_->stage.tap(path(QStringLiteral("but")));
    QCOMPARE(field(QStringLiteral("xxx"))->text(), result);
    // Computing must leave the inputs as written, for example ".5" and not "0.5".
    QCOMPARE(inputTexts(), inputs);
}

void InterpolatorTest::padSequences_data() {
    QTest::addColumn<QString>("taps");
    QTest::addColumn<QStringList>("texts"); // t1, t2, tt1, tt2, tt3
    // Each sequence names its input first, because the active one is left over from the row
    // before.
    QTest::newRow("digits and a point") << "t1 1 2 . 5" << QStringList{"12.5", "", "", "", ""};
    QTest::newRow("another input leaves the first alone")
        << "t1 1 2 . 5 tt3 00" << QStringList{"12.5", "", "", "", "00"};
    QTest::newRow("no leading-zero rule") << "tt2 0 5" << QStringList{"", "", "", "05", ""};
    QTest::newRow("no second-point rule") << "t2 1 . 2 . 3" << QStringList{"", "1.2.3", "", "", ""};
    QTest::newRow("clear, then type again") << "tt1 1 2 C 3" << QStringList{"", "", "3", "", ""};
    // Tapping an input again does not start it afresh: "1" followed by "3" gives "13".
    QTest::newRow("coming back appends") << "t1 1 t2 2 t1 3" << QStringList{"13", "2", "", "", ""};
    QTest::newRow("every key") << "t1 1 2 3 tt1 4 5 6 tt2 7 8 9 tt3 0 00 . t2 9"
                               << QStringList{"123", "9", "456", "789", "000."};
    QTest::newRow("computing leaves the inputs")
        << "t1 1 0 t2 2 0 tt1 1 tt2 2 tt3 3 =" << QStringList{"10", "20", "1", "2", "3"};
}

void InterpolatorTest::padSequences() {
    QFETCH(QString, taps);
    QFETCH(QStringList, texts);
    tapAll(taps);
    QCOMPARE(inputTexts(), texts);
}

void InterpolatorTest::tapOnInputMovesMarker_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QPointF>("marker");
    // The markers stand in two columns, x 1.7 for the y inputs and 267.7 for the x inputs. t1 is
    // level with tt1, and t2 with tt3.
    QTest::newRow("t1") << "t1" << QPointF(1.7, -89.45);
    QTest::newRow("t2") << "t2" << QPointF(1.7, 18);
    QTest::newRow("tt1") << "tt1" << QPointF(267.7, -89.45);
    QTest::newRow("tt2") << "tt2" << QPointF(267.7, -36.5);
    QTest::newRow("tt3") << "tt3" << QPointF(267.7, 18);
}

void InterpolatorTest::tapOnInputMovesMarker() {
    QFETCH(QString, input);
    QFETCH(QPointF, marker);
    // The text is there before the tap, to show that choosing an input does not change what it
    // holds.
    field(input)->setText(QStringLiteral("42"));
    app_->stage.tap(path(input));
    QCOMPARE(field(QStringLiteral("active"))->text(), input);
    QCOMPARE(app_->stage.item(path(QStringLiteral("Highlight")))->pos(), marker);
    QCOMPARE(field(input)->text(), QStringLiteral("42"));
}

void InterpolatorTest::clearEmptiesOnlyTheActiveInput() {
    // 1 + 1 / 2 * (2 - 1) = 1.5.
    tapAll(QStringLiteral("t1 1 t2 2 tt1 0 tt2 1 tt3 2 ="));
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("1.5"));
    tapAll(QStringLiteral("tt2 C"));
    QCOMPARE(inputTexts(), (QStringList{"1", "2", "0", "", "2"}));
    // Clearing an input leaves the old result standing until the next compute.
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("1.5"));
    tapAll(QStringLiteral("="));
    // The emptied x reads 0, which is x1, so the result is y1.
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("1"));
}

void InterpolatorTest::padDoesNothingWhileNoInputIsActive() {
    // No tap on the pad empties this label, so the test does it by hand. The state outlasts the
    // test, and the next one has to tap an input before it types.
    field(QStringLiteral("active"))->setText(QString());
    tapAll(QStringLiteral("1 00 . C"));
    QCOMPARE(inputTexts(), (QStringList{"", "", "", "", ""}));
    // The compute key needs no active input; it runs on the five empty texts.
    tapAll(QStringLiteral("="));
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("NaN"));
}

void InterpolatorTest::stateKeptWhenReopened() {
    tapAll(QStringLiteral("t1 5 t2 7 tt1 1 tt3 3 tt2 2 ="));
    const QStringList texts = inputTexts();
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("6"));

    app_->stage.tap(path(QStringLiteral("closeb")));
    QCOMPARE(app_->stage.root().state(), nameText(state::home));
    QVERIFY(!app_->stage.onScreen(QStringLiteral("Home/InterpolatorMenu")));
    app_->stage.tap(QStringLiteral("Home/Gadgets/Interpolator"));
    QVERIFY(app_->stage.onScreen(QStringLiteral("Home/InterpolatorMenu")));
    QCOMPARE(inputTexts(), texts);
    QCOMPARE(field(QStringLiteral("xxx"))->text(), QStringLiteral("6"));
    QCOMPARE(field(QStringLiteral("active"))->text(), QStringLiteral("tt2"));
    QCOMPARE(app_->stage.item(path(QStringLiteral("Highlight")))->pos(), QPointF(267.7, -36.5));
    tapAll(QStringLiteral("5"));
    QCOMPARE(field(QStringLiteral("tt2"))->text(), QStringLiteral("25"));
}

void InterpolatorTest::everyTextShownWhole_data() {
    QTest::addColumn<QStringList>("inputs"); // t1 (y1), t2 (y2), tt1 (x1), tt2 (x), tt3 (x2)
    QTest::addColumn<QString>("result");
    // With x at x1, the result is y1 itself: a way to any result of seven decimals.
    const auto resultOf = [](const QString& y1) { return QStringList{y1, "0", "0", "0", "1"}; };
    QTest::newRow("worked result") << QStringList{"100", "200", "0", "1", "3"} << "133.3333333";
    for (const char* result : {"107.4142857", "2679.9714286", "1763668.2857143"})
        QTest::newRow(result) << resultOf(QString::fromLatin1(result)) << result;
    QTest::newRow("16 characters") << resultOf("12345678.1234567") << "12345678.1234567";
    QTest::newRow("exponent form")
        << QStringList{"0", "1500000000000000000000", "1", "0", "2"} << "-1.5e+21";
    QTest::newRow("Infinity") << QStringList{"5", "7", "3", "4", "3"} << "Infinity";
    QTest::newRow("-Infinity") << QStringList{"7", "5", "3", "4", "3"} << "-Infinity";
    QTest::newRow("NaN") << QStringList{"", "", "", "", ""} << "NaN";
    QTest::newRow("26 digits in every input")
        << QStringList(5, QStringLiteral("12345678901234567890123456")) << "NaN";
    QTest::newRow("26 digits in y1")
        << resultOf("12345678901234567890123456") << "1.2345678901234568e+25";
    QTest::newRow("26 characters with a point")
        << QStringList{"1234567890123.456789012345", "00000000000000000000000001",
                       "0.000000000000000000000001", "99999999999999999999999999",
                       "1.00000000000000000000001"}
        << "";
}

// Typed on the pad and computed by its key, every text stands whole in its box, in smaller
// type or on a second line where it must.
void InterpolatorTest::everyTextShownWhole() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, result);
    for (int i = 0; i < inputNames.size(); ++i) {
        app_->stage.tap(path(inputNames[i]));
        app_->stage.tap(path(QStringLiteral("cls")));
        for (const QChar key : inputs[i])
            app_->stage.tap(path(keyFor(QString(key))));
    }
    QCOMPARE(inputTexts(), inputs);
    app_->stage.tap(path(QStringLiteral("but")));
    if (!result.isEmpty())
        QCOMPARE(field(QStringLiteral("xxx"))->text(), result);
    for (const QString& name : inputNames + QStringList{QStringLiteral("xxx")}) {
        const QString problem = notShownWhole(field(name));
        QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
    }
}

QTEST_MAIN(InterpolatorTest)
#include "tst_interpolator.moc"
