#pragma once

#include "server/AccessLog.h"
#include "server/IdleSessions.h"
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

// Accepts connections and starts a session for each, up to a cap. At the cap, a new client
// takes the place of the connection that has waited longest for a request, so a crowd of
// idle clients cannot keep anyone out; only when every connection is busy with a request do
// new clients wait in the kernel's queue, until a session ends or waits again.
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
    // Counts the connection and starts its session on the next worker's loop.
    void admit(boost::asio::ip::tcp::socket socket);
    bool anyoneWaits();
    // Closes the connection that has waited longest for a request.
    void makeRoom();

    std::vector<Executor> workers_;
    // Of each worker's loop, in the same order.
    std::vector<std::shared_ptr<IdleSessions>> idle_;
    std::size_t nextWorker_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    boost::asio::steady_timer lookAgain_;
    const RequestHandler& handler_;
    const AccessLog& log_;
    Limits limits_;
    // Touched only on the acceptor's loop.
    int open_ = 0;
    bool accepting_ = false;
    bool paused_ = false;
    std::atomic<bool> stopped_ = false;
};

} // namespace tovel::server
