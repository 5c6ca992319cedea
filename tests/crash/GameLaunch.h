#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crash {

// Starts the game as its own process, the way a player's launcher does: its standard output
// thrown away, its standard error into a file, and, when given, one end of a socket as its
// file descriptor 3 (the save watch).
class GameLaunch {
public:
    // The process id, or nothing with `error` set. Safe to call from several threads at once.
    // `extraEnv` ("NAME=value") is added to this process's environment for the game.
    static std::optional<pid_t> Start(const std::filesystem::path& game, const std::vector<std::string>& args,
                                      const std::filesystem::path& errFile, int watchSocket,
                                      std::string& error, const std::vector<std::string>& extraEnv = {});
    // Waits for the process; its exit code, or -signal when a signal ended it.
    static int Wait(pid_t pid);
    // Starts the game and waits for it: the exit code (as Wait) and its standard error (the file
    // goes once read).
    static int RunToEnd(const std::filesystem::path& game, const std::vector<std::string>& args,
                        const std::filesystem::path& errFile, std::string& err,
                        const std::vector<std::string>& extraEnv = {});
};

}  // namespace crash
