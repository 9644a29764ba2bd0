#pragma once

#include "server/Reply.h"

#include <boost/beast/http/verb.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovel::server {

// The paths that the server answers itself, each with its method. It tells a known path asked
// with the wrong method (405, with the methods it takes) from a path it does not know, which
// falls through to the content folder.
class Router {
public:
    using Verb = boost::beast::http::verb;
    // The reply, or nothing when the handler gives it later.
    using Handler = std::function<std::optional<Reply>(
        std::string_view body, std::chrono::system_clock::time_point, const LaterReply& later)>;
    struct Route {
        std::string path; // decoded, with its leading "/"
        Verb method;
        Handler handler;
    };
    struct Match {
        const Route* route = nullptr; // the route to run
        std::string allow;            // for a known path and another method: "POST"
    };

    explicit Router(std::vector<Route> routes)
        : routes_(std::move(routes)) {}

    // Neither a route nor an allow list: the path is not one of ours.
    Match find(std::string_view path, Verb method) const;

private:
    std::vector<Route> routes_;
};

} // namespace tovel::server
