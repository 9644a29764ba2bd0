#include "server/IdleSessions.h"

namespace tovel::server {

void IdleSessions::add(Entry& entry) {
    const std::lock_guard lock(mutex_);
    if (entry.linked)
        unlink(entry);
    entry.since = Clock::now();
    entry.previous = last_;
    entry.next = nullptr;
    (last_ ? last_->next : first_) = &entry;
    last_ = &entry;
    entry.linked = true;
}

void IdleSessions::remove(Entry& entry) {
    const std::lock_guard lock(mutex_);
    if (entry.linked)
        unlink(entry);
}

void IdleSessions::unlink(Entry& entry) {
    (entry.previous ? entry.previous->next : first_) = entry.next;
    (entry.next ? entry.next->previous : last_) = entry.previous;
    entry.previous = entry.next = nullptr;
    entry.linked = false;
}

IdleSessions::Clock::time_point IdleSessions::oldest() {
    const std::lock_guard lock(mutex_);
    return first_ ? first_->since : Clock::time_point::max();
}

IdleSessions::Taken IdleSessions::takeOldest() {
    const std::lock_guard lock(mutex_);
    while (first_) {
        Entry& entry = *first_;
        unlink(entry);
        // A session whose last owner is letting go removes itself as soon as this returns.
        if (auto session = entry.session.lock())
            return {std::move(session), entry.since};
    }
    return {};
}

} // namespace tovel::server
