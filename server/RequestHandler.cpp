#include "server/RequestHandler.h"

#include "server/DatabaseError.h"
#include "server/RequestTarget.h"

#include <cstring>
#include <exception>

namespace tovel::server {

namespace {

namespace http = boost::beast::http;
using Status = Reply::Status;

// Shared by refused targets and missing files, so a client gets the same reply for both.
Reply notFound() {
    return Reply::error(Status::not_found, "not found");
}

} // namespace

RequestHandler::RequestHandler(const ContentRoot& root, FormEndpoints& forms, const AccessLog& log)
    : root_(root)
    , log_(log)
    , router_({
          {"/TovelApp/Bin/check.php", http::verb::post,
           [&forms](std::string_view body, auto arrived, const LaterReply& later) {
               return forms.check(body, arrived, later);
           }},
          {"/TovelApp/Bin/Script.php", http::verb::post,
           [&forms](std::string_view body, auto arrived, const LaterReply& later) {
               return forms.signUp(body, arrived, later);
           }},
          {"/post.php", http::verb::post,
           [&forms](std::string_view body, auto arrived, const LaterReply& later) {
               return forms.studyGroup(body, arrived, later);
           }},
      }) {}

RequestHandler::Result RequestHandler::handle(const Request& request,
                                              std::chrono::system_clock::time_point arrived,
                                              const LaterReply& later) const {
    const auto target = RequestTarget::parse(request.target());
    std::optional<Reply> reply = [&]() -> std::optional<Reply> {
        switch (target.outcome()) {
        case RequestTarget::Outcome::Path:
            return answer(request, target.path(), arrived, later);
        case RequestTarget::Outcome::Bad:
            return Reply::error(Status::bad_request, "bad request target");
        case RequestTarget::Outcome::Refused:
            break;
        }
        return notFound();
    }();
    // Only POST goes to a route, so a reply to HEAD is always here.
    if (reply && request.method() == http::verb::head)
        reply->dropBody();
    return {std::move(reply), target.logged()};
}

std::optional<Reply> RequestHandler::answer(const Request& request, const std::string& path,
                                            std::chrono::system_clock::time_point arrived,
                                            const LaterReply& later) const {
    const auto match = router_.find(path, request.method());
    if (!match.route && !match.allow.empty())
        return Reply::methodNotAllowed(match.allow);
    if (!match.route)
        return serveFile(request, path);
    try {
        return match.route->handler(request.body(), arrived, later);
    } catch (const std::exception& error) {
        // Reading a form throws only when memory runs out; the message holds no posted value.
        log_.problem(error.what());
        return Reply::error(Status::internal_server_error, "internal error");
    }
}

Reply RequestHandler::serveFile(const Request& request, const std::string& path) const {
    // A path that parsed well starts with "/", so cutting one character is in range; "/" itself
    // becomes an empty name.
    auto file = root_.open(std::string_view(path).substr(1));
    switch (file.status) {
    case ContentRoot::File::Status::Missing:
        return notFound();
    // The file may well exist, so the reply is 503, not 404.
    case ContentRoot::File::Status::Failed:
        log_.problem("cannot open \"" + path + "\": " + std::strerror(file.error));
        return Reply::error(Status::service_unavailable, "cannot open the file now");
    case ContentRoot::File::Status::Found:
        break;
    }
    // Checked after the lookup, so a POST to a missing file gets 404 and a POST to an existing one
    // 405.
    const auto method = request.method();
    if (method != http::verb::get && method != http::verb::head)
        return Reply::methodNotAllowed("GET, HEAD");
    return Reply::file(std::move(file));
}

} // namespace tovel::server
