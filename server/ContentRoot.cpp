#include "server/ContentRoot.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

#include <array>
#include <chrono>
#include <unordered_map>
#include <utility>

namespace tovel::server {

namespace {

constexpr int fileFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK; // no wait on a FIFO

using Clock = std::chrono::steady_clock;
constexpr auto cacheValidity = std::chrono::seconds(1);
// Per thread; with a descriptor each, small enough that sockets never run short.
constexpr std::size_t cacheLimit = ContentRoot::filesKeptPerThread;

// The deadline is set when the file is opened and hits do not extend it, so even a file in
// constant demand is opened again after a second.
struct CachedFile {
    ContentRoot::File file;
    Clock::time_point until;
};

// Entries are keyed by relative path alone, so root records which ContentRoot they belong to; the
// same path under another folder is another file.
struct FileCache {
    const ContentRoot* root = nullptr;
    std::unordered_map<std::string, CachedFile> files;
    // Expired files are closed at the latest a second later, so that a file deleted from
    // the folder does not keep its disk space while the thread is busy.
    Clock::time_point nextSweep;
};

thread_local FileCache cache;

// Called through syscall(), with the result and errno as for open: -1 on failure. The structure is
// zeroed first because the kernel refuses stray values in fields that it checks.
int openat2(int directory, const char* path, std::uint64_t flags, std::uint64_t resolve) {
    open_how how{};
    how.flags = flags;
    how.resolve = resolve;
    return static_cast<int>(::syscall(SYS_openat2, directory, path, &how, sizeof how));
}

std::string canonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        throw std::system_error(errno, std::generic_category(), path);
    return resolved;
}

// Ignores ASCII case in text only, so end must be given in lower case: "PHOTO.JPG" matches ".jpg",
// but nothing in capitals would match ".JPG".
bool endsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
        if (c != end[i])
            return false;
    }
    return true;
}

} // namespace

ContentRoot::ContentRoot(const std::string& directory)
    : directory_(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    , canonical_(canonicalPath(directory)) {
    if (!directory_)
        throw std::system_error(errno, std::generic_category(), directory);
    // Containers with an old seccomp profile refuse openat2; then every link is refused.
    const int probe = openat2(directory_.get(), ".", O_PATH | O_CLOEXEC, RESOLVE_BENEATH);
    if (probe >= 0)
        ::close(probe);
    else if (errno == ENOSYS || errno == EPERM)
        kernelResolvesBeneath_ = false;
}

int ContentRoot::openBeneath(const std::string& relative) const {
    return openat2(directory_.get(), relative.c_str(), fileFlags,
                   RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
}

// Goes down one segment at a time, since O_NOFOLLOW guards only the last part of a path. For
// "a/b/c.txt" it opens a, then b inside a, then c.txt inside b; a link at any of the three fails
// the open. An empty segment, as in "a//b", fails with ENOENT.
int ContentRoot::openWithoutLinks(const std::string& relative) const {
    FileDescriptor folder;
    int at = directory_.get();
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        // For the last segment slash is npos, and substr cuts the huge length down to what is
        // left.
        const std::string segment = relative.substr(start, slash - start);
        if (slash == std::string::npos)
            return ::openat(at, segment.c_str(), fileFlags | O_NOFOLLOW);
        // The openat call is evaluated before the assignment replaces the previous folder, so at
        // still names an open descriptor while it is used.
        folder = FileDescriptor(
            ::openat(at, segment.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder)
            return -1;
        at = folder.get();
        start = slash + 1;
    }
}

ContentRoot::File ContentRoot::open(std::string_view relative) const {
    std::string path = relative.empty() ? std::string("index.html") : std::string(relative);
    const auto now = Clock::now();
    // One thread may serve several roots; switching drops the whole cache instead of mixing their
    // files.
    if (cache.root != this) {
        cache.files.clear();
        cache.root = this;
    }
    if (now >= cache.nextSweep) {
        std::erase_if(cache.files, [now](const auto& entry) { return entry.second.until <= now; });
        cache.nextSweep = now + cacheValidity;
    }
    if (const auto hit = cache.files.find(path); hit != cache.files.end()) {
        // A file replaced under its name has no links left, one rewritten in place may have
        // another size: either is opened anew, so the cache never serves what is gone.
        struct stat status {};
        const File& file = hit->second.file;
        if (now < hit->second.until && ::fstat(file.fd->get(), &status) == 0 &&
            status.st_nlink > 0 && static_cast<std::uint64_t>(status.st_size) == file.size)
            return file;
        // The stale entry has to go before the emplace below, which would leave an existing key as
        // it is.
        cache.files.erase(hit);
    }
    File file = openNow(path);
    // Misses and failures are not cached, so a file that appears is found by the next request.
    if (file.status != File::Status::Found)
        return file;
    // A full cache is emptied as a whole, which needs no record of use. Replies still sending a
    // file hold their own share of its descriptor, so it stays open for them.
    if (cache.files.size() >= cacheLimit)
        cache.files.clear();
    cache.files.emplace(std::move(path), CachedFile{file, now + cacheValidity});
    return file;
}

ContentRoot::File ContentRoot::openNow(const std::string& path) const {
    File file;
    FileDescriptor fd(kernelResolvesBeneath_ ? openBeneath(path) : openWithoutLinks(path));
    struct stat status {};
    // The switch relies on errno from whichever of the two calls failed; nothing may come between
    // them and it that could change errno.
    if (!fd || ::fstat(fd.get(), &status) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
        case EXDEV: // resolved outside the folder
        case ELOOP:
        case EACCES:
        case ENAMETOOLONG:
        case ENXIO: // a socket or a FIFO without a writer
            file.status = File::Status::Missing;
            break;
        default:
            file.status = File::Status::Failed;
            file.error = errno;
        }
        return file;
    }
    // The status is still its default, Missing, and fd closes the descriptor on return.
    if (!S_ISREG(status.st_mode))
        return file;
    file.status = File::Status::Found;
    file.fd = std::make_shared<const FileDescriptor>(std::move(fd));
    file.size = static_cast<std::uint64_t>(status.st_size);
    file.contentType = contentType(path);
    return file;
}

std::string_view ContentRoot::contentType(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> types{{
        {".txt", "text/plain; charset=utf-8"},
        {".pdf", "application/pdf"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/vnd.microsoft.icon"},
        {".zip", "application/zip"},
        {".doc", "application/msword"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    }};
    // The order of the table does not matter: each extension starts with its dot, so "page.html"
    // ends in "html" and cannot match ".htm".
    for (const auto& [extension, type] : types) {
        if (endsWith(path, extension))
            return type;
    }
    return "application/octet-stream";
}

} // namespace tovel::server
