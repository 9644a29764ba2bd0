// Any reply, decoded and read as a course list, must give entries within their counts and
// values without line feeds.
#include "common/UrlVariables.h"
#include "core/CourseListFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto list =
        tovel::UrlVariables::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list)
        return 0;
    tovel::CourseListFile::total(*list);
    for (const auto& entry : tovel::CourseListFile::entries(*list)) {
        if (entry.n < 1 || entry.n > tovel::CourseListFile::count(*list, entry.section))
            std::abort();
        if (entry.name.find('\n') != std::string::npos || entry.url.find('\n') != std::string::npos)
            std::abort();
    }
    return 0;
}
