#include "server/Session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

namespace tovel::server {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

// One turn of sending yields after this much, so that one large file cannot keep a thread
// from the other connections it serves.
constexpr off_t turnLimit = 8 * 1024 * 1024;
// What is read and thrown away after the last reply of a connection, so that the close does
// not reset the connection under a client that is still sending.
constexpr std::size_t drainLimit = 1024 * 1024;
constexpr auto drainTime = std::chrono::seconds(2);
// A reply that the client takes more slowly than this, over a whole read timeout, is ended:
// a client that reads a byte now and then would otherwise hold its connection for ever.
constexpr double minimumRate = 1024; // bytes a second

// What a write that failed with this errno calls for.
enum class Stall { Retry, Wait, Fail };
Stall stallOf(int error) {
    if (error == EINTR)
        return Stall::Retry;
    return error == EAGAIN || error == EWOULDBLOCK ? Stall::Wait : Stall::Fail;
}

} // namespace

Session::Session(asio::ip::tcp::socket socket, const RequestHandler& handler, const AccessLog& log,
                 Listener::Slot slot, std::shared_ptr<IdleSessions> idle, Clock::duration timeout)
    : socket_(std::move(socket))
    , reader_({.body = handler.bodyLimit()})
    , handler_(handler)
    , log_(log)
    , slot_(std::move(slot))
    , idle_(std::move(idle))
    , timeout_(timeout)
    , timer_(socket_.get_executor()) {}

Session::~Session() {
    idle_->remove(idleEntry_);
}

void Session::start() {
    idleEntry_.session = weak_from_this();
    error_code ignored;
    // Replies are written straight to the socket; a would-block answer is what tells the
    // session to wait.
    socket_.native_non_blocking(true, ignored);
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->readRequest(); });
}

void Session::setDeadline(Clock::duration from) {
    deadline_ = Clock::now() + from;
    if (!watching_)
        watchDeadline();
}

void Session::watchDeadline() {
    watching_ = true;
    timer_.expires_at(deadline_);
    timer_.async_wait([self = shared_from_this()](const error_code& error) {
        self->watching_ = false;
        if (error || self->finished_ || self->deadline_ == Clock::time_point::max())
            return;
        if (Clock::now() < self->deadline_)
            return self->watchDeadline();
        error_code ignored;
        if (self->rateWindow_) {
            if (self->delivered() - self->rateWindow_->delivered >= self->minimumBytes())
                return self->openRateWindow();
            // The reply is given up: a reset, rather than a close that would keep what the
            // client has not taken in the kernel until it does.
            self->socket_.set_option(asio::socket_base::linger(true, 0), ignored);
        }
        // Whatever waits on the socket now ends with an error, and the session with it.
        self->socket_.close(ignored);
    });
}

void Session::openRateWindow() {
    rateWindow_ = RateWindow{delivered()};
    setDeadline(timeout_);
}

std::uint64_t Session::delivered() {
    // What the kernel holds for the client is not taken yet: its send buffer grows to
    // megabytes, and a writer is woken only once much of it is free again.
    int queued = 0;
    if (::ioctl(socket_.native_handle(), SIOCOUTQ, &queued) != 0)
        queued = 0;
    const std::uint64_t written = out_.sent + static_cast<std::uint64_t>(out_.offset);
    return written - std::min<std::uint64_t>(written, static_cast<std::uint64_t>(queued));
}

std::uint64_t Session::minimumBytes() const {
    return static_cast<std::uint64_t>(minimumRate *
                                      std::chrono::duration<double>(timeout_).count());
}

void Session::evict(IdleSessions::Clock::time_point since) {
    asio::post(socket_.get_executor(), [self = shared_from_this(), since] {
        // Only if it still waits for the same request: one that has come meanwhile is served.
        if (self->waiting_ && self->idleEntry_.since == since && !self->finished_)
            self->finish();
    });
}

void Session::finish() {
    finished_ = true;
    stopWaiting();
    error_code ignored;
    socket_.close(ignored);
    timer_.cancel();
}

void Session::stopWaiting() {
    if (!waiting_)
        return;
    waiting_ = false;
    idle_->remove(idleEntry_);
}

void Session::readRequest() {
    // Waiting for a request, or for the rest of one, makes the connection one that may be
    // closed to let a new client in.
    waiting_ = true;
    idle_->add(idleEntry_);
    reader_.start();
    // One deadline for the wait and the whole head: a client that trickles bytes gains
    // nothing.
    setDeadline(timeout_);
    parse();
}

void Session::parse() {
    while (true) {
        switch (reader_.next()) {
        case RequestReader::Step::More:
            socket_.async_read_some(
                reader_.space(),
                [self = shared_from_this()](const error_code& error, std::size_t size) {
                    // The client left, went quiet past the timeout, or the socket failed:
                    // nothing to answer.
                    if (error)
                        return self->finish();
                    self->reader_.received(size);
                    self->parse();
                });
            return;
        case RequestReader::Step::Head:
            onHead();
            continue;
        case RequestReader::Step::Request:
            return onRequest();
        case RequestReader::Step::Refused:
            return reject(reader_.refusal().status, reader_.refusal().reason);
        }
    }
}

void Session::onHead() {
    if (reader_.expectsContinue()) {
        // The client holds its body back until told; the socket is empty between requests,
        // so these few bytes go at once or the client goes on after its own short wait.
        static constexpr std::string_view go = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const auto ignored =
            ::send(socket_.native_handle(), go.data(), go.size(), MSG_NOSIGNAL);
    }
    // The body has a deadline of its own.
    setDeadline(timeout_);
}

void Session::onRequest() {
    stopWaiting();
    deadline_ = Clock::time_point::max();
    const auto arrived = std::chrono::system_clock::now();
    out_.started = Clock::now();
    auto [request, keepAlive] = reader_.take();
    out_.method = request.method_string();
    out_.version = request.version();
    out_.keepAlive = keepAlive;
    auto result = handler_.handle(request, arrived, [self = shared_from_this()](Reply reply) {
        // From the store's thread: the reply is written on the connection's own loop.
        asio::post(self->socket_.get_executor(),
                   [self, reply = std::move(reply)]() mutable { self->respond(std::move(reply)); });
    });
    out_.path = std::move(result.loggedPath);
    if (result.reply)
        respond(std::move(*result.reply));
}

void Session::reject(Reply::Status status, std::string_view reason) {
    stopWaiting();
    out_.started = Clock::now();
    // The request line is kept as far as it was read, even when a limit cut the rest off.
    const auto& request = reader_.partial();
    const std::string_view method = request.method_string();
    const std::string_view target = request.target();
    out_.method = method.empty() ? "-" : method;
    out_.path = target.empty() ? "-" : target.substr(0, target.find('?'));
    out_.version = 11;
    out_.keepAlive = false;
    Reply reply = Reply::error(status, reason);
    reply.closeConnection();
    respond(std::move(reply));
}

void Session::respond(Reply reply) {
    out_.bytes = reply.head(out_.version, out_.keepAlive);
    out_.bytes += reply.body();
    out_.sent = 0;
    out_.bodyInMemory = reply.body().size();
    out_.file = reply.file();
    out_.offset = 0;
    out_.end = out_.file ? static_cast<off_t>(reply.contentLength()) : 0;
    out_.close = !out_.keepAlive || reply.closesConnection();
    out_.status = static_cast<unsigned>(reply.status());
    send();
}

void Session::send() {
    const int socket = socket_.native_handle();
    while (out_.sent < out_.bytes.size()) {
        // With a file to follow, the head waits in the kernel to leave in one segment with
        // the file's first bytes.
        const int flags = MSG_NOSIGNAL | (out_.offset < out_.end ? MSG_MORE : 0);
        const std::size_t offered = out_.bytes.size() - out_.sent;
        const ssize_t n = ::send(socket, out_.bytes.data() + out_.sent, offered, flags);
        if (n < 0) {
            const Stall stall = stallOf(errno);
            if (stall == Stall::Retry)
                continue;
            return stall == Stall::Wait ? waitUntilWritable() : failed();
        }
        out_.sent += static_cast<std::size_t>(n);
    }
    const off_t turnStart = out_.offset;
    while (out_.offset < out_.end) {
        if (out_.offset - turnStart >= turnLimit) {
            asio::post(socket_.get_executor(), [self = shared_from_this()] { self->send(); });
            return;
        }
        const auto offered = std::min<std::size_t>(out_.end - out_.offset, turnLimit);
        const ssize_t n = ::sendfile(socket, out_.file->get(), &out_.offset, offered);
        if (n < 0) {
            const Stall stall = stallOf(errno);
            if (stall == Stall::Retry)
                continue;
            return stall == Stall::Wait ? waitUntilWritable() : failed();
        }
        // The file shrank under us: the length already promised cannot be kept.
        if (n == 0)
            return failed();
    }
    sent();
}

void Session::waitUntilWritable() {
    // From the first wait of a reply on, each read timeout must see the client take its
    // share of it; one that stops reading, or reads too slowly, is dropped.
    if (!rateWindow_)
        openRateWindow();
    socket_.async_wait(asio::socket_base::wait_write,
                       [self = shared_from_this()](const error_code& error) {
                           if (error)
                               return self->failed();
                           self->send();
                       });
}

void Session::logReply() {
    const std::uint64_t body = out_.end > 0
                                   ? static_cast<std::uint64_t>(out_.offset)
                                   : (out_.sent == out_.bytes.size() ? out_.bodyInMemory : 0);
    if (log_.request(out_.method, out_.path, out_.status, body, Clock::now() - out_.started))
        asio::post(socket_.get_executor(), [&log = log_] { log.flush(); });
}

void Session::sent() {
    rateWindow_.reset();
    logReply();
    out_.file.reset();
    if (out_.close)
        return closeGently();
    readRequest();
}

void Session::failed() {
    // The client went away or stopped reading; the log line shows how far the body got.
    rateWindow_.reset();
    logReply();
    out_.file.reset();
    finish();
}

void Session::closeGently() {
    error_code ignored;
    socket_.shutdown(asio::socket_base::shutdown_send, ignored);
    setDeadline(std::min<Clock::duration>(timeout_, drainTime));
    drain();
}

void Session::drain() {
    socket_.async_read_some(asio::buffer(drainBuffer_),
                            [self = shared_from_this()](const error_code& error, std::size_t size) {
                                self->drained_ += size;
                                if (error || self->drained_ > drainLimit)
                                    return self->finish();
                                self->drain();
                            });
}

} // namespace tovel::server
