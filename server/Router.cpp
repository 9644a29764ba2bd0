/*
 * Finds the route for a path and method by scanning the list in order, gathering the methods of
 * routes that match the path alone.
 */
#include "server/Router.h"

namespace tovel::server {

Router::Match Router::find(std::string_view path, Verb method) const {
    Match match;
    for (const Route& route : routes_) {
        if (route.path != path)
            continue;
        if (route.method == method) {
            match.route = &route;
            // Drops methods gathered from earlier routes with this path.
            match.allow.clear();
            return match;
        }
        if (!match.allow.empty())
            match.allow += ", ";
        const auto name = boost::beast::http::to_string(route.method);
        match.allow.append(name.data(), name.size());
    }
    return match;
}

} // namespace tovel::server
