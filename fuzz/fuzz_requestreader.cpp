// Whatever a client sends, in whatever pieces, the reader of a connection holds no more of it
// than its limits allow, hands over no body past the body limit, and refuses only with the
// statuses that a limit or a broken request calls for.
//
// The first byte picks the limits (even: the server's own; odd: small ones, which the fuzzer
// reaches in short inputs) and the size of the pieces in which the rest arrives.
#include "server/FormEndpoints.h"
#include "server/RequestReader.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using tovel::server::RequestReader;
using Step = RequestReader::Step;

void require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    RequestReader::Limits limits{.body = tovel::server::FormEndpoints::bodyLimit()};
    if (data[0] % 2 == 1)
        limits = {.head = 256, .chunkLine = 64, .body = 128};
    const std::size_t piece = 1 + data[0] / 2 % 64;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    RequestReader reader(limits);
    reader.start();
    bool headSeen = false;
    while (true) {
        const Step step = reader.next();
        require(reader.buffered() <= reader.maxBuffered());
        if (step == Step::Head) {
            require(!headSeen);
            headSeen = true;
            continue;
        }
        if (step == Step::Request) {
            auto taken = reader.take();
            require(taken.request.body().size() <= limits.body);
            reader.start();
            headSeen = false;
            continue;
        }
        if (step == Step::Refused) {
            const auto status = static_cast<unsigned>(reader.refusal().status);
            require(status == 400 || status == 413 || status == 431);
            require(!reader.refusal().reason.empty());
            return 0;
        }
        // Waiting for more: only what one part of a request may take is held.
        require(reader.buffered() <= std::max<std::size_t>(limits.head, limits.chunkLine));
        if (input.empty())
            return 0;
        const auto space = reader.space();
        const std::size_t n = std::min({piece, input.size(), space.size()});
        std::memcpy(space.data(), input.data(), n);
        reader.received(n);
        input.remove_prefix(n);
    }
}
