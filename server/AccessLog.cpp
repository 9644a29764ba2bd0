#include "server/AccessLog.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace tovel::server {

std::string AccessLog::escaped(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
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

void AccessLog::request(std::string_view method, std::string_view path, unsigned status,
                        std::uint64_t bytes, std::chrono::steady_clock::duration took) const {
    const double millis = std::chrono::duration<double, std::milli>(took).count();
    char tail[64];
    const int size = std::snprintf(tail, sizeof tail, "\" %u %llu %.3fms\n", status,
                                   static_cast<unsigned long long>(bytes), millis);
    std::string line;
    line.reserve(method.size() + path.size() + 64);
    line += escaped(method);
    line += " \"";
    line += escaped(path);
    line.append(tail, static_cast<std::size_t>(size));
    writeLine(line);
}

void AccessLog::problem(std::string_view what) const {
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
        line.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace tovel::server
