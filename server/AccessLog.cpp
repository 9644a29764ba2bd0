/*
 * Formats one text line per request into a thread-local buffer and writes the whole buffer to
 * standard error on a flush. Because the buffer belongs to the thread and not to an AccessLog
 * object, appending needs no lock, and flushing must happen on the thread that logged. Error lines
 * skip the buffer but push it out first.
 */
#include "server/AccessLog.h"

#include <cerrno>
#include <charconv>
#include <string>
#include <unistd.h>

namespace tovel::server {

namespace {

// The lines of this thread not yet written.
thread_local std::string waiting;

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

void AccessLog::flush() const {
    writeLine(waiting);
    waiting.clear();
}

void AccessLog::problem(std::string_view what) const {
    // Puts this thread's earlier requests ahead of the error that followed them.
    flush();
    std::string line = "error: ";
    line += escaped(what);
    line += '\n';
    writeLine(line);
}

void AccessLog::writeLine(std::string_view line) {
    // One write per line, so that lines from several threads never interleave.
    while (!line.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // A write may take only part of the text; the loop goes on with the rest.
        line.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace tovel::server
