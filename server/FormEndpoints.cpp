#include "server/FormEndpoints.h"

#include "server/FormFields.h"

#include <algorithm>
#include <utility>

namespace tovel::server {

namespace {

using Status = Reply::Status;

// IDs and phone numbers are digits only; 32 holds any real one with room to spare.
constexpr std::size_t maxDigits = 32;
constexpr std::size_t maxName = 100;
constexpr std::size_t maxEmail = 254; // the longest address that mail can carry
constexpr std::size_t maxCourse = 100;
constexpr std::size_t maxSpec = 2000;

using Kind = FieldRule::Kind;
constexpr FieldRule uid{"uid", Kind::Digits, 1, maxDigits};
// The sign-up form does not require these two; a student who left one empty is still
// registered.
constexpr FieldRule fname{"fname", Kind::Text, 0, maxName};
constexpr FieldRule mnum{"mnum", Kind::Digits, 0, maxDigits};
// The same tests as the study-group form's own, so a request that skipped the app is held to
// them too: a name of spaces passes there, and passes here.
constexpr FieldRule name{"Name", Kind::Text, 1, maxName};
constexpr FieldRule phone{"phonenumber", Kind::Digits, 1, maxDigits};
constexpr FieldRule email{"Email", Kind::Text, 0, maxEmail};
constexpr FieldRule course{"course", Kind::Text, 1, maxCourse};
constexpr FieldRule num{"num", Kind::Digits, 1, maxDigits};
constexpr FieldRule spec{"spec", Kind::Text, 1, maxSpec};

constexpr FieldRule checkForm[] = {uid};
constexpr FieldRule signUpForm[] = {uid, fname, mnum};
constexpr FieldRule studyGroupForm[] = {name, phone, email, course, num, spec};

// The drop-down's item that stands for no course chosen.
constexpr std::string_view noCourse = "Choose Course";

Reply notVariables() {
    return Reply::error(Status::bad_request, "body is not URL-encoded variables");
}

// Decodes the body and reads its fields with read(); a body that is not URL-encoded
// variables, or a field that breaks its rule, is answered at once with the reason and goes no
// further. Otherwise keep() hands what was read to the store.
template <typename Read, typename Keep>
std::optional<Reply> takeForm(std::string_view body, Read read, Keep keep) {
    const auto form = UrlVariables::decode(body);
    if (!form)
        return notVariables();
    FormFields fields(*form);
    auto record = read(fields);
    if (!fields.ok())
        return Reply::error(Status::bad_request, fields.error());
    keep(std::move(record));
    return std::nullopt;
}

Reply replyFor(MemberStore::Outcome outcome) {
    using Outcome = MemberStore::Outcome;
    switch (outcome) {
    case Outcome::Registered:
        return Reply::variables(Status::ok, {{"status", "registered"}});
    case Outcome::Exists:
        return Reply::variables(Status::ok, {{"status", "exists"}});
    case Outcome::Received:
        return Reply::variables(Status::ok, {{"status", "received"}});
    case Outcome::Found:
        return Reply::variables(Status::ok, {{"found", "true"}});
    case Outcome::NotFound:
        return Reply::variables(Status::ok, {{"found", "false"}});
    case Outcome::Failed:
        break;
    }
    return Reply::error(Status::internal_server_error, "internal error");
}

// The store's outcome, as the reply that goes to the client.
MemberStore::Done answer(const LaterReply& later) {
    return [later](MemberStore::Outcome outcome) { later(replyFor(outcome)); };
}

} // namespace

std::uint64_t FormEndpoints::bodyLimit() {
    static constexpr std::size_t limit =
        std::max({longestBody(checkForm), longestBody(signUpForm), longestBody(studyGroupForm)});
    return limit;
}

std::optional<Reply> FormEndpoints::check(std::string_view body, Arrival, const LaterReply& later) {
    const auto form = UrlVariables::decode(body);
    if (!form)
        return notVariables();
    // "na", what the app posts when it holds no ID, and any other text that a sign-up would
    // refuse can never have been stored.
    FormFields fields(*form);
    std::string id = fields.read(uid);
    if (!fields.ok())
        return replyFor(MemberStore::Outcome::NotFound);
    store_.check(std::move(id), answer(later));
    return std::nullopt;
}

std::optional<Reply> FormEndpoints::signUp(std::string_view body, Arrival arrived,
                                           const LaterReply& later) {
    const auto read = [](FormFields& fields) {
        MemberStore::Member member;
        member.uid = fields.read(uid);
        member.fname = fields.read(fname);
        member.mnum = fields.read(mnum);
        return member;
    };
    return takeForm(body, read, [&](MemberStore::Member member) {
        store_.registerMember(std::move(member), MemberStore::timestamp(arrived), answer(later));
    });
}

std::optional<Reply> FormEndpoints::studyGroup(std::string_view body, Arrival arrived,
                                               const LaterReply& later) {
    const auto read = [](FormFields& fields) {
        MemberStore::StudyGroupRequest request;
        request.name = fields.read(name);
        request.phone = fields.read(phone);
        request.email = fields.read(email);
        request.course = fields.read(course);
        fields.require(request.course != noCourse, "course must be chosen");
        request.num = fields.read(num);
        request.spec = fields.read(spec);
        return request;
    };
    return takeForm(body, read, [&](MemberStore::StudyGroupRequest request) {
        store_.addStudyGroupRequest(std::move(request), MemberStore::timestamp(arrived),
                                    answer(later));
    });
}

} // namespace tovel::server
