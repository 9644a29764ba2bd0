#include "server/AccessLog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace tovel::server {

namespace {

// The lines of this thread not yet handed to the writer.
thread_local std::string waiting;

// What the queue holds at most: some thousands of lines, a few seconds of a busy server.
constexpr std::size_t queueLimit = 1024 * 1024;
// Each write to standard error stays within what a pipe takes whole, so that lines written by
// another process to the same pipe never land inside one of ours.
constexpr std::size_t writeLimit = PIPE_BUF;
// When the server stops, how long standard error may take to accept what is left.
constexpr auto stopGrace = std::chrono::seconds(2);

// By hand rather than by printf, which would cost more than the rest of the line.
void appendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its
    // error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

std::string AccessLog::escaped(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A newline (0x0A) becomes \x0a: high nibble 0, low nibble 10. Bytes from 0x80 up pass
        // unchanged, so UTF-8 names stay readable.
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

bool AccessLog::request(std::string_view method, std::string_view path, unsigned status,
                        std::uint64_t bytes, std::chrono::steady_clock::duration took) const {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    // Must be read before the appends below, which make the buffer non-empty.
    const bool first = waiting.empty();
    waiting += escaped(method);
    waiting += " \"";
    waiting += escaped(path);
    waiting += "\" ";
    appendNumber(waiting, status);
    waiting += ' ';
    appendNumber(waiting, bytes);
    waiting += ' ';
    appendNumber(waiting, static_cast<std::uint64_t>(micros / 1000));
    waiting += '.';
    // The three digits are written one by one to keep leading zeros: 12045 microseconds give 12,
    // then 0, 4 and 5, so "12.045ms".
    const auto fraction = static_cast<int>(micros % 1000);
    waiting += static_cast<char>('0' + fraction / 100);
    waiting += static_cast<char>('0' + fraction / 10 % 10);
    waiting += static_cast<char>('0' + fraction % 10);
    waiting += "ms\n";
    return first;
}

AccessLog::AccessLog()
    : writer_([this] { writeQueued(); }) {}

AccessLog::~AccessLog() {
    flush();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        giveUpAt_ = std::chrono::steady_clock::now() + stopGrace;
    }
    ready_.notify_one();
    writer_.join();
}

void AccessLog::flush() const {
    queue(waiting);
}

void AccessLog::problem(std::string_view what) const {
    flush();
    std::string line = "error: ";
    line += escaped(what);
    line += '\n';
    queue(line);
}

void AccessLog::note(std::string_view text) const {
    flush();
    std::string line(text);
    line += '\n';
    queue(line);
}

void AccessLog::queue(std::string& lines) const {
    if (lines.empty())
        return;
    bool first = false;
    {
        const std::lock_guard lock(mutex_);
        if (queued_.size() + lines.size() <= queueLimit) {
            first = queued_.empty();
            queued_ += lines;
        } else {
            dropped_ += static_cast<std::uint64_t>(std::count(lines.begin(), lines.end(), '\n'));
        }
    }
    lines.clear();
    if (first)
        ready_.notify_one();
}

void AccessLog::writeQueued() {
    std::string text;
    while (true) {
        std::uint64_t dropped = 0;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (queued_.empty())
                return;
            text.swap(queued_);
            dropped = std::exchange(dropped_, 0);
        }
        if (dropped > 0) {
            std::string note = "note: ";
            appendNumber(note, dropped);
            note += " log lines dropped while standard error took none\n";
            text.insert(0, note);
        }
        if (!writeOut(text))
            return;
        text.clear();
    }
}

bool AccessLog::writeOut(std::string_view text) {
    while (!text.empty()) {
        // Waits in steps, so that a stop is noticed even while nobody reads.
        pollfd out{STDERR_FILENO, POLLOUT, 0};
        const int ready = ::poll(&out, 1, 100);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0 || !(out.revents & POLLOUT)) {
            if (out.revents & (POLLERR | POLLHUP | POLLNVAL))
                return false;
            const std::lock_guard lock(mutex_);
            if (std::chrono::steady_clock::now() >= giveUpAt_)
                return false;
            continue;
        }
        // Whole lines where they fit, so that lines from several writers never interleave.
        std::size_t size = std::min(text.size(), writeLimit);
        if (size < text.size()) {
            const std::size_t end = text.rfind('\n', size - 1);
            if (end != std::string_view::npos)
                size = end + 1;
        }
        const ssize_t written = ::write(STDERR_FILENO, text.data(), size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace tovel::server
