#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Rasterised pictures kept on disk between runs, so that a start does not rasterise the same
// SVG at the same size again. A raster is keyed by the SVG file's content (its bytes' hash) and
// the pixel size: an edited picture or a new window size is simply another raster.
//
// A file is trusted only when it is whole: its header names the same picture and size, its
// length is exactly what that size needs and the pixels' checksum matches. Anything else (a
// short file, a flipped byte, another picture under the name) reads as missing, and the caller
// rasterises and writes it anew. A write is written whole (WholeFile), so a reader never meets
// half a file. Failing to write is no error: the picture is only rasterised again next time.
class RasterFileCache {
public:
    // The folder is created when the first raster is written.
    explicit RasterFileCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static uint64_t HashOf(std::string_view bytes);

    // A raster as it came out: the rasteriser may keep the picture's own shape inside the size
    // asked for, so its size is its own.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows from the top, width * height * 4 bytes
    };

    // The raster made for the picture at the size asked for; nothing when it is not there whole.
    std::optional<Pixels> Read(uint64_t contentHash, int width, int height) const;
    // False when it cannot be written, or a size or the pixels' length is wrong.
    bool Write(uint64_t contentHash, int width, int height, const Pixels& raster) const;

    std::filesystem::path FileFor(uint64_t contentHash, int width, int height) const;
    const std::filesystem::path& Folder() const { return folder_; }

    // Lets the oldest rasters go while the folder holds more than `bytes`: sizes a window was
    // once resized to, pictures since edited.
    void Prune(uint64_t bytes) const;

    // The largest side a raster may have here; larger ones are not kept.
    static constexpr int kLargestSide = 16384;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
