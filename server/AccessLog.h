#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tovel::server {

// One line per request on standard error: method, path, status, body bytes sent and
// milliseconds. The path is the decoded path alone: the query, the headers and the body, where
// posted values travel, are never written.
//
// Serving never waits for standard error, which may be a pipe that nobody reads: the lines of
// each thread wait in a buffer of its own until flush(), which its event loop runs as soon as
// it has handled what is ready, and then in one bounded queue for a thread of the log's own
// that writes them. Lines that find the queue full are dropped and counted, and a note says
// how many once standard error takes lines again.
class AccessLog {
public:
    AccessLog();
    // Writes what is queued, if standard error takes it within a short while, and stops.
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    // True for the first line of a batch: the caller then has flush() run on this thread.
    bool request(std::string_view method, std::string_view path, unsigned status,
                 std::uint64_t bytes, std::chrono::steady_clock::duration took) const;
    // Hands the calling thread's waiting lines to the writer.
    void flush() const;
    // A fault of the server's own (a failed store, an accept error), never a client's input.
    void problem(std::string_view what) const;
    // A line about the server itself, as it is.
    void note(std::string_view line) const;

    // Control bytes, quotes and back slashes as \xNN, so that no path can forge a line.
    static std::string escaped(std::string_view text);

private:
    void queue(std::string& lines) const;
    void writeQueued();
    // False when standard error took nothing for as long as the log may still wait.
    bool writeOut(std::string_view text);

    mutable std::mutex mutex_;
    mutable std::condition_variable ready_;
    mutable std::string queued_;
    mutable std::uint64_t dropped_ = 0;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point giveUpAt_ = std::chrono::steady_clock::time_point::max();
    std::thread writer_;
};

} // namespace tovel::server
