#include "server/FormFields.h"

#include <algorithm>
#include <optional>

namespace tovel::server {

namespace {

// Code points in valid UTF-8 without NUL, or nothing when the text is not that.
std::optional<std::size_t> codePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead == 0) {
            return std::nullopt;
        } else if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // Checked before the loop below, which would otherwise read past the end when the text
        // stops inside a sequence.
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length. C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach, so a NUL cannot slip in that way.
        if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return std::nullopt;
        i += length;
    }
    return count;
}

} // namespace

std::string FormFields::read(const FieldRule& field) {
    return field.kind == FieldRule::Kind::Digits ? digits(field.name, field.min, field.max)
                                                 : text(field.name, field.min, field.max);
}

std::string FormFields::digits(std::string_view name, std::size_t min, std::size_t max) {
    std::string value = variables_.value(name);
    const bool allDigits =
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // An empty value passes the digit test, so min alone decides whether a field may be left out.
    if (!allDigits || value.size() < min || value.size() > max)
        fail(name, min, max, "digits");
    return value;
}

std::string FormFields::text(std::string_view name, std::size_t min, std::size_t max) {
    std::string value = variables_.value(name);
    const auto count = codePoints(value);
    if (!count) {
        require(false, std::string(name) + " must be UTF-8 text");
    } else if (*count < min || *count > max) {
        fail(name, min, max, "characters");
    }
    return value;
}

void FormFields::require(bool holds, std::string_view reason) {
    if (!holds && error_.empty())
        error_ = reason;
}

void FormFields::fail(std::string_view name, std::size_t min, std::size_t max,
                      std::string_view unit) {
    std::string reason(name);
    reason += " must be ";
    // A minimum of 1 and a maximum of 32 read "uid must be 1 to 32 digits"; a minimum of 0 reads
    // "mnum must be up to 32 digits".
    reason += min == 0 ? "up to " : std::to_string(min) + " to ";
    reason += std::to_string(max);
    reason += ' ';
    reason += unit;
    require(false, reason);
}

} // namespace tovel::server
