#include "common/NumberText.h"
#include "common/UrlVariables.h"

#include <QTest>

#include <cmath>
#include <limits>

using tovel::UrlVariables;

// Data columns travel through Qt's meta-type system, so the type is declared to it before
// addColumn and QFETCH use it. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(UrlVariables)

class CommonTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: numberText_data fills the table, then numberText runs once for
    // each row. Renaming one of a pair without the other breaks the link.
    void numberText_data();
    void numberText();
    void readNumber_data();
    void readNumber();
    void readInteger_data();
    void readInteger();
    void decode_data();
    void decode();
    void encodeRoundTrip_data();
    void encodeRoundTrip();
    // Has no data slot, so it runs once with its input written in the body.
    void lastValueOfARepeatedNameWins();
};

void CommonTest::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("integral") << 4.0 << "4";
    QTest::newRow("negative integral") << -12.0 << "-12";
    QTest::newRow("smallest plain") << 0.000001 << "0.000001";
    QTest::newRow("plain fraction") << 133.3333333 << "133.3333333";
    QTest::newRow("ten thirds") << 10.0 / 3.0 << "3.3333333333333335";
    QTest::newRow("shortest, not expanded") << 26.5 / 10.0 << "2.65";
    QTest::newRow("below plain range") << 1e-7 << "1e-7";
    QTest::newRow("negative below plain range") << -1e-7 << "-1e-7";
    QTest::newRow("several digits below plain range") << 1.2345e-7 << "1.2345e-7";
    QTest::newRow("largest plain") << 999999999999999999999.0 - 1e5 << "999999999999999900000";
    QTest::newRow("start of exponent range") << 1e21 << "1e+21";
    QTest::newRow("exponent with fraction") << 1.5e21 << "1.5e+21";
    QTest::newRow("large integral") << 123456789012.0 << "123456789012";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("nan") << std::nan("") << "NaN";
    QTest::newRow("infinity") << inf << "Infinity";
    QTest::newRow("negative infinity") << -inf << "-Infinity";
    QTest::newRow("denormal") << 5e-324 << "5e-324";
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
}

void CommonTest::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(tovel::numberText(value)), text);
}

void CommonTest::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const double nan = std::nan("");
    QTest::newRow("integer") << "7" << 7.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("spaces around") << "  2.5\t\n" << 2.5;
    // Blank text counts as zero, not as a failed read, unlike a lone point or sign, which gives
    // NaN.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("only spaces") << "   " << 0.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("minus sign") << "-3.25" << -3.25;
    QTest::newRow("exponent") << "1e-7" << 1e-7;
    QTest::newRow("capital exponent with sign") << "2.5E+3" << 2500.0;
    QTest::newRow("nearest double") << "0.1" << 0.1;
    // A well-formed number that is too large becomes infinity, yet the word "Infinity" is rejected
    // below. Infinite values written by numberText therefore do not read back.
    QTest::newRow("overflow") << "1e400" << std::numeric_limits<double>::infinity();
    QTest::newRow("negative overflow") << "-1e400" << -std::numeric_limits<double>::infinity();
    QTest::newRow("underflow") << "1e-400" << 0.0;
    QTest::newRow("point alone") << "." << nan;
    QTest::newRow("two points") << "1.2.3" << nan;
    QTest::newRow("word") << "abc" << nan;
    QTest::newRow("trailing letters") << "12abc" << nan;
    QTest::newRow("sign alone") << "-" << nan;
    QTest::newRow("exponent without digits") << "1e" << nan;
    QTest::newRow("exponent alone") << "e5" << nan;
    QTest::newRow("inner space") << "1 2" << nan;
    QTest::newRow("hex") << "0x10" << nan;
    QTest::newRow("infinity word") << "Infinity" << nan;
    QTest::newRow("comma") << "1,5" << nan;
}

void CommonTest::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    const double read = tovel::readNumber(text.toStdString());
    // NaN is unequal to everything, itself included, so rows that expect it need isnan instead of
    // a comparison.
    if (std::isnan(value))
        QVERIFY2(std::isnan(read), qPrintable(QString::number(read)));
    else
        QCOMPARE(read, value);
}

void CommonTest::readInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("integer") << "4" << qint64(4);
    QTest::newRow("fraction cut") << "2.9" << qint64(2);
    QTest::newRow("negative fraction cut toward zero") << "-2.9" << qint64(-2);
    QTest::newRow("spaces") << " 3 " << qint64(3);
    QTest::newRow("line feed after") << "3\n" << qint64(3);
    QTest::newRow("carriage return and line feed") << "3\r\n" << qint64(3);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("word") << "abc" << qint64(0);
    // Results that are not finite, NaN as well as infinity, become 0. A finite value beyond the
    // range is held at the limit instead, so "1e30" gives the largest qint64 while "1e400" gives
    // 0.
    QTest::newRow("not finite") << "1e400" << qint64(0);
    QTest::newRow("negative") << "-2" << qint64(-2);
    QTest::newRow("exponent") << "1e3" << qint64(1000);
    QTest::newRow("held at the top") << "1e30" << std::numeric_limits<qint64>::max();
}

void CommonTest::readInteger() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(tovel::readInteger(text.toStdString()), value);
}

void CommonTest::decode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<UrlVariables>("expected");
    QTest::newRow("pairs") << "a=1&b=two" << true << UrlVariables{{"a", "1"}, {"b", "two"}};
    QTest::newRow("empty text") << "" << true << UrlVariables{};
    QTest::newRow("empty value") << "uid=" << true << UrlVariables{{"uid", ""}};
    QTest::newRow("empty pieces skipped")
        << "&a=1&&b=2&" << true << UrlVariables{{"a", "1"}, {"b", "2"}};
    QTest::newRow("percent escapes")
        << "name=Heat%20Transfer%26Co%0A" << true << UrlVariables{{"name", "Heat Transfer&Co\n"}};
    QTest::newRow("plus is a space") << "q=a+b%2Bc" << true << UrlVariables{{"q", "a b+c"}};
    QTest::newRow("further equals signs stay")
        << "expr=x=1" << true << UrlVariables{{"expr", "x=1"}};
    QTest::newRow("line feeds stay in values")
        << "TBNumberOfLinks=1\n&TBLink1name=Course text\n"
        << true << UrlVariables{{"TBNumberOfLinks", "1\n"}, {"TBLink1name", "Course text\n"}};
    QTest::newRow("utf-8 bytes") << QString::fromUtf8("t=%C2%B0C") << true
                                 << UrlVariables{{"t", "\xC2\xB0"
                                                       "C"}};
    QTest::newRow("piece without equals") << "a=1&garbage" << false << UrlVariables{};
    QTest::newRow("html page") << "<html><body>Not found</body></html>" << false << UrlVariables{};
    QTest::newRow("broken escape") << "a=%zz" << false << UrlVariables{};
    QTest::newRow("escape cut short") << "a=%4" << false << UrlVariables{};
    QTest::newRow("percent at end") << "a=1%" << false << UrlVariables{};
    QTest::newRow("broken escape in a name") << "%g1=x" << false << UrlVariables{};
}

void CommonTest::decode() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(UrlVariables, expected);
    const auto decoded = UrlVariables::decode(text.toStdString());
    // QCOMPARE leaves the function on a mismatch, so the result is dereferenced only when it holds
    // a value. The expected column is ignored for invalid rows.
    QCOMPARE(decoded.has_value(), valid);
    if (valid)
        QCOMPARE(decoded->pairs(), expected.pairs());
}

void CommonTest::encodeRoundTrip_data() {
    QTest::addColumn<UrlVariables>("variables");
    QTest::newRow("plain") << UrlVariables{{"uid", "20231234"}, {"fname", "Sara"}};
    QTest::newRow("reserved characters")
        << UrlVariables{{"spec", "a&b=c+d %e/f?g#h"}, {"Email", "s+x@uni.example"}};
    QTest::newRow("empty values") << UrlVariables{{"Email", ""}, {"mnum", ""}};
    QTest::newRow("line breaks and utf-8") << UrlVariables{{"Name", "Lina \xC3\xA9\r\nZ"}};
}

void CommonTest::encodeRoundTrip() {
    QFETCH(UrlVariables, variables);
    const std::string encoded = variables.encode();
    // Spaces must be written as escapes, not as pluses, and a real plus must be escaped too: left
    // raw, "s+x" would decode to "s x".
    QVERIFY(encoded.find(' ') == std::string::npos);
    QVERIFY(encoded.find('+') == std::string::npos);
    const auto decoded = UrlVariables::decode(encoded);
    QVERIFY(decoded);
    QCOMPARE(decoded->pairs(), variables.pairs());
}

void CommonTest::lastValueOfARepeatedNameWins() {
    const auto decoded = UrlVariables::decode("a=1&b=2&a=3");
    QVERIFY(decoded);
    QCOMPARE(decoded->value("a"), std::string("3"));
    // The repeated name keeps one entry, so three pieces give two variables.
    QCOMPARE(decoded->size(), std::size_t(2));
    QVERIFY(!decoded->contains("c"));
    // A missing name yields an empty string, the same as a present name with an empty value;
    // contains tells them apart.
    QCOMPARE(decoded->value("c"), std::string());
}

// Supplies a main that creates no application object, which these tests do not need. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and must
// be visible to that generated code.
QTEST_APPLESS_MAIN(CommonTest)
#include "tst_common.moc"
