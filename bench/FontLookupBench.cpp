#include "engine/render/FontLookup.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;

// The start of a run from its build folder: nothing installed beside it, so fontconfig's
// configuration and caches are read and DejaVu Sans is asked for.
void BM_FontLookupThroughFontconfig(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto found = engine::FontLookup::Find({}, error);
        if (!found) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FontLookupThroughFontconfig)->Unit(benchmark::kMillisecond);

// The start of an installed game: its own fonts beside it are opened, fontconfig is not.
void BM_FontLookupInstalled(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("whirlwood-bench-fonts-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "fonts");
    std::string error;
    const auto system = engine::FontLookup::Find({}, error);
    if (!system) {
        state.SkipWithError(error.c_str());
        return;
    }
    fs::copy_file(system->regular.file, root / "fonts" / engine::FontLookup::kRegularFile);
    fs::copy_file(system->bold.file, root / "fonts" / engine::FontLookup::kBoldFile);
    for (auto _ : state) {
        auto found =
            engine::FontLookup::Find({.programFolder = root / "bin", .installed = "../fonts"}, error);
        if (!found || found->regular.file.parent_path() != root / "fonts")
            state.SkipWithError("not the installed fonts");
        benchmark::DoNotOptimize(found);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FontLookupInstalled)->Unit(benchmark::kMillisecond);

}  // namespace
