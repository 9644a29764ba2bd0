#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace tovel::server {

// One line per request on standard error: method, path, status, body bytes sent and
// milliseconds. The path is the decoded path alone: the query, the headers and the body, where
// posted values travel, are never written.
//
// Threads writing a line each to one file queue on the kernel's lock of that file; so the
// lines of one thread wait in a buffer of its own until flush(), which its event loop runs as
// soon as it has handled what is ready. Each write holds whole lines only.
class AccessLog {
public:
    // True for the first line of a batch: the caller then has flush() run on this thread.
    bool request(std::string_view method, std::string_view path, unsigned status,
                 std::uint64_t bytes, std::chrono::steady_clock::duration took) const;
    // Writes the calling thread's waiting lines.
    void flush() const;
    // A fault of the server's own (a failed store, an accept error), never a client's input.
    void problem(std::string_view what) const;

    // Control bytes, quotes and back slashes as \xNN, so that no path can forge a line.
    static std::string escaped(std::string_view text);

private:
    static void writeLine(std::string_view line);
};

} // namespace tovel::server
