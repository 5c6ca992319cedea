#include "render/RasterFileCache.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/platform/FileReader.h"

#include "platform/WholeFile.h"

namespace engine {

namespace {

constexpr std::array<char, 8> kMagic{'W', 'W', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t kVersion = 2;  // 2: the pixels' checksum taken eight bytes a step
// magic, version, width and height asked for, content hash, the raster's own width and height;
// then the pixels; then their checksum.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8 + 4 + 4;
constexpr size_t kTrailerBytes = 8;
// The largest file a raster of the largest size makes.
constexpr uint64_t kLargestFileBytes =
    kHeaderBytes + uint64_t{RasterFileCache::kLargestSide} * RasterFileCache::kLargestSide * 4 +
    kTrailerBytes;

uint64_t Fnv(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The pixels' checksum, eight bytes a step (a byte at a time was a tenth of the start): FNV-1a's
// step over 64-bit words, each word mixed first so that a change in any of its bits reaches the
// high ones, and the length and any last bytes folded in.
uint64_t PixelChecksum(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        w ^= w >> 29;
        w *= 0xbf58476d1ce4e5b9ull;
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h ^ (h >> 32);
}

void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t Get(const uint8_t* in, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[i]) << (8 * i);
    return v;
}

bool SizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= RasterFileCache::kLargestSide &&
           height <= RasterFileCache::kLargestSide;
}

}  // namespace

uint64_t RasterFileCache::HashOf(std::string_view bytes) {
    return Fnv(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::filesystem::path RasterFileCache::FileFor(uint64_t contentHash, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(contentHash),
                  width, height);
    return folder_ / name;
}

std::optional<RasterFileCache::Pixels> RasterFileCache::Read(uint64_t contentHash, int width,
                                                             int height) const {
    if (!SizeFits(width, height)) return std::nullopt;
    const std::filesystem::path file = FileFor(contentHash, width, height);
    // The cache's own files only: never a link out of it, and nothing larger than the largest
    // raster. A file that is not there is the ordinary case; anything else in its place says so.
    FileReader in;
    std::string reason;
    switch (in.Open(file, kLargestFileBytes, reason, FileReader::Links::Refuse)) {
        case FileReader::Status::Read:
            break;
        case FileReader::Status::Missing:
            return std::nullopt;
        case FileReader::Status::Unreadable:
        case FileReader::Status::TooLarge:
            std::fprintf(stderr, "raster cache: not reading %s: %s\n", file.c_str(), reason.c_str());
            return std::nullopt;
    }
    uint8_t h[kHeaderBytes];
    if (in.Size() < kHeaderBytes || !in.ReadExactly(h, kHeaderBytes, reason)) return std::nullopt;
    if (std::memcmp(h, kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    if (Get(h + 8, 4) != kVersion || Get(h + 12, 4) != static_cast<uint32_t>(width) ||
        Get(h + 16, 4) != static_cast<uint32_t>(height) || Get(h + 20, 8) != contentHash) {
        return std::nullopt;
    }
    const uint64_t ownWidth = Get(h + 28, 4);
    const uint64_t ownHeight = Get(h + 32, 4);
    if (!SizeFits(static_cast<int>(std::min<uint64_t>(ownWidth, kLargestSide + 1)),
                  static_cast<int>(std::min<uint64_t>(ownHeight, kLargestSide + 1)))) {
        return std::nullopt;
    }
    const size_t pixels = static_cast<size_t>(ownWidth) * static_cast<size_t>(ownHeight) * 4;
    // The length before the pixels: a file of any other length is read no further.
    if (in.Size() != kHeaderBytes + pixels + kTrailerBytes) return std::nullopt;
    Pixels out{static_cast<int>(ownWidth), static_cast<int>(ownHeight), std::vector<uint8_t>(pixels)};
    uint8_t trailer[kTrailerBytes];
    if (!in.ReadExactly(out.rgba.data(), pixels, reason) || !in.ReadExactly(trailer, kTrailerBytes, reason)) {
        return std::nullopt;
    }
    if (Get(trailer, 8) != PixelChecksum(out.rgba.data(), pixels)) return std::nullopt;
    return out;
}

bool RasterFileCache::Write(uint64_t contentHash, int width, int height, const Pixels& raster) const {
    if (!SizeFits(width, height) || !SizeFits(raster.width, raster.height)) return false;
    const size_t pixels = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4;
    if (raster.rgba.size() != pixels) return false;
    const std::vector<uint8_t>& rgba = raster.rgba;
    std::vector<uint8_t> header(kMagic.begin(), kMagic.end());
    Put(header, kVersion, 4);
    Put(header, static_cast<uint32_t>(width), 4);
    Put(header, static_cast<uint32_t>(height), 4);
    Put(header, contentHash, 8);
    Put(header, static_cast<uint32_t>(raster.width), 4);
    Put(header, static_cast<uint32_t>(raster.height), 4);
    std::vector<uint8_t> trailer;
    Put(trailer, PixelChecksum(rgba.data(), rgba.size()), 8);

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto bytes = [](const std::vector<uint8_t>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    const std::string_view pieces[] = {bytes(header), bytes(rgba), bytes(trailer)};
    std::string reason;
    return WholeFile::Write(FileFor(contentHash, width, height), pieces, reason);
}

void RasterFileCache::Prune(uint64_t bytes) const {
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        uint64_t size;
    };
    std::vector<Kept> kept;
    uint64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || e) continue;
        uint64_t size = it->file_size(e);
        if (e) continue;
        auto time = it->last_write_time(e);
        if (e) continue;
        kept.push_back({it->path(), time, size});
        total += size;
    }
    if (total <= bytes) return;
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& k : kept) {
        if (total <= bytes) break;
        std::error_code e;
        if (std::filesystem::remove(k.path, e)) total -= k.size;
    }
}

}  // namespace engine
