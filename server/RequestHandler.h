#pragma once

#include "server/AccessLog.h"
#include "server/ContentRoot.h"
#include "server/FormEndpoints.h"
#include "server/Reply.h"
#include "server/Router.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tovel::server {

// Turns one request into its reply, without a socket: the whole of what the server answers,
// from which a session only moves bytes.
class RequestHandler {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    RequestHandler(const ContentRoot& root, FormEndpoints& forms, const AccessLog& log);

    struct Result {
        // Nothing when the reply comes through later: a form post that went to the store.
        std::optional<Reply> reply;
        std::string loggedPath;
    };
    Result handle(const Request& request, std::chrono::system_clock::time_point arrived,
                  const LaterReply& later) const;

    // The largest body that any path takes: only the form posts take one.
    std::uint64_t bodyLimit() const { return FormEndpoints::bodyLimit(); }

private:
    std::optional<Reply> answer(const Request& request, const std::string& path,
                                std::chrono::system_clock::time_point arrived,
                                const LaterReply& later) const;
    Reply serveFile(const Request& request, const std::string& path) const;

    const ContentRoot& root_;
    const AccessLog& log_;
    Router router_;
};

} // namespace tovel::server
