#pragma once

#include <chrono>
#include <memory>
#include <mutex>

namespace tovel::server {

class Session;

// The sessions of one worker loop that wait for a request, in the order in which they began
// to wait. The loop's thread adds and removes its own; the acceptor's thread takes the one
// that has waited longest when it must make room for a new connection.
class IdleSessions {
public:
    using Clock = std::chrono::steady_clock;

    // A session's place in the line; one for each session, unlinked when it is not waiting.
    struct Entry {
        Entry* previous = nullptr;
        Entry* next = nullptr;
        bool linked = false;
        Clock::time_point since;
        std::weak_ptr<Session> session;
    };

    // At the end of the line, waiting from now.
    void add(Entry& entry);
    void remove(Entry& entry);

    // When the one that has waited longest began to wait; none when nobody waits.
    Clock::time_point oldest();
    struct Taken {
        std::shared_ptr<Session> session;
        Clock::time_point since;
    };
    // Takes the one that has waited longest out of the line.
    Taken takeOldest();

private:
    void unlink(Entry& entry);

    std::mutex mutex_;
    Entry* first_ = nullptr;
    Entry* last_ = nullptr;
};

} // namespace tovel::server
