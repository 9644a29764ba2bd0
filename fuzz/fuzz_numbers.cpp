// Reading text as a number or an integer must never crash, and the text of a number must
// read back to the same number.
#include "common/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = tovel::readNumber(text);
    tovel::readInteger(text);
    const std::string shown = tovel::numberText(value);
    const double back = tovel::readNumber(shown);
    if (std::isnan(value) ? !std::isnan(back) && shown != "NaN" : false)
        std::abort();
    if (std::isfinite(value) && back != value)
        std::abort();
    if (size == sizeof(double)) {
        // The same bytes as a double: any bit pattern must come out as text that reads back.
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        const std::string rawText = tovel::numberText(raw);
        if (std::isfinite(raw) && tovel::readNumber(rawText) != raw)
            std::abort();
    }
    return 0;
}
