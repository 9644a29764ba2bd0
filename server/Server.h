#pragma once

#include "server/AccessLog.h"
#include "server/ContentRoot.h"
#include "server/FormEndpoints.h"
#include "server/Listener.h"
#include "server/MemberStore.h"
#include "server/RequestHandler.h"
#include "server/ServerOptions.h"

#include <boost/asio/io_context.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tovel::server {

// The whole server: content folder, store, listener and the threads that run them.
class Server {
public:
    // Opens the folder and the database and binds the address; throws when any of them fails.
    explicit Server(const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // "127.0.0.1:8080", with the port the system picked for port 0.
    std::string address() const;
    // Serves until SIGINT or SIGTERM.
    void run();

private:
    unsigned threads_;
    AccessLog log_;
    ContentRoot root_;
    MemberStore store_;
    FormEndpoints forms_{store_};
    RequestHandler handler_{root_, forms_, log_};
    // One event loop for each thread: a connection lives on one loop, and nothing but the
    // store is shared between them.
    std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
    std::shared_ptr<Listener> listener_;
};

} // namespace tovel::server
