// Any bytes posted as the body of any of the three forms must get a 2xx or a 4xx reply in
// URL-encoded variables, never a crash or a 5xx. A form that is taken is stored exactly as its
// body decodes; one that is refused leaves the store as it was.
//
// The first byte picks the form (0 check, 1 sign-up, 2 study group, modulo 3, so that "0", "1"
// and "2" pick them in a seed written by hand); the rest is the body.
#include "ScratchFolder.h"

#include "server/AccessLog.h"
#include "server/ContentRoot.h"
#include "server/Database.h"
#include "server/FormEndpoints.h"
#include "server/MemberStore.h"
#include "server/RequestHandler.h"

#include "common/UrlVariables.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace http = boost::beast::http;
using namespace tovel::server;
using tovel::UrlVariables;

using Row = std::vector<std::string>;

struct Site {
    tovel::fuzz::ScratchFolder folder{"fuzz-formbody"};
    std::filesystem::path root = [this] {
        folder.write("root/index.html", "<p>index</p>");
        return folder.path() / "root";
    }();
    std::string database = (folder.path() / "members.db").string();
    AccessLog log;
    ContentRoot content{root.string()};
    MemberStore store{database, log};
    FormEndpoints forms{store};
    RequestHandler handler{content, forms, log};
    // What another program would see in the file.
    Database reader{database, std::chrono::milliseconds(1000)};

    std::vector<Row> rows(std::string_view sql, int columns, std::string_view parameter = {}) {
        Statement statement = reader.prepare(sql);
        if (!parameter.empty())
            statement.bind(1, parameter);
        std::vector<Row> out;
        while (statement.step()) {
            Row& row = out.emplace_back();
            for (int column = 0; column < columns; ++column)
                row.push_back(statement.columnText(column));
        }
        return out;
    }
    long count(std::string_view table) {
        return std::stol(reader.queryText("SELECT count(*) FROM " + std::string(table)));
    }
    // The member stored under an ID: uid, fname, mnum; nothing when there is none.
    Row member(std::string_view uid) {
        auto found = rows("SELECT uid, fname, mnum FROM members WHERE uid = ?1", 3, uid);
        if (found.size() > 1)
            std::abort();
        return found.empty() ? Row{} : found.front();
    }
};

Site& site() {
    static Site s;
    return s;
}

constexpr std::array<std::string_view, 3> targets = {"/TovelApp/Bin/check.php",
                                                     "/TovelApp/Bin/Script.php", "/post.php"};

// Each takes what was sent (nothing when the body did not decode), whether the reply was a
// 2xx, and the reply's variables.
using Expectation = void (*)(const std::optional<UrlVariables>&, bool, const UrlVariables&);

void check(const std::optional<UrlVariables>& sent, bool taken, const UrlVariables& reply) {
    // Only a stored ID is found, and looking never stores.
    if (!sent)
        return;
    const bool stored = !site().member(sent->value("uid")).empty();
    if (!taken || reply.value("found") != (stored ? "true" : "false"))
        std::abort();
}

void signUp(const std::optional<UrlVariables>& sent, bool taken, const UrlVariables& reply) {
    if (!taken)
        return;
    Site& s = site();
    const std::string outcome = reply.value("status");
    const Row expected = {sent->value("uid"), sent->value("fname"), sent->value("mnum")};
    const Row stored = s.member(sent->value("uid"));
    if (outcome == "registered" ? stored != expected : outcome != "exists" || stored.empty())
        std::abort();
    // Room for the fuzzer to find a stored ID again, without a file that grows for ever.
    if (s.count("members") > 1000)
        s.reader.execute("DELETE FROM members");
}

void studyGroup(const std::optional<UrlVariables>& sent, bool taken, const UrlVariables& reply) {
    Site& s = site();
    const auto stored = s.rows("SELECT name, phone, email, course, num, spec "
                               "FROM study_group_requests",
                               6);
    if (!taken) {
        if (!stored.empty())
            std::abort();
        return;
    }
    const Row expected = {sent->value("Name"),   sent->value("phonenumber"), sent->value("Email"),
                          sent->value("course"), sent->value("num"),         sent->value("spec")};
    if (reply.value("status") != "received" || stored != std::vector<Row>{expected})
        std::abort();
    s.reader.execute("DELETE FROM study_group_requests");
}

constexpr std::array<Expectation, 3> expectations = {check, signUp, studyGroup};

// The fields that each form takes, for the longest spelling of a form that was taken.
const std::array<std::vector<std::string_view>, 3> formFields = {{
    {"uid"},
    {"uid", "fname", "mnum"},
    {"Name", "phonenumber", "Email", "course", "num", "spec"},
}};

// The form's own fields as sent, with every byte escaped: the longest body that carries them.
std::size_t longestSpelling(std::size_t form, const UrlVariables& sent) {
    std::size_t size = formFields[form].size() - 1;
    for (const std::string_view name : formFields[form])
        size += 3 * name.size() + 1 + 3 * sent.value(name).size();
    return size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Site& s = site();
    const std::size_t form = data[0] % 3;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    RequestHandler::Request request{http::verb::post, targets[form], 11};
    request.body() = body;
    request.prepare_payload();

    const long members = s.count("members");
    // A form that goes to the store is answered from the store's thread, once it is done.
    auto later = std::make_shared<std::promise<Reply>>();
    auto result = s.handler.handle(request, std::chrono::system_clock::now(),
                                   [later](Reply reply) { later->set_value(std::move(reply)); });
    const Reply answer = result.reply ? std::move(*result.reply) : later->get_future().get();
    const auto status = static_cast<unsigned>(answer.status());
    if (status / 100 != 2 && status / 100 != 4)
        std::abort();
    const auto reply = UrlVariables::decode(answer.body());
    if (!reply || answer.file() || result.loggedPath != targets[form])
        std::abort();
    const auto sent = UrlVariables::decode(body);
    const bool taken = status / 100 == 2;
    // A body that does not decode is never taken, and only a new member adds a member.
    if ((!sent && taken) ||
        s.count("members") != members + (reply->value("status") == "registered"))
        std::abort();
    expectations[form](sent, taken, *reply);
    // Whatever a client makes of a form that is taken, the body limit lets it through. (A
    // check is taken whatever its uid; only one that keeps the rule counts.)
    const bool keepsRules = form != 0 || reply->value("found") == "true";
    if (taken && keepsRules && longestSpelling(form, *sent) > FormEndpoints::bodyLimit())
        std::abort();
    return 0;
}
