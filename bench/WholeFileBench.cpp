// What writing a file whole costs: a raster of the cache written through the one writer (flushed,
// renamed, the folder flushed) beside its floor, the same bytes written and renamed into place
// without a flush, as the raster cache and the pictures were written before.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/RasterFileCache.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder(const char* name) {
    const fs::path folder = fs::temp_directory_path() /
                            (std::string("whirlwood-bench-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

engine::RasterFileCache::Pixels Raster(int side) {
    engine::RasterFileCache::Pixels p;
    p.width = side;
    p.height = side;
    p.bytes = engine::PixelBytes(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < p.bytes.size(); ++i) p.bytes.data()[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

void BM_RasterWrittenWhole(benchmark::State& state) {
    const fs::path folder = Folder("whole");
    const engine::RasterFileCache cache(folder);
    const auto raster = Raster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!cache.Write(1, raster.width, raster.height, raster)) state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raster.bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_RasterWrittenWhole)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same bytes to a part file, renamed into place, nothing flushed.
void BM_RasterWrittenUnflushed(benchmark::State& state) {
    const fs::path folder = Folder("unflushed");
    const auto raster = Raster(static_cast<int>(state.range(0)));
    const fs::path file = folder / "raster";
    const fs::path part = folder / "raster.part";
    for (auto _ : state) {
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(raster.bytes.data()),
                      static_cast<std::streamsize>(raster.bytes.size()));
        }
        fs::rename(part, file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raster.bytes.size()));
    fs::remove_all(folder);
}
BENCHMARK(BM_RasterWrittenUnflushed)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
