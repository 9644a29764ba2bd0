#pragma once

#include "server/AccessLog.h"
#include "server/FileDescriptor.h"
#include "server/IdleSessions.h"
#include "server/Listener.h"
#include "server/RequestHandler.h"
#include "server/RequestReader.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tovel::server {

// One client connection: reads a request, has the handler answer it, writes the reply, and
// goes on while the client keeps the connection. File bodies go from the file to the socket
// inside the kernel (sendfile), after the head.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, const RequestHandler& handler,
            const AccessLog& log, Listener::Slot slot, std::shared_ptr<IdleSessions> idle,
            std::chrono::steady_clock::duration timeout);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    void start();
    // Closes the connection, from any thread, if it still waits for the request that it
    // waited for since then: the server needs its place for a new client.
    void evict(IdleSessions::Clock::time_point since);

private:
    using Clock = std::chrono::steady_clock;

    void readRequest();
    // Parses what has arrived, and reads more while the request is not whole.
    void parse();
    void onHead();
    void onRequest();
    // A request that could not be read whole: answer and end the connection.
    void reject(Reply::Status status, std::string_view reason);
    // Writes the reply to the request being answered, now or once the store has made it.
    void respond(Reply reply);

    void send();
    void waitUntilWritable();
    void sent();
    void failed();
    void logReply();

    void stopWaiting();
    void closeGently();
    void drain();
    void finish();

    // The connection ends when the client lets the deadline pass: while a request is read,
    // and while a reply waits for the client to take more of it.
    void setDeadline(Clock::duration from);
    void watchDeadline();
    // A reply the client is slow to take: from now, it must take a share of it within the
    // timeout.
    void openRateWindow();
    // Bytes of the reply that the client has acknowledged.
    std::uint64_t delivered();
    std::uint64_t minimumBytes() const;

    boost::asio::ip::tcp::socket socket_;
    RequestReader reader_;
    const RequestHandler& handler_;
    const AccessLog& log_;
    Listener::Slot slot_;
    std::shared_ptr<IdleSessions> idle_;
    IdleSessions::Entry idleEntry_;
    bool waiting_ = false;
    Clock::duration timeout_;

    // Moving the deadline only writes this; the timer is set again when it fires early, so a
    // busy connection costs no timer call per request.
    Clock::time_point deadline_ = Clock::time_point::max();
    boost::asio::steady_timer timer_;
    bool watching_ = false;
    bool finished_ = false;
    struct RateWindow {
        std::uint64_t delivered; // of the reply, when the window opened
    };
    std::optional<RateWindow> rateWindow_;

    // The reply being written.
    struct Outgoing {
        std::string bytes; // head, then a body held in memory
        std::size_t sent = 0;
        std::shared_ptr<const FileDescriptor> file;
        off_t offset = 0;
        off_t end = 0;
        bool close = false;
        unsigned version = 11;
        bool keepAlive = false;
        std::string method;
        std::string path;
        unsigned status = 0;
        std::uint64_t bodyInMemory = 0;
        Clock::time_point started;
    } out_;

    std::array<char, 4096> drainBuffer_{};
    std::size_t drained_ = 0;
};

} // namespace tovel::server
