// The temporary folders of the tests: where they go, and the guard that removes each with all it holds.
#ifndef TAVO_TESTS_TEMP_FOLDER_H
#define TAVO_TESTS_TEMP_FOLDER_H

#include <sys/types.h>

#include <cstdio>
#include <string>

// Where the tests make their temporary files and folders: $TMPDIR when it is
// set (or TMP, TEMP or TEMPDIR, as std::filesystem reads them), else /tmp.
std::string temp_root();

// A new temporary file under temp_root() that has no name (it goes with its
// last descriptor), open for reading and writing and closed at any exec; -1
// when none could be made.
int temp_file_descriptor();

// The same as a stream, as std::tmpfile gives one, but under temp_root();
// null when none could be made.
std::FILE* temp_stream();

// A new empty folder under temp_root(), removed with all it holds when its
// guard is destroyed, whether the test passed or failed. Only the process that
// made it removes it: a forked child that exits leaves it to its parent.
class TempFolder {
public:
    // What the guard does with its folder when the test that holds it failed:
    // a test that keeps it says where in its failure message.
    enum class OnFailure { remove, keep };

    explicit TempFolder(OnFailure on_failure = OnFailure::remove);
    ~TempFolder();
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Its full path, symbolic links resolved.
    const std::string& path() const { return path_; }

private:
    void remove();
    std::string path_;  // "" once moved from
    pid_t owner_ = -1;
    OnFailure on_failure_ = OnFailure::remove;
};

#endif
