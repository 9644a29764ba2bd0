#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace tovel {

// How Steam.txt writes a table and how the panel writes what it computes from one.

inline constexpr int steamColumnCount = 13;
// Only this much of a table's value is read; the table and its end line must lie within it.
inline constexpr int steamValueLimit = 9999;

// The cells of one table, column by column in the file's order (column 0 is the key), each
// kept as the text the file gives, trailing zeros included.
using SteamColumns = std::array<QStringList, steamColumnCount>;

// Reads the value of one table variable: within its first 9,999 characters, every line ended
// by "\n" is a row, up to the first line that holds "@". A row's cells are separated by single
// spaces; the last cell takes whatever is left of the line, and cells a short line lacks are
// empty.
SteamColumns parseSteamTable(const QString& value);

// A computed property as the panel shows it: five significant digits, trailing zeros
// included, plain for decimal exponents from -6 to 4 ("0.0010000", "206.00", "12346") and
// "1.0000e+5" beyond them; "NaN" for a value that could not be computed. A value exactly
// halfway at the fifth digit rounds away from zero, as by hand (2385.25 shows "2385.3").
QString fiveDigitText(double value);

} // namespace tovel
