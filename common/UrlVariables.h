#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovel {

// Name-value pairs in the URL-encoded form that every list file, form post, reply and the
// packaged steam table use.
//
// Decoding rules (the only place they are decided):
//  - the text is split at every "&"; an empty piece (as in "a=1&&b=2", or a trailing "&") is
//    skipped;
//  - every other piece must hold "=": the name is the text before the first "=", the value
//    everything after it (further "=" included);
//  - in names and values "%XY" with two hex digits becomes that byte and "+" becomes a space,
//    as in an HTML form post; a "%" not followed by two hex digits breaks the form;
//  - a name given twice keeps its last value, as form handlers on web servers do;
//  - nothing else is touched: line feeds and carriage returns stay in the values.
// A text that breaks a rule (a non-empty piece without "=", a broken escape) is not in the
// URL-encoded form; decode() then gives nothing, and callers treat that as a failed request.
// The empty text decodes to no pairs.
class UrlVariables {
public:
    using Pair = std::pair<std::string, std::string>;

    UrlVariables() = default;
    UrlVariables(std::initializer_list<Pair> pairs);

    static std::optional<UrlVariables> decode(std::string_view text);

    // Pairs in insertion order; every byte outside A-Z a-z 0-9 - . _ ~ is percent-encoded, so
    // the result decodes to the same pairs whichever convention the reader uses for "+".
    std::string encode() const;

    // Replaces the value of an existing name in place, or appends the pair.
    void set(std::string_view name, std::string_view value);
    const std::string* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // The value, or the empty text for a missing name.
    std::string value(std::string_view name) const;

    const std::vector<Pair>& pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }

    friend bool operator==(const UrlVariables& a, const UrlVariables& b) {
        return a.pairs_ == b.pairs_;
    }

private:
    std::vector<Pair> pairs_;
    // List files hold thousands of pairs; look-ups by name must not scan them all.
    std::map<std::string, std::size_t, std::less<>> index_;
};

// Undoes percent escapes and "+" in one name or value; nothing when an escape is broken.
// In a URL path "+" is a plus sign: pass plusIsSpace = false there.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace = true);
std::string percentEncode(std::string_view text);

} // namespace tovel
