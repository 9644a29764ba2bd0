#include "server/FormEndpoints.h"

#include "server/FormFields.h"

#include <algorithm>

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
// variables, or a field that breaks its rule, is answered with the reason and goes no further.
// Otherwise keep() stores what was read and makes the reply.
template <typename Read, typename Keep>
Reply takeForm(std::string_view body, Read read, Keep keep) {
    const auto form = UrlVariables::decode(body);
    if (!form)
        return notVariables();
    FormFields fields(*form);
    const auto record = read(fields);
    if (!fields.ok())
        return Reply::error(Status::bad_request, fields.error());
    return keep(record);
}

} // namespace

std::uint64_t FormEndpoints::bodyLimit() {
    static constexpr std::size_t limit =
        std::max({longestBody(checkForm), longestBody(signUpForm), longestBody(studyGroupForm)});
    return limit;
}

Reply FormEndpoints::check(std::string_view body, Arrival) {
    const auto form = UrlVariables::decode(body);
    if (!form)
        return notVariables();
    // "na", what the app posts when it holds no ID, and any other text that a sign-up would
    // refuse can never have been stored.
    FormFields fields(*form);
    const std::string id = fields.read(uid);
    const bool found = fields.ok() && store_.isRegistered(id);
    return Reply::variables(Status::ok, {{"found", found ? "true" : "false"}});
}

Reply FormEndpoints::signUp(std::string_view body, Arrival arrived) {
    const auto read = [](FormFields& fields) {
        MemberStore::Member member;
        member.uid = fields.read(uid);
        member.fname = fields.read(fname);
        member.mnum = fields.read(mnum);
        return member;
    };
    return takeForm(body, read, [&](const MemberStore::Member& member) {
        const auto outcome = store_.registerMember(member, MemberStore::timestamp(arrived));
        const bool registered = outcome == MemberStore::Registration::Registered;
        return Reply::variables(Status::ok, {{"status", registered ? "registered" : "exists"}});
    });
}

Reply FormEndpoints::studyGroup(std::string_view body, Arrival arrived) {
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
    return takeForm(body, read, [&](const MemberStore::StudyGroupRequest& request) {
        store_.addStudyGroupRequest(request, MemberStore::timestamp(arrived));
        return Reply::variables(Status::ok, {{"status", "received"}});
    });
}

} // namespace tovel::server
