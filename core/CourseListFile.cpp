#include "core/CourseListFile.h"

#include "common/NumberText.h"

namespace tovel {

namespace {

std::string beforeLineFeed(const std::string& value) {
    return value.substr(0, value.find('\n'));
}

} // namespace

std::string_view CourseListFile::prefix(Section section) {
    switch (section) {
    case Section::TextBooks:
        return "TB";
    case Section::SolutionManuals:
        return "SM";
    case Section::NoteBooks:
        return "NB";
    }
    return {};
}

std::int64_t CourseListFile::count(const UrlVariables& list, Section section) {
    const std::string* value = list.find(std::string(prefix(section)) + "NumberOfLinks");
    return value ? readInteger(*value) : 0;
}

std::int64_t CourseListFile::total(const UrlVariables& list) {
    std::int64_t sum = 0;
    for (const Section section : sections) {
        // Held at the ends of the range rather than wrapping, however wild the counts.
        const std::int64_t c = count(list, section);
        if (__builtin_add_overflow(sum, c, &sum))
            sum = c > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

std::vector<CourseListFile::Entry> CourseListFile::entries(const UrlVariables& list) {
    std::vector<Entry> out;
    for (const Section section : sections) {
        const std::int64_t n = count(list, section);
        const std::string key = std::string("Link").insert(0, prefix(section));
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::string stem = key + std::to_string(i);
            const std::string* name = list.find(stem + "name");
            const std::string* url = list.find(stem + "url");
            if (!name || !url)
                return out;
            out.push_back(Entry{section, i, beforeLineFeed(*name), beforeLineFeed(*url)});
        }
    }
    return out;
}

} // namespace tovel
