#include "server/Server.h"
#include "server/ServerOptions.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <sys/resource.h>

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
    // Every connection and every briefly kept file takes a descriptor; the usual soft limit
    // of 1024 would run out before the connection cap does.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    try {
        tovel::server::Server server(*options);
        // Tests and scripts start the server on port 0 and read this line to find it.
        std::cout << server.address() << std::endl;
        server.run();
    } catch (const std::exception& failure) {
        std::cerr << "tovelapp-server: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
