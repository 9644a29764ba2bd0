// Decoding must never crash on any bytes, and whatever decodes must encode back to the same
// pairs.
#include "common/UrlVariables.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = tovel::UrlVariables::decode(text);
    if (!decoded)
        return 0;
    const auto again = tovel::UrlVariables::decode(decoded->encode());
    if (!again || again->pairs() != decoded->pairs())
        std::abort();
    for (const auto& [name, value] : decoded->pairs()) {
        if (decoded->value(name) != value)
            std::abort();
    }
    return 0;
}
