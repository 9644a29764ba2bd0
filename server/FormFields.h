#pragma once

#include "common/UrlVariables.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tovel::server {

// Reads the fields of a posted form against their rules, keeping the first rule broken as
// the reason to give back. A missing field reads as the empty text.
class FormFields {
public:
    explicit FormFields(const UrlVariables& variables)
        : variables_(variables) {}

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
