#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tovel::server {

// The command line of tovelapp-server.
struct ServerOptions {
    std::string root;
    std::string database;
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    unsigned threads = 0; // 0: half the cores
    std::chrono::seconds readTimeout{30};
    // Room for thousands of clients; the server takes fewer when its descriptors would not
    // last.
    int maxConnections = 4096;
    bool help = false;

    // The options, or nothing with a message in error.
    static std::optional<ServerOptions> parse(int argc, char** argv, std::string& error);
    static std::string usage();
};

} // namespace tovel::server
