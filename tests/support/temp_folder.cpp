// The temporary folders of the tests: where they go, and the guard that removes each with all it holds.
#include "temp_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

std::string temp_root() { return fs::temp_directory_path().string(); }

int temp_file_descriptor() {
    const std::string root = temp_root();
    const int fd = open(root.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = root + "/tavo_file_XXXXXX";
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) unlink(name.c_str());
    return named;
}

std::FILE* temp_stream() {
    const int fd = temp_file_descriptor();
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "w+");
    if (!stream) close(fd);
    return stream;
}

TempFolder::TempFolder(OnFailure on_failure) : owner_(getpid()), on_failure_(on_failure) {
    std::string name = temp_root() + "/tavo_test_XXXXXX";
    if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
    path_ = fs::canonical(name).string();
}

TempFolder::~TempFolder() { remove(); }

TempFolder::TempFolder(TempFolder&& other) noexcept { *this = std::move(other); }

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, "");
        owner_ = other.owner_;
        on_failure_ = other.on_failure_;
    }
    return *this;
}

void TempFolder::remove() {
    if (path_.empty() || getpid() != owner_) return;
    if (on_failure_ == OnFailure::keep && ::testing::Test::HasFailure()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    path_.clear();
}
