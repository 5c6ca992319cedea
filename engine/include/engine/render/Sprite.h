#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// A picture to draw: the name of an SVG in the art folder ("knife" is <art folder>/knife.svg)
// and the size it covers in world units. Only a name and a size, so copying one is cheap; the
// renderer rasterises it at whatever pixel size it is drawn at. An empty sprite draws nothing.
// The name is interned once, when the sprite is made: the renderer keys its rasters by the id.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    Sprite() = default;
    Sprite(std::string name, Vector2 size) : name_(std::move(name)), id_(Intern(name_)), size_(size) {}
    // Sized from the SVG's own width and height, `pixelsPerUnit` of its pixels to one world
    // unit. A file that cannot be read, or has no size, makes a 1x1 sprite: it still draws (as
    // the renderer's placeholder), so the mistake shows.
    static Sprite FromSvg(std::string name, float pixelsPerUnit = kDefaultPixelsPerUnit);

    bool Empty() const { return name_.empty(); }
    const std::string& Name() const { return name_; }
    // The same for every sprite of this name in the process; 0 for the empty one.
    uint32_t Id() const { return id_; }
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    std::filesystem::path Path() const { return PathOf(name_); }

    // Where pictures are looked up; "assets/art" under the working folder until the app says.
    static void SetArtFolder(std::filesystem::path folder);
    static const std::filesystem::path& ArtFolder();
    static std::filesystem::path PathOf(const std::string& name);
    // The name behind an id; empty for an id never given out.
    static const std::string& NameOf(uint32_t id);

    bool operator==(const Sprite&) const = default;

private:
    static uint32_t Intern(const std::string& name);

    std::string name_;
    uint32_t id_ = 0;
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
