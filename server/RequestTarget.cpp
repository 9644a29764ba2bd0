#include "server/RequestTarget.h"

#include <optional>

namespace tovel::server {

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

// Percent escapes only: in a path "+" is a plus sign, not a space.
std::optional<std::string> decodeSegment(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out += raw[i];
            continue;
        }
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int hi = hexValue(raw[i + 1]);
        const int lo = hexValue(raw[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// A segment that names nothing but itself: not a dot segment, not empty, and free of the
// bytes that some layer below could read as a separator or an end.
bool isPlainSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..")
        return false;
    return segment.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace

RequestTarget RequestTarget::parse(std::string_view target) {
    RequestTarget result;
    const std::string_view rawPath = target.substr(0, target.find_first_of("?#"));
    result.logged_ = rawPath;
    if (rawPath.empty() || rawPath.front() != '/')
        return result;
    if (rawPath == "/") {
        result.outcome_ = Outcome::Path;
        result.path_ = "/";
        return result;
    }

    std::string path;
    bool refused = false;
    // Segments are split before decoding, so an encoded slash stays inside its segment and is
    // refused there rather than becoming a separator.
    std::string_view rest = rawPath.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const auto segment = decodeSegment(rest.substr(0, slash));
        if (!segment)
            return result;
        path += '/';
        path += *segment;
        if (!isPlainSegment(*segment))
            refused = true;
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr(slash + 1);
    }
    result.logged_ = path;
    result.outcome_ = refused ? Outcome::Refused : Outcome::Path;
    if (!refused)
        result.path_ = std::move(path);
    return result;
}

} // namespace tovel::server
