#include "server/RequestTarget.h"

#include "common/UrlVariables.h"

namespace tovel::server {

namespace {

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
        // Percent escapes only: in a path "+" is a plus sign, not a space.
        const auto segment = percentDecode(rest.substr(0, slash), false);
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
