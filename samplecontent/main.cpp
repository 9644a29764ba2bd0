// tovelapp-sample-content BASE_URL DIR: writes the content that the run command serves.

#include "samplecontent/SampleContent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

namespace {

// Through a temporary file and a rename, so that a server already serving DIR never hands out
// half a file.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        std::cerr << "tovelapp-sample-content: " << path.parent_path().string() << ": "
                  << error.message() << '\n';
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "tovelapp-sample-content: cannot write " << temporary.string() << '\n';
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::cerr << "tovelapp-sample-content: " << path.string() << ": " << error.message()
                  << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tovelapp-sample-content BASE_URL DIR\n"
                     "Writes the course list files, sample course files and index.html that\n"
                     "tovelapp-server serves, with addresses under BASE_URL.\n";
        return 2;
    }
    const std::string base = argv[1];
    if (!base.starts_with("http://") && !base.starts_with("https://")) {
        std::cerr << "tovelapp-sample-content: \"" << base << "\" is not an http address\n";
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    const tovel::SampleContent content(base);
    for (const auto& file : content.files()) {
        if (!writeFile(folder / file.path, file.bytes))
            return 1;
    }
    return 0;
}
