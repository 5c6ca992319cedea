#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The rasterised pictures of one SDL_Renderer, one texture per (SVG file, pixel width, pixel
// height): every picture is rasterised at the size it is drawn at, so it stays crisp on any
// screen. A size not drawn for a while (a scale animation leaves many behind) is let go.
//
// A picture that is missing or cannot be rasterised is said once on stderr; Get then returns
// null and the caller draws Placeholder() instead.
class TextureCache {
public:
    // Textures not used in this many drawn frames are freed.
    static constexpr uint64_t kKeepFrames = 180;

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* Get(const std::filesystem::path& svg, int pixelWidth, int pixelHeight);
    // A magenta texel, stretched over where a missing picture would be.
    SDL_Texture* Placeholder();

    // Ages the textures by one drawn frame and frees those left unused.
    void EndFrame();
    void Clear();
    size_t Count() const { return textures_.size(); }
    // Rasterisations done so far; a steady scene stops adding to it.
    uint64_t Rasterisations() const { return rasterisations_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    const std::optional<std::string>& Source(const std::string& path);
    SDL_Texture* Rasterise(const std::string& path, const std::string& svg, int pixelWidth, int pixelHeight);
    void ReportOnce(const std::string& path, const std::string& why);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> textures_;  // by "path|width|height"
    std::unordered_map<std::string, std::optional<std::string>> sources_;
    std::unordered_set<std::string> reported_;
    SDL_Texture* placeholder_ = nullptr;
    uint64_t frame_ = 0;
    uint64_t rasterisations_ = 0;
};

}  // namespace engine
