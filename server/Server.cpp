#include "server/Server.h"

#include "server/DatabasePath.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>

#include <algorithm>
#include <climits>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace tovel::server {

namespace asio = boost::asio;

namespace {

unsigned threadCount(unsigned asked) {
    if (asked > 0)
        return asked;
    // Half the cores: the kernel's own network work for these sockets and the clients on the
    // same machine need the rest. Measured on loopback, one thread per core answered fewer
    // requests, with longer tails, than half as many.
    return std::max(1u, std::thread::hardware_concurrency() / 2);
}

// Connections, at most, that the descriptor limit leaves room for: each takes one, and every
// worker keeps a few files open, the store its database files and the log its own.
int connectionsThatFit(int asked, unsigned threads, const AccessLog& log) {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return asked;
    const auto reserved = static_cast<rlim_t>(64 + threads * ContentRoot::filesKeptPerThread);
    const int fits = files.rlim_cur > reserved
                         ? static_cast<int>(std::min<rlim_t>(files.rlim_cur - reserved, INT_MAX))
                         : 1;
    if (asked <= fits)
        return asked;
    log.note("tovelapp-server: " + std::to_string(fits) + " connections at most, not " +
             std::to_string(asked) + ": the descriptor limit is " + std::to_string(files.rlim_cur));
    return fits;
}

} // namespace

Server::Server(const ServerOptions& options)
    : threads_(threadCount(options.threads))
    , root_(options.root)
    , store_(databaseOutside(options.database, root_.canonical()), log_) {
    std::vector<Listener::Executor> executors;
    for (unsigned i = 0; i < threads_; ++i) {
        loops_.push_back(std::make_unique<asio::io_context>(1));
        executors.push_back(loops_.back()->get_executor());
    }
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
    listener_ = std::make_shared<Listener>(
        std::move(executors), endpoint, handler_, log_,
        Listener::Limits{connectionsThatFit(options.maxConnections, threads_, log_),
                         options.readTimeout});
}

Server::~Server() {
    // Sessions still pending on a loop are dropped with it; they must not call back.
    listener_->stop();
    // The store's threads hand their replies to the loops, which must outlive them.
    store_.close();
}

std::string Server::address() const {
    const auto endpoint = listener_->endpoint();
    const auto host = endpoint.address();
    const std::string text = host.is_v6() ? '[' + host.to_string() + ']' : host.to_string();
    return text + ':' + std::to_string(endpoint.port());
}

void Server::run() {
    asio::signal_set signals(*loops_.front(), SIGINT, SIGTERM);
    signals.async_wait([this](const boost::system::error_code& error, int) {
        if (error)
            return;
        listener_->stop();
        for (const auto& loop : loops_)
            loop->stop();
    });
    // A loop with no connection yet must wait for one, not return.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> idle;
    for (const auto& loop : loops_)
        idle.push_back(asio::make_work_guard(*loop));
    listener_->start();
    std::vector<std::thread> workers;
    workers.reserve(loops_.size() - 1);
    for (std::size_t i = 1; i < loops_.size(); ++i)
        workers.emplace_back([this, loop = loops_[i].get()] {
            loop->run();
            log_.flush();
        });
    loops_.front()->run();
    log_.flush();
    for (auto& worker : workers)
        worker.join();
    log_.note("tovelapp-server: stopped");
}

} // namespace tovel::server
