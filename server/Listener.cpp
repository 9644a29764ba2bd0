#include "server/Listener.h"

#include "server/Session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

namespace tovel::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Connections taken in one turn, at most, before the loop serves its sessions again.
constexpr int acceptedAtOnce = 256;

} // namespace

Listener::Listener(std::vector<Executor> workers, const tcp::endpoint& endpoint,
                   const RequestHandler& handler, const AccessLog& log, Limits limits)
    : workers_(std::move(workers))
    , acceptor_(workers_.at(0))
    , retry_(acceptor_.get_executor())
    , lookAgain_(acceptor_.get_executor())
    , handler_(handler)
    , log_(log)
    , limits_(limits) {
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // Accepting in a row ends when the queue is empty, not in a wait.
    acceptor_.non_blocking(true);
    for (std::size_t i = 0; i < workers_.size(); ++i)
        idle_.push_back(std::make_shared<IdleSessions>());
}

void Listener::start() {
    asio::dispatch(acceptor_.get_executor(), [self = shared_from_this()] { self->accept(); });
}

void Listener::stop() {
    stopped_ = true;
    asio::dispatch(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->acceptor_.close(ignored);
        self->retry_.cancel();
        self->lookAgain_.cancel();
    });
}

void Listener::accept() {
    if (stopped_ || accepting_ || paused_)
        return;
    if (open_ >= limits_.maxConnections && !anyoneWaits()) {
        paused_ = true;
        // Every connection is busy; one may soon wait for its next request and give way.
        lookAgain_.expires_after(std::chrono::milliseconds(20));
        lookAgain_.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            if (error || !self->paused_)
                return;
            self->paused_ = false;
            self->accept();
        });
        return;
    }
    accepting_ = true;
    acceptor_.async_accept(
        workers_[nextWorker_],
        [self = shared_from_this()](const boost::system::error_code& error, tcp::socket socket) {
            self->onAccept(error, std::move(socket));
        });
}

bool Listener::anyoneWaits() {
    for (const auto& idle : idle_) {
        if (idle->oldest() != IdleSessions::Clock::time_point::max())
            return true;
    }
    return false;
}

void Listener::makeRoom() {
    auto longest = IdleSessions::Clock::time_point::max();
    IdleSessions* from = nullptr;
    for (const auto& idle : idle_) {
        if (const auto since = idle->oldest(); since < longest) {
            longest = since;
            from = idle.get();
        }
    }
    if (!from)
        return;
    if (auto taken = from->takeOldest(); taken.session)
        taken.session->evict(taken.since);
}

void Listener::onAccept(const boost::system::error_code& error, tcp::socket socket) {
    accepting_ = false;
    if (error == asio::error::operation_aborted || stopped_)
        return;
    if (error) {
        // Out of descriptors, most likely: wait for sessions to end rather than spin.
        log_.problem("accept: " + error.message());
        retry_.expires_after(std::chrono::milliseconds(100));
        retry_.async_wait([self = shared_from_this()](const boost::system::error_code& waited) {
            if (!waited)
                self->accept();
        });
        return;
    }
    admit(std::move(socket));
    // Clients often come in crowds (the app's start-up alone sends 54 requests at once):
    // those already waiting are taken now, rather than one a turn of this loop, which serves
    // sessions of its own in between.
    for (int taken = 0; taken < acceptedAtOnce; ++taken) {
        if (stopped_ || (open_ >= limits_.maxConnections && !anyoneWaits()))
            break;
        boost::system::error_code notNow;
        tcp::socket next = acceptor_.accept(workers_[nextWorker_], notNow);
        if (notNow)
            break;
        admit(std::move(next));
    }
    accept();
}

void Listener::admit(tcp::socket socket) {
    ++open_;
    if (open_ > limits_.maxConnections)
        makeRoom();
    const std::size_t worker = nextWorker_;
    nextWorker_ = (nextWorker_ + 1) % workers_.size();
    std::make_shared<Session>(std::move(socket), handler_, log_, Slot(weak_from_this()),
                              idle_[worker], limits_.readTimeout)
        ->start();
}

void Listener::release() {
    if (stopped_)
        return;
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
        --self->open_;
        if (self->paused_) {
            self->paused_ = false;
            self->lookAgain_.cancel();
            self->accept();
        }
    });
}

// A moved-from slot holds an empty weak_ptr, so passing a slot along releases it once; a listener
// already destroyed is skipped likewise.
Listener::Slot::~Slot() {
    if (const auto listener = listener_.lock())
        listener->release();
}

} // namespace tovel::server
