#pragma once
#include <filesystem>
#include <optional>

namespace engine::detail {

// The folder of the running program's file, as the system says it (SDL asks /proc on Linux,
// the bundle on macOS): absolute, with no separator at its end. Nothing when the system cannot
// tell.
class ProgramPath {
public:
    static std::optional<std::filesystem::path> Folder();
};

}  // namespace engine::detail
