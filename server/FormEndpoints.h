#pragma once

#include "server/MemberStore.h"
#include "server/Reply.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tovel::server {

// The three form posts of the app: the sign-up check, the sign-up itself and the study-group
// request. Each takes the raw body; a body that breaks a rule changes nothing and is answered
// at once with a 400 saying which rule. One that keeps them goes to the store, and its reply
// comes through later, from the store's thread, once the store is done with it.
class FormEndpoints {
public:
    using Arrival = std::chrono::system_clock::time_point;

    explicit FormEndpoints(MemberStore& store)
        : store_(store) {}

    // The longest body in which a client can send any of the three forms with every field
    // within its rule; a longer one cannot be a form that these take.
    static std::uint64_t bodyLimit();

    // Each gives the reply, or nothing when later will have it.
    // uid: found=true only for an ID stored by a sign-up.
    std::optional<Reply> check(std::string_view body, Arrival arrived, const LaterReply& later);
    // fname, uid, mnum: status=registered, or status=exists for an ID stored before.
    std::optional<Reply> signUp(std::string_view body, Arrival arrived, const LaterReply& later);
    // Name, phonenumber, Email, course, num, spec: status=received once stored.
    std::optional<Reply> studyGroup(std::string_view body, Arrival arrived,
                                    const LaterReply& later);

private:
    MemberStore& store_;
};

} // namespace tovel::server
