#pragma once

#include "server/AccessLog.h"
#include "server/RequestHandler.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace tovel::server {

// Accepts connections and starts a session for each, up to a cap: at the cap it stops
// accepting (new clients wait in the kernel's queue) until a session ends, so a crowd of idle
// clients can hold a slot each only until their read timeout, and never the process.
// Sessions are dealt out in turn to the workers' event loops, each run by one thread, so that
// no lock is shared between connections.
class Listener : public std::enable_shared_from_this<Listener> {
public:
    struct Limits {
        int maxConnections = 1024;
        std::chrono::steady_clock::duration readTimeout = std::chrono::seconds(30);
    };

    using Executor = boost::asio::io_context::executor_type;

    // Binds and listens at once, on the first worker's loop, so that the address is known
    // before the loops run; throws boost::system::system_error when it cannot.
    Listener(std::vector<Executor> workers, const boost::asio::ip::tcp::endpoint& endpoint,
             const RequestHandler& handler, const AccessLog& log, Limits limits);

    boost::asio::ip::tcp::endpoint endpoint() const { return acceptor_.local_endpoint(); }
    void start();
    // Stops accepting; sessions that end after this no longer call back.
    void stop();

    // Held by a session for its whole life: one open connection counted against the cap.
    class Slot {
    public:
        explicit Slot(std::weak_ptr<Listener> listener)
            : listener_(std::move(listener)) {}
        ~Slot();
        Slot(Slot&&) = default;
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

    private:
        std::weak_ptr<Listener> listener_;
    };

private:
    void accept();
    void onAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    void release();

    std::vector<Executor> workers_;
    std::size_t nextWorker_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    const RequestHandler& handler_;
    const AccessLog& log_;
    Limits limits_;
    // Touched only on the acceptor's loop.
    int open_ = 0;
    bool paused_ = false;
    std::atomic<bool> stopped_ = false;
};

} // namespace tovel::server
