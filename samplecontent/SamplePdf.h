#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovel {

// A small PDF 1.4 document of text pages in the standard Helvetica fonts, which every viewer
// has, so the sample course files open anywhere without a font or an image of their own.
class SamplePdf {
public:
    struct Page {
        std::string heading;            // large, bold
        std::vector<std::string> lines; // body text, one line each
    };

    void addPage(Page page) { pages_.push_back(std::move(page)); }
    // The whole file, with its cross-reference table at exact byte offsets.
    std::string bytes() const;

    // UTF-8 text as a PDF string in WinAnsi encoding, parentheses and back slashes escaped;
    // characters outside WinAnsi become "?".
    static std::string literal(std::string_view utf8);

private:
    std::vector<Page> pages_;
};

} // namespace tovel
