#pragma once

#include "common/UrlVariables.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tovel::server {

// One field of a form and the rule that its value must keep.
struct FieldRule {
    enum class Kind {
        Digits, // min to max ASCII digits
        Text,   // min to max characters of UTF-8 without NUL
    };
    std::string_view name;
    Kind kind;
    std::size_t min;
    std::size_t max;
};

// The longest body in which a client can send a form whose fields keep their rules: every
// byte of every name and value percent-encoded (three bytes each), every character of a
// text four bytes of UTF-8, each field with its "=" and an "&" between fields.
constexpr std::size_t longestBody(std::span<const FieldRule> form) {
    constexpr std::size_t escaped = 3;
    constexpr std::size_t longestCharacter = 4;
    std::size_t total = form.empty() ? 0 : form.size() - 1;
    for (const FieldRule& field : form) {
        const std::size_t valueBytes =
            field.kind == FieldRule::Kind::Text ? field.max * longestCharacter : field.max;
        total += escaped * field.name.size() + 1 + escaped * valueBytes;
    }
    return total;
}

// Reads the fields of a posted form against their rules, keeping the first rule broken as
// the reason to give back. A missing field reads as the empty text.
class FormFields {
public:
    explicit FormFields(const UrlVariables& variables)
        : variables_(variables) {}

    // The field's value; one that breaks its rule is kept as the reason when it is the first.
    std::string read(const FieldRule& field);
    // min to max ASCII digits.
    std::string digits(std::string_view name, std::size_t min, std::size_t max);
    // min to max characters, counted as UTF-8 code points; the text must be valid UTF-8 and
    // hold no NUL, since nothing downstream can show either.
    std::string text(std::string_view name, std::size_t min, std::size_t max);
    // A rule of the form's own that the two above do not express.
    void require(bool holds, std::string_view reason);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void fail(std::string_view name, std::size_t min, std::size_t max, std::string_view unit);

    const UrlVariables& variables_;
    std::string error_;
};

} // namespace tovel::server
