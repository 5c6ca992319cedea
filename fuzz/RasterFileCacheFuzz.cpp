// Feeds arbitrary bytes to the raster cache as the file of a raster, and reads it back. What it
// takes must be a raster the renderer can upload (sides in bounds, exactly four bytes a pixel)
// and must be the file it would write itself for those pixels, byte for byte: anything else (a
// short file, a flipped byte, a wrong checksum) reads as missing.
//
// The picture and size asked for are taken from the bytes' own header, where the file keeps
// them, so that a mutated file is read as the raster it claims to be rather than refused at once
// for its name. A mutated file almost never keeps its checksum, so the bytes are also made the
// pixels of a raster written here, whose file, with one byte changed where the bytes say, must
// then read as missing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "render/RasterFileCache.h"

namespace {

using engine::RasterFileCache;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "raster cache: %s\n", what.c_str());
    std::abort();
}

uint64_t Get(std::string_view in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes && at + static_cast<size_t>(i) < in.size(); ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of this process's own, made once: the fuzzer runs one input at a time in it. In memory
// where the machine has a memory file system: every write is flushed, which on a disk would hold
// the fuzzer to a few hundred inputs a second.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "whirlwood-raster-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("no temporary folder");
        return std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(Folder(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The asked size, kept small: the reader refuses a file of the wrong length before reading
    // its pixels, so a large claim costs nothing, but the fuzzer's own time is better spent here.
    const int width = static_cast<int>(Get(bytes, 12, 4) % 65);
    const int height = static_cast<int>(Get(bytes, 16, 4) % 65);
    const uint64_t hash = Get(bytes, 20, 8);
    const auto layout = static_cast<uint32_t>(Get(bytes, 36, 4));

    const RasterFileCache cache(Folder() / "rasters");
    const std::filesystem::path file = cache.FileFor(hash, width, height);
    std::error_code ignored;
    std::filesystem::remove_all(cache.Folder(), ignored);
    std::filesystem::create_directories(cache.Folder());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const auto raster = cache.Read(hash, width, height, layout);
    if (raster) {
        if (raster->width <= 0 || raster->height <= 0 || raster->width > RasterFileCache::kLargestSide ||
            raster->height > RasterFileCache::kLargestSide) {
            Broken("a raster of " + std::to_string(raster->width) + " x " + std::to_string(raster->height));
        }
        if (raster->layout != layout) Broken("a raster in another layout");
        if (raster->bytes.size() !=
            static_cast<size_t>(raster->width) * static_cast<size_t>(raster->height) * 4)
            Broken("pixels of the wrong length");
        std::filesystem::remove(file, ignored);
        if (!cache.Write(hash, width, height, *raster)) Broken("a raster it read cannot be written");
        if (Slurp(file) != bytes) Broken("the raster read is not the file it writes for it");
        const auto again = cache.Read(hash, width, height, layout);
        if (!again || !(again->bytes == raster->bytes) || again->opaque != raster->opaque)
            Broken("its own file reads back other pixels");
    }

    // The bytes as pixels: a raster of 1 to 16 a side, its pixels the bytes over and over.
    if (size >= 4) {
        RasterFileCache::Pixels pixels;
        pixels.width = 1 + data[0] % 16;
        pixels.height = 1 + data[1] % 16;
        pixels.layout = layout;
        pixels.opaque = (data[2] & 1) != 0;
        pixels.bytes =
            engine::PixelBytes(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4);
        for (size_t i = 0; i < pixels.bytes.size(); ++i) pixels.bytes.data()[i] = data[2 + i % (size - 2)];
        const int asked = 16;
        const uint64_t picture = RasterFileCache::HashOf(bytes);
        if (!cache.Write(picture, asked, asked, pixels)) Broken("a raster in bounds cannot be written");
        const auto read = cache.Read(picture, asked, asked, layout);
        if (!read || read->width != pixels.width || read->height != pixels.height ||
            !(read->bytes == pixels.bytes) || read->opaque != pixels.opaque)
            Broken("a raster written reads back otherwise");
        const std::filesystem::path written = cache.FileFor(picture, asked, asked);
        std::string spoilt = Slurp(written);
        const size_t at = static_cast<size_t>(Get(bytes, 0, 4)) % spoilt.size();
        spoilt[at] = static_cast<char>(spoilt[at] ^ (data[size - 1] | 1));
        std::ofstream(written, std::ios::binary | std::ios::trunc)
            .write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
        if (cache.Read(picture, asked, asked, layout))
            Broken("a file with byte " + std::to_string(at) + " changed is read");
    }
    std::filesystem::remove_all(cache.Folder(), ignored);
    return 0;
}
