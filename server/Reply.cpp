/*
 * Builds responses and writes out their heads. The static factories fix the status, the content
 * type and either a body in memory or an open file, and record the length separately. head() turns
 * that state into text, while the body or file stays in the Reply for the caller to send
 * afterwards.
 */
#include "server/Reply.h"

#include <chrono>
#include <ctime>

namespace tovel::server {

namespace {

constexpr std::string_view variablesType = "application/x-www-form-urlencoded";

// The Date header changes once a second; formatting it for every reply would cost more than
// the rest of the head.
std::string_view dateNow() {
    // Each thread has its own buffer, so no lock is needed. The returned view points into it and
    // changes with a later call on the same thread, so the text must be copied at once, as head()
    // does.
    thread_local std::time_t shown = -1;
    thread_local char text[64] = {};
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (now != shown) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        shown = now;
    }
    return text;
}

} // namespace

// The content type is kept as a view, so its characters must outlive the reply. The length is read
// from the member body_, as the parameter has been moved from by then.
Reply::Reply(Status status, std::string_view contentType, std::string body)
    : status_(status)
    , contentType_(contentType)
    , body_(std::move(body))
    , contentLength_(body_.size()) {}

Reply Reply::variables(Status status, const UrlVariables& variables) {
    return Reply(status, variablesType, variables.encode());
}

Reply Reply::error(Status status, std::string_view reason) {
    return variables(status, UrlVariables{{"error", std::string(reason)}});
}

Reply Reply::methodNotAllowed(std::string_view allow) {
    Reply reply = error(Status::method_not_allowed, "method not allowed");
    reply.allow_ = allow;
    return reply;
}

Reply Reply::file(ContentRoot::File file) {
    Reply reply(Status::ok, file.contentType, {});
    reply.file_ = std::move(file.fd);
    // Replaces the 0 that the constructor took from the empty body.
    reply.contentLength_ = file.size;
    return reply;
}

// Leaves contentLength_ alone, so a dropped body of 1200 bytes is still announced as 1200.
void Reply::dropBody() {
    body_.clear();
    file_.reset();
}

std::string Reply::head(unsigned version, bool keepAlive) const {
    const auto code = static_cast<unsigned>(status_);
    std::string out;
    out.reserve(256);
    out += "HTTP/1.1 ";
    out += std::to_string(code);
    out += ' ';
    const auto reason = boost::beast::http::obsolete_reason(status_);
    out.append(reason.data(), reason.size());
    out += "\r\nDate: ";
    out += dateNow();
    out += "\r\nContent-Type: ";
    out += contentType_;
    out += "\r\nContent-Length: ";
    out += std::to_string(contentLength_);
    out += "\r\n";
    if (!allow_.empty()) {
        out += "Allow: ";
        out += allow_;
        out += "\r\n";
    }
    // A close asked for by the server wins over the client's wish. With version 11 and keep true
    // no Connection header is written; with version 10 it is "keep-alive".
    const bool keep = keepAlive && !close_;
    // HTTP/1.1 keeps a connection unless told; HTTP/1.0 closes it unless told.
    if (!keep)
        out += "Connection: close\r\n";
    else if (version < 11)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    return out;
}

} // namespace tovel::server
