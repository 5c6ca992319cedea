/*
 * Makes a uniquely named folder when constructed and removes it with its contents when destroyed,
 * with an empty path_ meaning there is none.
 */
#include "app/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace whirlwood {

TemporaryFolder::TemporaryFolder(const std::string& prefix, std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // buffer.
    name.push_back('\0');
    // mkdtemp picks a name nobody else has and makes the folder private to this user.
    if (::mkdtemp(name.data()) == nullptr) {
        if (error)
            *error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        // path_ stays empty, so the destructor removes nothing.
        return;
    }
    path_ = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // The error_code overload reports failure without a filesystem_error, which would end the
    // program if it left a destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace whirlwood
