#include "server/DatabasePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tovel::server {

namespace {

// Links followed at most, as the kernel does for one path.
constexpr int maxLinks = 40;

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        throw std::system_error(errno, std::generic_category(), "database " + path);
    return resolved;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolve(const std::string& database) {
    std::string path = database;
    for (int links = 0; links <= maxLinks; ++links) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
        if (errno != ENOENT)
            throw std::system_error(errno, std::generic_category(), "database " + path);
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            std::vector<char> target(static_cast<std::size_t>(PATH_MAX));
            const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            if (length < 0 || static_cast<std::size_t>(length) >= target.size())
                throw std::system_error(errno, std::generic_category(), "database " + path);
            const std::string to(target.data(), static_cast<std::size_t>(length));
            path = to.front() == '/' ? to : folderOf(path) + '/' + to;
            continue;
        }
        // Not there yet: SQLite makes it in its folder, which must be there.
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            throw std::runtime_error("the database " + database + " does not name a file");
        const std::string folder = realPath(folderOf(path));
        return (folder == "/" ? "" : folder) + '/' + name;
    }
    throw std::system_error(ELOOP, std::generic_category(), "database " + database);
}

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

std::string databaseOutside(const std::string& database, const std::string& canonicalRoot) {
    const std::string real = resolve(database);
    const auto file = components(real);
    const auto root = components(canonicalRoot);
    // Compared whole component by component: "/srv/root2" is not inside "/srv/root", and
    // everything is inside "/".
    const bool inside =
        root.size() < file.size() && std::equal(root.begin(), root.end(), file.begin());
    if (inside)
        throw std::runtime_error("the database " + database + " (" + real +
                                 ") lies inside the content folder " + canonicalRoot +
                                 ", which anyone may read");
    return real;
}

} // namespace tovel::server
