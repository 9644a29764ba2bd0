#include "tools/SteamTableText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace tovel {

SteamColumns parseSteamTable(const QString& value) {
    SteamColumns columns;
    const QString text = value.left(steamValueLimit);
    qsizetype start = 0;
    // A line counts only once its "\n" is found, so a last line without one, or one cut by the
    // limit, adds no row.
    for (qsizetype end = text.indexOf(u'\n'); end >= 0;
         start = end + 1, end = text.indexOf(u'\n', start)) {
        const QStringView line = QStringView(text).sliced(start, end - start);
        if (line.contains(u'@'))
            break;
        qsizetype from = 0;
        // Each row adds one cell to every column, so one row index is valid in all the lists. "100
        // 101.35" fills columns 0 and 1 and leaves the other eleven cells empty.
        for (int c = 0; c < steamColumnCount; ++c) {
            const qsizetype space = c + 1 < steamColumnCount ? line.indexOf(u' ', from) : -1;
            if (from > line.size()) {
                columns[c] << QString();
            } else if (space < 0) {
                columns[c] << line.sliced(from).toString();
                from = line.size() + 1;
            } else {
                columns[c] << line.sliced(from, space - from).toString();
                from = space + 1;
            }
        }
    }
    return columns;
}

namespace {

// Whether the 64-bit value itself (not the decimal it was read from) lies exactly halfway
// between two five-digit numbers: its exact decimal expansion is five digits, a 5, and
// nothing after. Every double's expansion ends within 767 significant digits.
bool isHalfAtFifthDigit(double magnitude) {
    char exact[800];
    const auto result =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 767);
    const std::string_view digits(exact, static_cast<std::size_t>(result.ptr - exact));
    // "d.dddd5000...0e±x": the sixth significant digit stands at index 6.
    const std::size_t e = digits.find('e');
    return digits[6] == '5' && digits.find_first_not_of('0', 7) == e;
}

} // namespace

QString fiveDigitText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0.0000");

    // to_chars rounds an exact half to even, where a student rounding by hand goes away from
    // zero. The next double away from zero lies past the half and far short of the next
    // one, so it rounds the way the student does; every other value rounds as it is.
    double magnitude = std::abs(value);
    if (isHalfAtFifthDigit(magnitude))
        magnitude = std::nextafter(magnitude, std::numeric_limits<double>::infinity());

    // "d.dddde±x", rounded once, from the exact value; the exponent is that of the rounded
    // value, so 99999.5 comes out as 1.0000e+05.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 4);
    *result.ptr = '\0';
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const QString digits =
        QString::fromLatin1(scientific.substr(0, 1)) + QString::fromLatin1(scientific.substr(2, 4));
    const int exponent = std::atoi(buffer + 7);

    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (exponent < -6 || exponent > 4) {
        out += digits.left(1) + u'.' + digits.mid(1) + u'e' + (exponent < 0 ? u'-' : u'+') +
               QString::number(std::abs(exponent));
    } else if (exponent >= 0) {
        out += digits.left(exponent + 1);
        if (exponent < 4)
            out += u'.' + digits.mid(exponent + 1);
    } else {
        out += QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    }
    return out;
}

} // namespace tovel
