#pragma once

#include "server/AccessLog.h"
#include "server/FileDescriptor.h"
#include "server/Listener.h"
#include "server/RequestHandler.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tovel::server {

// One client connection: reads a request (within the read timeout), has the handler answer it,
// writes the reply, and goes on while the client keeps the connection. File bodies go from the
// file to the socket inside the kernel (sendfile), after the head.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, const RequestHandler& handler,
            const AccessLog& log, Listener::Slot slot, std::chrono::steady_clock::duration timeout);
    void start();

private:
    using Clock = std::chrono::steady_clock;

    void readRequest();
    void onHeader(const boost::system::error_code& error);
    void onRequest(const boost::system::error_code& error);
    // A request that could not be read whole: answer and end the connection.
    void reject(Reply::Status status, std::string_view reason);
    void respond(RequestHandler::Result result, unsigned version, bool keepAlive);

    void send();
    void waitUntilWritable();
    void sent();
    void failed(int error);
    void logReply() const;

    void closeGently();
    void drain();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    const RequestHandler& handler_;
    const AccessLog& log_;
    Listener::Slot slot_;
    Clock::duration timeout_;

    // The reply being written.
    struct Outgoing {
        std::string bytes; // head, then a body held in memory
        std::size_t sent = 0;
        FileDescriptor file;
        off_t offset = 0;
        off_t end = 0;
        bool close = false;
        std::string method;
        std::string path;
        unsigned status = 0;
        std::uint64_t bodyInMemory = 0;
        Clock::time_point started;
    } out_;

    boost::asio::steady_timer writeDeadline_;
    // Which wait for the socket the deadline belongs to, so a late deadline cannot cancel
    // the read that follows.
    unsigned writeWait_ = 0;
    bool waitingToWrite_ = false;

    std::array<char, 4096> drainBuffer_{};
    std::size_t drained_ = 0;
};

} // namespace tovel::server
