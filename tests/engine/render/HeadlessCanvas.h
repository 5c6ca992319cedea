#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Engine;
}

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);
// Within `tolerance` on every channel: blending rounds differently from one SDL build to another.
bool Near(const Rgba& a, const Rgba& b, int tolerance = 3);

// The real engine with the software back end: a temporary art folder, a main camera at the
// origin, a Renderer2D on a surface in memory, and the last frame's pixels to look at.
class HeadlessCanvas {
public:
    static constexpr Rgba kBackground{20, 40, 60, 255};

    explicit HeadlessCanvas(int width = 720, int height = 1280);
    ~HeadlessCanvas();

    // A square picture of one colour, and an empty one with nothing drawn.
    void WriteSquare(const std::string& name, const std::string& fill);
    void WriteSvg(const std::string& name, const std::string& text);

    engine::SpriteRenderer& AddSprite(const std::string& object, const std::string& picture,
                                      engine::Vector2 position, engine::Vector2 size, int order = 0);
    // Runs a frame and reads its pixels.
    void Draw();
    Rgba At(int x, int y) const;
    Rgba AtWorld(engine::Vector2 world) const;
    // Pixels of the last frame that are not the background.
    int CountNotBackground() const;

    PlatformTestFolder folder;
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    engine::Renderer2D* renderer = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

private:
    std::filesystem::path previousArtFolder_;
};
