#pragma once

#include "server/Reply.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tovel::server {

// Reads one request after another out of what a connection receives, without a socket, and
// holds no more of it than the part being read needs: a head up to its limit, a chunk's size
// line, or the last chunk with its trailer, up to theirs, a body up to the largest that any
// path takes. Past a limit, or for a request that cannot be read safely, it says what to
// answer before the connection ends.
class RequestReader {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    struct Limits {
        std::uint32_t head = 8 * 1024;
        // A chunk-size line with its extensions; the last chunk's line and its whole trailer,
        // which the parser takes in one piece, are held to the same.
        std::size_t chunkLine = 4 * 1024;
        // The largest body that any path takes.
        std::uint64_t body = 0;
    };

    enum class Step {
        More,    // read more into space() and call received()
        Head,    // the head is whole and sound; comes once a request, before its body
        Request, // the request is whole: take() it
        Refused, // answer refusal() and end the connection
    };
    struct Refusal {
        Reply::Status status;
        std::string_view reason;
    };

    explicit RequestReader(Limits limits);

    // Begins the next request; what was received past the last one is kept for it.
    void start();
    // Where the next bytes received go, and how many of them were.
    boost::asio::mutable_buffer space();
    void received(std::size_t size);
    Step next();

    // For a head: the client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const;
    const Refusal& refusal() const { return refusal_; }
    // The request as far as it was read, for the log line of a refusal.
    const Request& partial() const { return parser_->get(); }

    struct Taken {
        Request request;
        // False when the framing rules out reading another request after this one.
        bool keepAlive = false;
    };
    Taken take();

    // Bytes received and not yet taken by the parser: what a limit bounds.
    std::size_t buffered() const { return buffer_.size(); }
    // The most that buffered() can reach before the reader refuses: a limit and one read.
    std::size_t maxBuffered() const;

private:
    Step refuse(const boost::system::error_code& error);
    Step refuse(Reply::Status status, std::string_view reason);
    // The checks of a whole head that the parser does not make.
    bool headIsSound();

    Limits limits_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    bool headSeen_ = false;
    Refusal refusal_{Reply::Status::bad_request, {}};
};

} // namespace tovel::server
