// Whatever a client writes as the request target, a path that comes out must name a file in
// the content folder in one spelling only, and opening it must never reach a file outside.
#include "ScratchFolder.h"

#include "server/ContentRoot.h"
#include "server/RequestTarget.h"

#include "common/UrlVariables.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using tovel::server::ContentRoot;
using tovel::server::RequestTarget;

// A content folder with links inside it and links out of it, and a file beside it that no
// target may ever open.
struct Site {
    tovel::fuzz::ScratchFolder folder{"fuzz-requesttarget"};
    std::filesystem::path root = folder.path() / "root";
    std::filesystem::path secret = folder.write("secret.txt", "outside the root");
    struct stat secretStatus = [this] {
        folder.write("root/index.html", "<p>index</p>");
        folder.write("root/TovelApp/Arabic 100.txt", "TBNumberOfLinks=0\n");
        std::filesystem::create_symlink("TovelApp/Arabic 100.txt", root / "inside.txt");
        std::filesystem::create_symlink("../secret.txt", root / "leak.txt");
        std::filesystem::create_symlink(secret, root / "absolute-leak.txt");
        std::filesystem::create_symlink("..", root / "up");
        struct stat status {};
        if (::stat(secret.c_str(), &status) != 0)
            std::abort();
        return status;
    }();
    ContentRoot content{root.string()};
};

Site& site() {
    static Site s;
    return s;
}

bool isPlain(std::string_view segment) {
    return !segment.empty() && segment != "." && segment != ".." &&
           segment.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void check(const RequestTarget& target) {
    if (target.outcome() != RequestTarget::Outcome::Path) {
        if (!target.path().empty())
            std::abort();
        return;
    }
    const std::string& path = target.path();
    if (path.empty() || path.front() != '/')
        std::abort();
    // Every segment plain, so that no layer below can read the path as another one.
    std::string respelled;
    if (path != "/") {
        std::string_view rest = target.relative();
        while (true) {
            const std::size_t slash = rest.find('/');
            const std::string_view segment = rest.substr(0, slash);
            if (!isPlain(segment))
                std::abort();
            respelled += '/';
            respelled += tovel::percentEncode(segment);
            if (slash == std::string_view::npos)
                break;
            rest = rest.substr(slash + 1);
        }
        // The same path with every byte escaped names the same file.
        if (RequestTarget::parse(respelled).path() != path)
            std::abort();
    }
    const auto& root = site().root;
    const auto joined =
        (root / std::filesystem::path(std::string(target.relative()))).lexically_normal();
    if (std::mismatch(root.begin(), root.end(), joined.begin(), joined.end()).first != root.end())
        std::abort();

    const auto file = site().content.open(target.relative());
    if (file.status != ContentRoot::File::Status::Found)
        return;
    struct stat status {};
    if (::fstat(file.fd->get(), &status) != 0 || !S_ISREG(status.st_mode))
        std::abort();
    const auto& secret = site().secretStatus;
    if (status.st_dev == secret.st_dev && status.st_ino == secret.st_ino)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto target = RequestTarget::parse(text);
    // The log never shows the query.
    if (target.outcome() == RequestTarget::Outcome::Bad &&
        target.logged() != text.substr(0, text.find_first_of("?#")))
        std::abort();
    check(target);
    return 0;
}
