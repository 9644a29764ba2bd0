#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace tovel::server {

// One line per request on standard error: method, path, status, body bytes sent and
// milliseconds. The path is the decoded path alone: the query, the headers and the body, where
// posted values travel, are never written.
class AccessLog {
public:
    void request(std::string_view method, std::string_view path, unsigned status,
                 std::uint64_t bytes, std::chrono::steady_clock::duration took) const;
    // A fault of the server's own (a failed store, an accept error), never a client's input.
    void problem(std::string_view what) const;

    // Control bytes, quotes and back slashes as \xNN, so that no path can forge a line.
    static std::string escaped(std::string_view text);

private:
    static void writeLine(std::string_view line);
};

} // namespace tovel::server
