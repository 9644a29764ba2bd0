#include "server/Server.h"
#include "server/ServerOptions.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    using tovel::server::ServerOptions;
    std::string error;
    const auto options = ServerOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "tovelapp-server: " << error << "\n\n" << ServerOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << ServerOptions::usage();
        return 0;
    }
    // A client that goes away mid-file would otherwise end the process through sendfile.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        tovel::server::Server server(*options);
        // Tests and scripts start the server on port 0 and read this line to find it.
        std::cout << server.address() << std::endl;
        server.run();
    } catch (const std::exception& failure) {
        std::cerr << "tovelapp-server: " << failure.what() << '\n';
        return 1;
    }
    std::cerr << "tovelapp-server: stopped\n";
    return 0;
}
