#include "server/RequestReader.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>

namespace tovel::server {

namespace http = boost::beast::http;
using boost::system::error_code;
using Status = Reply::Status;

namespace {

// Room offered to each read: a whole head and a small form post fit.
constexpr std::size_t readSize = 16 * 1024;

} // namespace

RequestReader::RequestReader(Limits limits)
    : limits_(limits) {}

void RequestReader::start() {
    parser_.emplace();
    parser_->header_limit(limits_.head);
    parser_->body_limit(limits_.body);
    headSeen_ = false;
}

boost::asio::mutable_buffer RequestReader::space() {
    return buffer_.prepare(readSize);
}

void RequestReader::received(std::size_t size) {
    buffer_.commit(size);
}

std::size_t RequestReader::maxBuffered() const {
    return std::max<std::size_t>(limits_.head, limits_.chunkLine) + readSize;
}

RequestReader::Step RequestReader::next() {
    // A request may already wait in the buffer behind the last one.
    while (buffer_.size() > 0 && !parser_->is_done()) {
        error_code error;
        const std::size_t used = parser_->put(buffer_.data(), error);
        buffer_.consume(used);
        if (error == http::error::need_more)
            break;
        if (error)
            return refuse(error);
        if (!headSeen_ && parser_->is_header_done()) {
            headSeen_ = true;
            return headIsSound() ? Step::Head : Step::Refused;
        }
        if (used == 0)
            break;
    }
    if (parser_->is_done())
        return Step::Request;
    // The parser takes body bytes as they come, and refuses a head past its limit by itself;
    // what it leaves in the buffer past the head is a chunk line or the trailer, which it waits
    // to have whole. An endless one must not take the memory with it.
    if (parser_->is_header_done() && buffer_.size() > limits_.chunkLine) {
        std::string_view held(static_cast<const char*>(buffer_.data().data()), buffer_.size());
        if (held.starts_with("\r\n"))
            held.remove_prefix(2);
        // A size line that ended and is still held is the last chunk's: its trailer follows.
        if (held.find("\r\n") != std::string_view::npos)
            return refuse(Status::request_header_fields_too_large, "trailer too large");
        return refuse(Status::bad_request, "chunk line too long");
    }
    return Step::More;
}

bool RequestReader::headIsSound() {
    const auto& head = parser_->get();
    // A transfer coding that does not end in chunked leaves the body without a length that
    // can be known: reading on would take the client's body for its next request.
    if (head.count(http::field::transfer_encoding) > 0 && !parser_->chunked()) {
        refuse(Status::bad_request, "malformed request");
        return false;
    }
    // HTTP/1.1 requires a Host, and no version may give two: a proxy in front and this server
    // could each take a different one.
    const auto hosts = head.count(http::field::host);
    if (hosts > 1 || (hosts == 0 && head.version() >= 11)) {
        refuse(Status::bad_request, hosts > 1 ? "more than one Host" : "no Host");
        return false;
    }
    return true;
}

bool RequestReader::expectsContinue() const {
    // An HTTP/1.0 client does not know the interim reply and would take it for the answer.
    return !parser_->is_done() && parser_->get().version() >= 11 &&
           boost::beast::iequals(parser_->get()[http::field::expect], "100-continue");
}

RequestReader::Taken RequestReader::take() {
    // HTTP/1.0 has no chunked framing: a request that uses it may have been framed otherwise
    // by whatever passed it on, so nothing after it on this connection can be trusted.
    const bool keepAlive =
        parser_->keep_alive() && !(parser_->get().version() < 11 && parser_->chunked());
    return {parser_->release(), keepAlive};
}

RequestReader::Step RequestReader::refuse(const error_code& error) {
    if (error == http::error::body_limit)
        return refuse(Status::payload_too_large, "body too large");
    if (error == http::error::header_limit)
        return refuse(Status::request_header_fields_too_large, "header too large");
    return refuse(Status::bad_request, "malformed request");
}

RequestReader::Step RequestReader::refuse(Status status, std::string_view reason) {
    refusal_ = {status, reason};
    return Step::Refused;
}

} // namespace tovel::server
