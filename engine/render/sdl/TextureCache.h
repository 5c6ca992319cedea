#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawItem.h"

#include "render/RasterFileCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The rasters of one SDL_Renderer, in its own pixel format: a picture (SVG) per pixel size it
// is drawn at, so it stays crisp on any screen; an image once; a line of text per font size.
// Looking one up allocates nothing.
//
// A raster not used for a while is let go, but only when the renderer has checked that no
// drawable of the loaded scenes or the templates still needs it (Touch), so that a screen's
// textures survive while it is hidden; what goes is what nothing draws any more, such as the
// sizes a scale animation left behind.
//
// A picture that is missing or cannot be rasterised is said once on stderr; Get then returns
// null and the caller draws Placeholder() instead.
class TextureCache {
public:
    // Rasters not used in this many drawn frames are let go, unless still needed.
    static constexpr uint64_t kKeepFrames = 180;
    // The raster folder is pruned, oldest first, to this many bytes when it is set.
    static constexpr uint64_t kRasterFolderBytes = 64ull << 20;

    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every alpha 255: may be written without blending
    };

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The raster an item draws (none for a rectangle), made if it is not there yet.
    const Raster* Get(const DrawItem& item);
    // Rasterises the pictures among `items` that are not there yet, several at once (the
    // process's job pool's workers beside the calling thread), for the Get calls that follow to
    // take; the same pixels, and the same count of rasterisations, as Get alone would make. A
    // scene that comes up with a dozen new pictures then waits for the largest of them, not for
    // all in turn. Texts, images and what cannot be rasterised are left to Get.
    void Prepare(std::span<const DrawItem> items);
    // Lets go of what Prepare made and no Get took.
    void DropPrepared();
    // Counts the item's raster, if there is one, as used now; never makes one.
    void Touch(const DrawItem& item);
    // The rasters of `items` (those there now and those made later) are kept, used or not, until
    // the next Hold for the same `owner` names others in their place, or the cache is cleared:
    // a scene the game returns to (the shop, between visits) finds the rasters it left.
    void Hold(const std::string& owner, std::span<const DrawItem> items);
    // A magenta texel, stretched over where a missing picture would be.
    SDL_Texture* Placeholder();

    // One drawn frame has passed.
    void EndFrame() { ++frame_; }
    // Some raster is due to go unless it is still needed.
    bool HasStale() const;
    void EvictStale();
    // Pictures are rasterised once per content and size across runs: kept in `folder` and read
    // back from there (see RasterFileCache). None by default: tests and headless runs never
    // write one.
    // Between `root` and `folder`, no folder may be a link (see RasterFileCache): false, with the
    // reason, when one is, and no raster folder is kept.
    bool SetRasterFolder(const std::filesystem::path& folder, const std::filesystem::path& root,
                         std::string& reason);
    // Pictures read back from the raster folder instead of rasterised, so far.
    uint64_t RasterFileReads() const { return rasterFileReads_; }
    // Writes the pictures rasterised since the last call into the raster folder, on the job pool.
    // The renderer calls it once a frame is shown, so that the writes, which cost about as much
    // as a fifth of the rasterising, are not part of the frame that needed the pictures; what is
    // still unwritten when the cache goes (or is cleared) is written then, before it returns.
    void WriteRasterised();

    // Lets every raster go; with a new renderer, the textures are made for that one from then on.
    void Clear();
    void Reset(SDL_Renderer* renderer);

    size_t Count() const { return textures_.size(); }
    // Rasterisations done so far; a steady scene stops adding to it.
    uint64_t Rasterisations() const { return rasterisations_; }

private:
    struct Key {
        uint64_t id = 0;
        int32_t width = 0;
        int32_t height = 0;
        DrawItem::Kind kind = DrawItem::Kind::Picture;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Raster raster;
        uint64_t lastUsed = 0;
        std::string text;   // a text raster's own text: the key holds only its hash
        bool held = false;  // by some owner of Hold: not let go, however long unused
    };

    static std::optional<Key> KeyOf(const DrawItem& item);
    Entry* Find(const Key& key, const DrawItem& item);
    std::optional<Raster> Make(const DrawItem& item);
    // `opaque`: whether every alpha is 255, when the caller knows; else it is looked at.
    std::optional<Raster> Upload(SDL_Surface* surface, std::optional<bool> opaque = std::nullopt);
    // Converted into a streaming texture's own pixels, with no buffer between.
    std::optional<Raster> UploadConverted(SDL_Surface* surface, std::optional<bool> opaque);
    // Rows of `pitch` bytes already in the renderer's format, made a texture as they are.
    std::optional<Raster> UploadPixels(const void* pixels, int width, int height, int pitch, bool opaque);
    // A picture's pixels at its raster size, in the renderer's format: read back from the raster
    // folder when they are there whole (`kept`), else rasterised (`surface`, and then kept there).
    // A rasterised picture's pixels still to be written into the raster folder.
    struct Unwritten {
        uint64_t hash = 0;
        int width = 0;  // the size asked for
        int height = 0;
        RasterFileCache::Shape shape;
        SDL_Surface* surface = nullptr;  // owned; in the renderer's format
    };
    struct Prepared {
        RasterFileCache::Pixels kept;
        SDL_Surface* surface = nullptr;  // none when read back, or when it could not be had
        bool opaque = false;
        std::string error;                   // SDL's reason, when there are no pixels
        std::optional<Unwritten> unwritten;  // rasterised for a raster folder: what to write
        bool Made() const { return surface || kept.bytes.size() > 0; }
    };
    static void Write(const RasterFileCache& files, Unwritten& raster);
    Prepared PicturePixels(const DrawItem& item, const std::string& source);
    // The picture at its raster size in `format`: from the raster folder when it is there whole,
    // else rasterised (and then kept there). Touches nothing but the folder, so that several can
    // run at once.
    static Prepared RasterisePicture(const DrawItem& item, const std::string& source,
                                     const RasterFileCache* files, uint32_t format);
    const std::optional<std::string>& Source(uint32_t picture);
    void ReportOnce(const std::string& what, const std::string& why);

    SDL_Renderer* renderer_;
    uint32_t format_ = 0;  // the renderer's first texture format
    std::unordered_map<Key, Entry, KeyHash> textures_;
    std::unordered_set<Key, KeyHash> failed_;  // not tried again
    std::unordered_map<uint32_t, std::optional<std::string>> sources_;
    std::unordered_map<uint32_t, std::string> unreadable_;  // why a picture that is there was not read
    std::unordered_set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    uint64_t frame_ = 0;
    uint64_t rasterisations_ = 0;
    std::optional<RasterFileCache> files_;
    uint64_t rasterFileReads_ = 0;
    std::unordered_map<Key, Prepared, KeyHash> prepared_;
    std::vector<Unwritten> unwritten_;
    std::unordered_map<std::string, std::vector<Key>> holds_;  // by owner
    std::unordered_set<Key, KeyHash> held_;                    // every owner's, together
};

}  // namespace engine
