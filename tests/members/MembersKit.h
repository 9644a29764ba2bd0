#pragma once

#include "ScriptedPeer.h"
#include "common/UrlVariables.h"

#include <QList>

#include <deque>
#include <map>

namespace tovel::test {

inline const QByteArray checkPath = "/TovelApp/Bin/check.php";
inline const QByteArray registerPath = "/TovelApp/Bin/Script.php";
inline const QByteArray studyGroupPath = "/post.php";

// The makers' server as these tests script it, on a scripted peer. Each form path answers from
// its queue of replies and, once that is used up, with its standing reply: checks get no
// answer at all (held), registrations and study-group requests are acknowledged. Anything
// else, the course list files included, is not there (404).
class ScriptedMakers {
public:
    ScriptedMakers();

    QUrl url() const { return peer.url(); }
    // The next replies to posts on that path, in order.
    void queue(const QByteArray& path, std::initializer_list<ScriptedPeer::Reply> replies);
    // The reply to every post on that path once its queue is empty.
    void always(const QByteArray& path, const ScriptedPeer::Reply& reply);
    // The bodies posted to that path so far, decoded.
    QList<UrlVariables> posts(const QByteArray& path) const;

    ScriptedPeer peer;

private:
    struct Script {
        std::deque<ScriptedPeer::Reply> next;
        ScriptedPeer::Reply otherwise;
    };
    ScriptedPeer::Reply answer(const ScriptedPeer::Request& request);

    std::map<QByteArray, Script> scripts_;
};

// A variable of a posted body, as text.
QString valueOf(const UrlVariables& body, const char* name);

// The pairs of a body whatever their order.
std::map<std::string, std::string> asMap(const UrlVariables& body);

} // namespace tovel::test
