// What reading a raster back from the cache costs, its checks and checksum included, beside its
// floor: the same file's bytes read whole into memory that is not zeroed first, as the warm
// start's floor reads them, without looking at them. From the page cache, as a warm start finds
// its rasters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "render/RasterFileCache.h"

namespace {

namespace fs = std::filesystem;

struct Kept {
    fs::path folder;
    engine::RasterFileCache::Pixels raster;
};

Kept Written(int side) {
    Kept k;
    k.folder = fs::temp_directory_path() / ("whirlwood-bench-read-" + std::to_string(::getpid()));
    fs::remove_all(k.folder);
    fs::create_directories(k.folder);
    k.raster.width = side;
    k.raster.height = side;
    k.raster.bytes = engine::PixelBytes(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < k.raster.bytes.size(); ++i)
        k.raster.bytes.data()[i] = static_cast<uint8_t>(i * 7 + 3);
    engine::RasterFileCache(k.folder).Write(1, side, side, k.raster);
    return k;
}

void BM_RasterRead(benchmark::State& state) {
    const Kept k = Written(static_cast<int>(state.range(0)));
    const engine::RasterFileCache cache(k.folder);
    for (auto _ : state) {
        auto read = cache.Read(1, k.raster.width, k.raster.height, 0);
        if (!read) state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * k.raster.bytes.size()));
    fs::remove_all(k.folder);
}
BENCHMARK(BM_RasterRead)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

// The floor: the file read whole, nothing checked.
void BM_RasterReadBare(benchmark::State& state) {
    const Kept k = Written(static_cast<int>(state.range(0)));
    const fs::path file = engine::RasterFileCache(k.folder).FileFor(1, k.raster.width, k.raster.height);
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        ::fstat(fd, &info);
        const auto size = static_cast<size_t>(info.st_size);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, bytes.get() + got, size - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        if (got != size) state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * k.raster.bytes.size()));
    fs::remove_all(k.folder);
}
BENCHMARK(BM_RasterReadBare)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
