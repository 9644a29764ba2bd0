#pragma once

#include "server/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tovel::server {

// The content folder that the server publishes. Files are opened relative to the folder's own
// descriptor and the kernel refuses, during the very open, any path that resolves outside it
// (through a symbolic link or otherwise), so no check can be raced by a link swapped in later.
//
// Each thread keeps the files it opened lately open for a second, so that a list file asked
// for thousands of times a second is opened about once a second. A file replaced or rewritten
// in between is noticed at once; only a link or folder changed on the way to it waits for the
// second to pass.
class ContentRoot {
public:
    // Throws std::system_error when the folder cannot be opened.
    explicit ContentRoot(const std::string& directory);

    struct File {
        enum class Status { Found, Missing, Failed };
        Status status = Status::Missing;
        // Shared with the cache; sendfile reads at an offset of its own, so replies may share it.
        std::shared_ptr<const FileDescriptor> fd;
        std::uint64_t size = 0;
        std::string_view contentType;
        int error = 0; // errno, for Failed
    };

    // A regular file by its path relative to the folder, already free of dot segments;
    // the empty path is the folder's index.html. Anything else that exists (a folder, a device,
    // a pipe) is Missing.
    File open(std::string_view relative) const;

    // The folder as an absolute path with every link resolved.
    const std::string& canonical() const { return canonical_; }

    static std::string_view contentType(std::string_view path);

    // Files that each thread keeps open at most.
    static constexpr std::size_t filesKeptPerThread = 32;

private:
    File openNow(const std::string& path) const;
    int openBeneath(const std::string& relative) const;
    int openWithoutLinks(const std::string& relative) const;

    FileDescriptor directory_;
    std::string canonical_;
    bool kernelResolvesBeneath_ = true;
};

} // namespace tovel::server
