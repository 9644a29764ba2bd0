#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tovel {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where a valid decimal text's first significant digit stands, as a power of ten; only used
// to tell an overflow from an underflow when the text is out of the double range.
long long leadingExponent(std::string_view mantissa, long long exponent) {
    long long position = 0; // power of ten of the digit just before the point
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos)
        point = mantissa.size();
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0')
            continue;
        position =
            i < point ? static_cast<long long>(point - i) - 1 : -static_cast<long long>(i - point);
        break;
    }
    return position + exponent;
}

} // namespace

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes the digits from to_chars and places the point itself, since the switch to exponent form
// follows fixed limits on n.
std::string numberText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";

    // The shortest round-trip digits, taken apart into sign, digits and exponent.
    char buffer[64];
    // The buffer cannot run out: the longest shortest form, such as -1.7976931348623157e+308, has
    // 24 characters.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);

    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // value = 0.digits x 10^n
    std::string out = negative ? "-" : "";
    // A whole number: 1500 has digits "15", k = 2 and n = 4, so two zeros follow.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 1234.5 has n = 4, giving "1234", the point and "5".
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has n = -3, so three zeros stand between the point and "15".
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double readNumber(std::string_view text) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    text = trimmed(text);
    if (text.empty())
        return 0;

    std::size_t i = 0;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    const std::size_t mantissaStart = i;
    std::size_t digitCount = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digitCount;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digitCount;
        }
    }
    if (digitCount == 0)
        return nan;
    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i == text.size() || !isDigit(text[i]))
            return nan;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return nan;

    // from_chars takes no leading "+"; the sign is put back afterwards.
    double value = 0;
    const char* first = text.data() + mantissaStart;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        value =
            leadingExponent(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc{} || end != text.data() + text.size())
        return nan;
    return negative ? -value : value;
}

std::int64_t readInteger(std::string_view text) {
    const double value = readNumber(text);
    // Infinity counts as not finite, so "1e400" gives 0 while "1e30" is held at the maximum.
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    // 2^63 as a double; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The largest 64-bit integer, 2^63 - 1, has no exact double, hence the test against 2^63 with
    // >=. The lower end, -2^63, is exact and fits, so that test is strict. Both must come before
    // the cast, which is undefined for values out of range.
    if (cut >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (cut < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(cut);
}

} // namespace tovel
