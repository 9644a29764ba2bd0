#pragma once

#include "common/UrlVariables.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovel {

// A course's list file: how many text books, solution manuals and note books it has, and
// the display name and download address of each, as URL-encoded variables
// (TBNumberOfLinks, TBLink<n>name, TBLink<n>url, and the same for SM and NB).
class CourseListFile {
public:
    enum class Section { TextBooks, SolutionManuals, NoteBooks };
    static constexpr std::array<Section, 3> sections{Section::TextBooks, Section::SolutionManuals,
                                                     Section::NoteBooks};

    struct Entry {
        Section section;
        std::int64_t n; // from 1 within its section
        std::string name;
        std::string url;
    };

    // The key prefix of a section: "TB", "SM" or "NB".
    static std::string_view prefix(Section section);

    // A section's count as written; 0 when missing or not a number, and possibly negative.
    static std::int64_t count(const UrlVariables& list, Section section);
    // The three counts added as written, negative ones included.
    static std::int64_t total(const UrlVariables& list);

    // The entries in section order, then by n, each value cut at its first line feed. The
    // reading ends at the first entry whose name or address is missing: what comes before it
    // stands, and nothing after it is read.
    static std::vector<Entry> entries(const UrlVariables& list);
};

} // namespace tovel
