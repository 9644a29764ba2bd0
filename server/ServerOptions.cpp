#include "server/ServerOptions.h"

#include <boost/asio/ip/address.hpp>

#include <charconv>
#include <string_view>

namespace tovel::server {

namespace {

// Accepts only a whole number that fills the text and lies within min and max. "30s" fails because
// reading stops at the "s", and empty text or a value too large for Number fails as well. On
// failure out keeps its old value.
template <typename Number>
bool readNumber(std::string_view text, Number min, Number max, Number& out) {
    Number value{};
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

// "127.0.0.1:8080", "[::1]:8080"
bool readListen(std::string_view text, ServerOptions& options) {
    // The last colon is the one before the port, since an IPv6 host has colons of its own:
    // "[::1]:8080" splits into "[::1]" and "8080".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    std::string_view host = text.substr(0, colon);
    if (host.front() == '[') {
        // Three characters at least, so that something is left once the brackets are cut off.
        if (host.size() < 3 || host.back() != ']')
            return false;
        host = host.substr(1, host.size() - 2);
    }
    unsigned short port = 0;
    if (!readNumber<unsigned short>(text.substr(colon + 1), 0, 65535, port))
        return false;
    boost::system::error_code error;
    // Takes numeric addresses only, so "localhost" is refused. The error_code form reports that
    // without throwing.
    boost::asio::ip::make_address(std::string(host), error);
    if (error)
        return false;
    // Written only after every check has passed, so a bad value changes neither field.
    options.address = host;
    options.port = port;
    return true;
}

} // namespace

std::string ServerOptions::usage() {
    return "usage: tovelapp-server --root DIR --db FILE [--listen ADDR:PORT] [--threads N]\n"
           "                       [--read-timeout SECONDS] [--max-connections N]\n"
           "\n"
           "Serves the files under DIR and answers the app's sign-up and study-group posts,\n"
           "keeping what they post in the SQLite file FILE (made when missing; it must lie\n"
           "outside DIR).\n"
           "\n"
           "  --root DIR             the content folder; \"/\" serves DIR/index.html\n"
           "  --db FILE              the members' database\n"
           "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8080); port 0 picks a\n"
           "                         free port; the first line printed is the address\n"
           "  --threads N            worker threads (default: half the cores)\n"
           "  --read-timeout SECONDS how long a connection may take to send a request, or\n"
           "                         to take any of a reply (default 30)\n"
           "  --max-connections N    open connections at most (default 4096, or what the\n"
           "                         descriptor limit allows); past it, a new client takes\n"
           "                         the place of the connection idle longest\n"
           "  --help                 this text\n";
}

std::optional<ServerOptions> ServerOptions::parse(int argc, char** argv, std::string& error) {
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // Returns before the check for required options, so --help works alone. An error in an
        // earlier argument still comes first.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        // The name has not been compared with the known options yet, so the message covers both
        // cases.
        if (i + 1 >= argc) {
            error = std::string(name) + ": unknown option or missing value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like: "--root --help" sets the root to
        // "--help". When an option is repeated, the last value wins.
        const std::string_view value = argv[++i];
        bool good = true;
        if (name == "--root") {
            options.root = value;
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--listen") {
            good = readListen(value, options);
        } else if (name == "--threads") {
            // The minimum of 1 leaves 0 to mean that the option was not given.
            good = readNumber<unsigned>(value, 1, 1024, options.threads);
        } else if (name == "--read-timeout") {
            long seconds = 0;
            good = readNumber<long>(value, 1, 86400, seconds);
            // After a bad value this stores 0 seconds, but the check below then discards the
            // options.
            options.readTimeout = std::chrono::seconds(seconds);
        } else if (name == "--max-connections") {
            good = readNumber<int>(value, 1, 1'000'000, options.maxConnections);
        } else {
            error = std::string(name) + ": unknown option";
            return std::nullopt;
        }
        if (!good) {
            error = std::string(name) + ": bad value \"" + std::string(value) + '"';
            return std::nullopt;
        }
    }
    // An empty value, as in --db "", counts as missing too.
    if (options.root.empty() || options.database.empty()) {
        error = "--root and --db are required";
        return std::nullopt;
    }
    return options;
}

} // namespace tovel::server
