#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/PixelBytes.h"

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
    // The folder is created when the first raster is written, with the folders between `root`
    // and it (see OwnFolder): when it or one of them is a link, nothing is written there and
    // nothing pruned. With no root, the folder alone is checked.
    explicit RasterFileCache(std::filesystem::path folder, std::filesystem::path root = {})
        : folder_(std::move(folder)), root_(root.empty() ? folder_.parent_path() : std::move(root)) {}

    static uint64_t HashOf(std::string_view bytes);

    // A raster as it came out: the rasteriser may keep the picture's own shape inside the size
    // asked for, so its size is its own. Its pixels are four bytes each, in the layout the caller
    // names by `layout` (for the renderer, its texture format), kept as they are so that a start
    // reads them straight into what it uploads; `opaque` is the caller's note that every pixel's
    // alpha is full. Both are kept with the pixels and covered by their checksum.
    struct Shape {
        int width = 0;
        int height = 0;
        uint32_t layout = 0;
        bool opaque = false;
    };
    struct Pixels : Shape {
        PixelBytes bytes;  // rows from the top, width * height * 4 bytes
    };

    // The raster made for the picture at the size asked for, in `layout`; nothing when it is not
    // there whole, or is kept in another layout (the caller then makes it, and writes it anew).
    std::optional<Pixels> Read(uint64_t contentHash, int width, int height, uint32_t layout) const;
    // False when it cannot be written, or a size or the pixels' length is wrong.
    bool Write(uint64_t contentHash, int width, int height, const Shape& raster,
               std::span<const uint8_t> bytes) const;
    bool Write(uint64_t contentHash, int width, int height, const Pixels& raster) const {
        return Write(contentHash, width, height, raster, raster.bytes.Span());
    }

    std::filesystem::path FileFor(uint64_t contentHash, int width, int height) const;
    const std::filesystem::path& Folder() const { return folder_; }

    // Lets the oldest rasters go while the folder holds more than `bytes`: sizes a window was
    // once resized to, pictures since edited. Only regular files named as FileFor names them are
    // counted or removed, and the temporaries of their writes that killed processes left
    // (WholeFile::RemoveDeadLeftovers); anything else in the folder is not the cache's and stays.
    void Prune(uint64_t bytes) const;

    // False, with the reason, when the folder or one between the root and it is a link or not a
    // folder; a folder still to be made is usable.
    bool Usable(std::string& reason) const;

    // True for a name of FileFor's form: `<16 hex digits>-<width>x<height>.raster`.
    static bool IsRasterName(std::string_view name);

    // The largest side a raster may have here; larger ones are not kept.
    static constexpr int kLargestSide = 16384;

private:
    std::filesystem::path folder_;
    std::filesystem::path root_;
};

}  // namespace engine
