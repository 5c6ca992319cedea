#pragma once
#include <filesystem>
#include <string>

namespace whirlwood {

// A fresh, empty folder of its own under the system's temporary folder, removed with everything
// in it when this goes. Test runs, headless runs and the demo keep their data here, so that they
// never read or write the player's own progress.
class TemporaryFolder {
public:
    // `prefix` starts the folder's name ("whirlwood-run" gives /tmp/whirlwood-run-Ab3xYz). Empty
    // Path() and an error line when the folder cannot be made.
    explicit TemporaryFolder(const std::string& prefix, std::string* error = nullptr);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    bool Valid() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

}  // namespace whirlwood
