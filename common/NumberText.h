#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovel {

// The text the app shows for a computed number: the shortest decimal that reads back to the
// same double; "NaN", "Infinity", "-Infinity"; "0" for negative zero; plain decimals for
// magnitudes from 0.000001 up to (not including) 1e21, exponent form ("1e-7", "1.5e+21")
// outside that range.
std::string numberText(double value);

// Text typed by a student read as a number. White space around it is ignored and the empty
// text reads 0. A decimal number (optional sign, digits with at most one point that is not
// alone, optional exponent) reads as the nearest double; anything else reads NaN.
double readNumber(std::string_view text);

// Text read as an integer, as counts in list files are: read as a number, then anything that
// is not a finite number gives 0 and a fraction is cut toward zero. Values past the range of
// 64-bit integers are held at its ends.
std::int64_t readInteger(std::string_view text);

// The text with ASCII white space cut from both ends.
std::string_view trimmed(std::string_view text);

} // namespace tovel
