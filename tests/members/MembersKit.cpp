#include "MembersKit.h"

namespace tovel::test {

ScriptedMakers::ScriptedMakers()
    : peer([this](const ScriptedPeer::Request& request) { return answer(request); }) {
    always(checkPath, ScriptedPeer::held());
    always(registerPath, ScriptedPeer::ok("status=registered"));
    always(studyGroupPath, ScriptedPeer::ok("status=received"));
}

void ScriptedMakers::queue(const QByteArray& path,
                           std::initializer_list<ScriptedPeer::Reply> replies) {
    // A new path gets its entry here, with a default-built standing reply until always() sets one.
    auto& next = scripts_[path].next;
    next.insert(next.end(), replies);
}

void ScriptedMakers::always(const QByteArray& path, const ScriptedPeer::Reply& reply) {
    scripts_[path].otherwise = reply;
}

QList<UrlVariables> ScriptedMakers::posts(const QByteArray& path) const {
    QList<UrlVariables> bodies;
    for (const auto& request : peer.requests) {
        if (request.method != "POST" || request.target != path)
            continue;
        const auto decoded = UrlVariables::decode(request.body.toStdString());
        if (!decoded)
            qFatal("the app posted a body that is not URL-encoded: %s", request.body.constData());
        bodies << *decoded;
    }
    return bodies;
}

ScriptedPeer::Reply ScriptedMakers::answer(const ScriptedPeer::Request& request) {
    const auto it = scripts_.find(request.target);
    if (request.method != "POST" || it == scripts_.end())
        return ScriptedPeer::respond(404, "error=not found");
    Script& script = it->second;
    if (script.next.empty())
        return script.otherwise;
    // Copied out first, since pop_front() destroys the element.
    ScriptedPeer::Reply reply = script.next.front();
    script.next.pop_front();
    return reply;
}

QString valueOf(const UrlVariables& body, const char* name) {
    return QString::fromStdString(body.value(name));
}

std::map<std::string, std::string> asMap(const UrlVariables& body) {
    // A repeated name collapses into one entry, so comparing these maps does not reveal
    // duplicates.
    return {body.pairs().begin(), body.pairs().end()};
}

} // namespace tovel::test
