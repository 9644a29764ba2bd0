#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tovel::fuzz {

// A folder of the fuzzer's own for the files that a target needs, in memory where the system
// offers it (the store syncs every commit), removed when the run ends normally.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name) {
        const char* shm = "/dev/shm";
        const std::string base =
            ::access(shm, W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
        std::string pattern = base + '/' + std::string(name) + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file under the folder, making its folders.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view contents) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace tovel::fuzz
