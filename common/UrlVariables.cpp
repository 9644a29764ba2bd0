/*
 * Reads and writes URL-encoded name-value pairs. Decoding splits the raw text first and unescapes
 * each name and value afterwards, then stores them through set(), as the constructor does too. The
 * pairs live in a vector in insertion order, and a map from name to position serves the look-ups;
 * set() is the one place that changes both, which keeps them in step.
 */
#include "common/UrlVariables.h"

namespace tovel {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

// A repeated name keeps its first position and takes the last value.
UrlVariables::UrlVariables(std::initializer_list<Pair> pairs) {
    for (const auto& [name, value] : pairs)
        set(name, value);
}

std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" ends too early, while "%41" passes and
            // gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, and shifting it would then index outside the digits.
        const auto u = static_cast<unsigned char>(c);
        if (isUnreserved(u)) {
            out += c;
        } else {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 0x0F];
        }
    }
    return out;
}

std::optional<UrlVariables> UrlVariables::decode(std::string_view text) {
    UrlVariables vars;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (piece.empty())
            continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        // Unescaping after the split lets a value hold separators: "a=1%262" gives "1&2".
        auto name = percentDecode(piece.substr(0, eq));
        auto value = percentDecode(piece.substr(eq + 1));
        if (!name || !value)
            return std::nullopt;
        vars.set(*name, *value);
    }
    return vars;
}

std::string UrlVariables::encode() const {
    std::string out;
    for (const auto& [name, value] : pairs_) {
        // Even a pair with empty name and value writes "=", so out is empty only before the first
        // pair.
        if (!out.empty())
            out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

void UrlVariables::set(std::string_view name, std::string_view value) {
    if (const auto it = index_.find(name); it != index_.end()) {
        pairs_[it->second].second = value;
        return;
    }
    // The size before the append is the new pair's position, so this must precede emplace_back.
    // Positions stay valid when the vector grows, and no pair is ever removed.
    index_.emplace(std::string(name), pairs_.size());
    pairs_.emplace_back(name, value);
}

// Null means the name is missing, which value() cannot tell from an empty value. The pointer goes
// into the vector, so adding a new name may invalidate it.
const std::string* UrlVariables::find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &pairs_[it->second].second;
}

std::string UrlVariables::value(std::string_view name) const {
    const std::string* found = find(name);
    return found ? *found : std::string{};
}

} // namespace tovel
