#pragma once

#include <string>
#include <string_view>

namespace tovel::server {

// The path of a request target, made safe to look up under the content folder: the query is
// dropped, percent escapes are undone once, and anything that could step outside the folder or
// name a file in two ways is refused before a file is touched.
class RequestTarget {
public:
    enum class Outcome {
        Path,    // path() is safe to look up
        Bad,     // not a path at all (no leading "/", a broken escape): 400
        Refused, // a dot segment, an empty segment, a back slash, a NUL, an encoded slash: 404
    };

    static RequestTarget parse(std::string_view target);

    Outcome outcome() const { return outcome_; }
    // Decoded, with its leading "/": "/TovelApp/Arabic 100.txt"; "/" for the root.
    const std::string& path() const { return path_; }
    // The same without the leading "/", as a path relative to the content folder.
    std::string_view relative() const { return std::string_view(path_).substr(1); }
    // What the access log shows: the decoded path, or the raw one when it did not decode;
    // never the query.
    const std::string& logged() const { return logged_; }

private:
    Outcome outcome_ = Outcome::Bad;
    std::string path_;
    std::string logged_;
};

} // namespace tovel::server
