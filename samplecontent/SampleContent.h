#pragma once

#include "core/CourseTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace tovel {

// The content that the run command serves, so that a first start shows a working library:
// a list file for each of the 54 courses (under "TovelApp/"), the small course files that they
// name (under "files/"), the larger file of the fixed download row ("files/sample.pdf") and the
// makers' own page ("index.html"). Sections are spread so that every layout of a course page
// shows somewhere: an empty section, one page of rows, several pages.
class SampleContent {
public:
    struct File {
        std::string path; // relative to the content folder, spaces and all
        std::string bytes;
    };

    // baseUrl: where the content will be served, e.g. "http://127.0.0.1:8080/".
    explicit SampleContent(std::string baseUrl);

    std::vector<File> files() const;

    // A value as it stands in a list file: the bytes that the form reserves ("%", "&", "+"),
    // line breaks and every non-ASCII byte percent-encoded; the rest left readable.
    static std::string listValue(std::string_view text);
    // One path segment of an address: everything but the unreserved characters encoded,
    // so "Heat Transfer I" becomes "Heat%20Transfer%20I".
    static std::string addressSegment(std::string_view text);

private:
    struct Entry {
        std::string name;
        std::string file; // file name inside the course's folder
    };
    struct Course {
        const CourseRecord* record;
        std::vector<Entry> sections[3]; // TB, SM, NB
    };

    std::vector<Course> courses() const;
    std::string listFile(const Course& course) const;
    std::string address(std::string_view folder, std::string_view file) const;
    std::string indexPage() const;

    std::string baseUrl_;
};

} // namespace tovel
