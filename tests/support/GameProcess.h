#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The whirlwood binary run as its own process, the way a player or a script starts it.
namespace game_process {

struct Result {
    int exitCode;
    std::string err;  // what it wrote on standard error
};

// A fresh, empty folder for one test's files.
inline std::filesystem::path Scratch(const std::string& kind, const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("whirlwood-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Runs `prefix` (environment settings, or nothing), the binary and `args` through the shell;
// standard output is dropped and standard error kept in the scratch folder for the checks.
inline Result Run(const std::string& prefix, const std::string& args, const std::filesystem::path& scratch) {
    auto errFile = scratch / "stderr.txt";
    std::string cmd =
        prefix + std::string(WHIRLWOOD_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errFile)};
}

// Checks a trace file against the studio's description of the trace with the shared checker,
// when this checkout has it beside it (../shared/tools/trace-check); empty when it has none.
// The checker's findings otherwise, "" when it found nothing wrong.
inline std::optional<std::string> TraceProblems(const std::filesystem::path& trace) {
    auto tool =
        std::filesystem::path(WHIRLWOOD_SOURCE_DIR).parent_path() / "shared" / "tools" / "trace-check";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(tool, ec)) return std::nullopt;
    auto out = trace.parent_path() / (trace.filename().string() + ".check.txt");
    std::string cmd = "cd " + std::string(WHIRLWOOD_SOURCE_DIR) + " && " + tool.string() + " " +
                      trace.string() + " >" + out.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::string said = ReadFile(out);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
    return said.empty() ? std::string("trace-check failed") : said;
}

}  // namespace game_process
