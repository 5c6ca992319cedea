#include "render/RasterFileCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/FileReader.h"

#include "platform/OwnFolder.h"
#include "platform/WholeFile.h"

namespace engine {

namespace {

constexpr std::array<char, 8> kMagic{'W', 'W', 'R', 'A', 'S', 'T', 'E', 'R'};
// 2: the pixels' checksum taken eight bytes a step; 3: the pixels in the caller's layout, with it
// and the opaque note in the header, and the checksum over the header too; 4: the checksum taken
// in four lanes. A file of an earlier version reads as missing, and the picture's next write,
// under the same name, replaces it.
constexpr uint32_t kVersion = 4;
// magic, version, width and height asked for, content hash, the raster's own width and height,
// its layout, its notes; then the pixels; then the checksum of all that.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 8 + 4 + 4 + 4 + 4;
constexpr size_t kTrailerBytes = 8;
constexpr uint32_t kOpaqueNote = 1;
// The largest file a raster of the largest size makes.
constexpr uint64_t kLargestFileBytes =
    kHeaderBytes + uint64_t{RasterFileCache::kLargestSide} * RasterFileCache::kLargestSide * 4 +
    kTrailerBytes;

uint64_t Fnv(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// FNV-1a's step over a 64-bit word, the word mixed first so that a change in any of its bits
// reaches the high ones.
uint64_t Step(uint64_t h, const uint8_t* data) {
    uint64_t w;
    std::memcpy(&w, data, 8);
    w ^= w >> 29;
    w *= 0xbf58476d1ce4e5b9ull;
    return (h ^ w) * 1099511628211ull;
}

// The checksum's step over `size` bytes: four lanes of words, 32 bytes a step, so that the four
// multiplies run side by side instead of each waiting for the one before (one chain of them was
// 3 ms of a warm start's 34 rasters); the lanes folded into one, then the last words and bytes.
uint64_t Mix(uint64_t h, const uint8_t* data, size_t size) {
    uint64_t lanes[4] = {h, h ^ 0x9e3779b97f4a7c15ull, h ^ 0xc2b2ae3d27d4eb4full, h ^ 0x165667b19e3779f9ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (size_t k = 0; k < 4; ++k) lanes[k] = Step(lanes[k], data + i + 8 * k);
    }
    h = lanes[0];
    for (size_t k = 1; k < 4; ++k) h = (h ^ lanes[k] ^ (lanes[k] >> 31)) * 1099511628211ull;
    for (; i + 8 <= size; i += 8) h = Step(h, data + i);
    for (; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The header's and the pixels' checksum, their lengths folded in.
uint64_t Checksum(const uint8_t* header, const uint8_t* pixels, size_t size) {
    const uint64_t h = Mix(Mix(1469598103934665603ull ^ size, header, kHeaderBytes), pixels, size);
    return h ^ (h >> 32);
}

// Lowest byte first, whatever the machine's own order: 0x0102 in 4 bytes becomes 02 01 00 00. Get
// is its inverse.
void Put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t Get(const uint8_t* in, int bytes) {
    uint64_t v = 0;
    // Widened before the shift: a byte would be promoted to int, too narrow for shifts up to 56.
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[i]) << (8 * i);
    return v;
}

// The upper bound also keeps width * height * 4 at 2^30 or less, so the byte counts built from
// accepted sizes cannot overflow.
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
    // The hash is padded to 16 digits: hash 0x2a at 640x360 gives 000000000000002a-640x360.raster.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(contentHash),
                  width, height);
    return folder_ / name;
}

std::optional<RasterFileCache::Pixels> RasterFileCache::Read(uint64_t contentHash, int width, int height,
                                                             uint32_t layout) const {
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
        Get(h + 16, 4) != static_cast<uint32_t>(height) || Get(h + 20, 8) != contentHash ||
        Get(h + 36, 4) != layout || (Get(h + 40, 4) & ~uint64_t{kOpaqueNote}) != 0) {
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
    Pixels out;
    out.width = static_cast<int>(ownWidth);
    out.height = static_cast<int>(ownHeight);
    out.layout = layout;
    out.opaque = (Get(h + 40, 4) & kOpaqueNote) != 0;
    out.bytes = PixelBytes(pixels);
    uint8_t trailer[kTrailerBytes];
    if (!in.ReadExactly(out.bytes.data(), pixels, reason) ||
        !in.ReadExactly(trailer, kTrailerBytes, reason)) {
        return std::nullopt;
    }
    if (Get(trailer, 8) != Checksum(h, out.bytes.data(), pixels)) return std::nullopt;
    return out;
}

bool RasterFileCache::Write(uint64_t contentHash, int width, int height, const Shape& raster,
                            std::span<const uint8_t> bytes) const {
    if (!SizeFits(width, height) || !SizeFits(raster.width, raster.height)) return false;
    const size_t pixels = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) * 4;
    if (bytes.size() != pixels) return false;
    std::vector<uint8_t> header(kMagic.begin(), kMagic.end());
    Put(header, kVersion, 4);
    Put(header, static_cast<uint32_t>(width), 4);
    Put(header, static_cast<uint32_t>(height), 4);
    Put(header, contentHash, 8);
    Put(header, static_cast<uint32_t>(raster.width), 4);
    Put(header, static_cast<uint32_t>(raster.height), 4);
    Put(header, raster.layout, 4);
    Put(header, raster.opaque ? kOpaqueNote : 0, 4);
    std::vector<uint8_t> trailer;
    Put(trailer, Checksum(header.data(), bytes.data(), pixels), 8);

    std::string reason;
    if (OwnFolder::Reach(root_, folder_, true, reason) != OwnFolder::State::Ready) return false;
    const auto text = [](std::span<const uint8_t> v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    const std::string_view pieces[] = {text(header), text(bytes), text(trailer)};
    return WholeFile::Write(FileFor(contentHash, width, height), pieces, reason);
}

bool RasterFileCache::Usable(std::string& reason) const {
    const OwnFolder::State state = OwnFolder::Reach(root_, folder_, false, reason);
    return state == OwnFolder::State::Ready || state == OwnFolder::State::Missing;
}

bool RasterFileCache::IsRasterName(std::string_view name) {
    constexpr std::string_view kEnd = ".raster";
    // The widest name FileFor makes: 16 digits, two sides of at most five, the marks.
    if (name.size() < 16 + 1 + 3 + kEnd.size() || name.size() > 16 + 1 + 11 + kEnd.size()) return false;
    if (name.substr(name.size() - kEnd.size()) != kEnd) return false;
    for (size_t i = 0; i < 16; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    if (name[16] != '-') return false;
    const std::string_view sides = name.substr(17, name.size() - 17 - kEnd.size());
    const size_t x = sides.find('x');
    if (x == std::string_view::npos) return false;
    const auto side = [](std::string_view digits) {
        if (digits.empty() || digits.size() > 5 || digits[0] == '0') return false;
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return value <= kLargestSide;
    };
    return side(sides.substr(0, x)) && side(sides.substr(x + 1));
}

void RasterFileCache::Prune(uint64_t bytes) const {
    std::string reason;
    if (OwnFolder::Reach(root_, folder_, false, reason) != OwnFolder::State::Ready) return;
    // Everything below goes through the folder opened once, never through its name again: a link
    // swapped in for it meanwhile is not followed (O_NOFOLLOW), and each file is looked at and
    // removed where it lies in that very folder.
    // The temporaries of writes a kill cut short go first: they are rasters' too, and no one
    // else would ever remove them.
    WholeFile::RemoveDeadLeftovers(folder_, IsRasterName);
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    const int listed = ::dup(dir);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0) ::close(listed);
        ::close(dir);
        return;
    }
    struct Kept {
        std::string name;
        timespec time;
        uint64_t size;
    };
    std::vector<Kept> kept;
    uint64_t total = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!IsRasterName(name)) continue;
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        kept.push_back({std::string(name), info.st_mtim, static_cast<uint64_t>(info.st_size)});
        total += static_cast<uint64_t>(info.st_size);
    }
    ::closedir(listing);
    if (total > bytes) {
        std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
            return a.time.tv_sec != b.time.tv_sec ? a.time.tv_sec < b.time.tv_sec
                                                  : a.time.tv_nsec < b.time.tv_nsec;
        });
        for (const Kept& k : kept) {
            if (total <= bytes) break;
            if (::unlinkat(dir, k.name.c_str(), 0) == 0) total -= k.size;
        }
    }
    ::close(dir);
}

}  // namespace engine
