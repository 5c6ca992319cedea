/*
 * Sets up an engine that draws into memory and answers questions about the pixels. The constructor
 * points the shared art folder at a temporary one, the write methods put SVG files there, and Draw
 * runs a frame and copies its pixels. The lookups read that copy, so a scene change shows only
 * after the next Draw.
 */
#include "engine/render/HeadlessCanvas.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIEventSystem.h"

using namespace engine;

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

HeadlessCanvas::HeadlessCanvas(int w, int h) : previousArtFolder_(Sprite::ArtFolder()) {
    Sprite::SetArtFolder(folder.Path());
    // Widgets draw here too; their layer goes in first, as in the game.
    UIEventSystem::Install(engine);
    SceneObject& eye = engine.CreateObject("camera");
    camera = &eye.AddComponent<Camera>();
    camera->backgroundColor = {kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f};
    renderer = &Renderer2D::Install(engine, RenderTarget::Headless(w, h));
}

// Puts the shared folder back before the member `folder` is destroyed. Canvases whose lifetimes
// overlap must end in reverse order, or a stale path is restored.
HeadlessCanvas::~HeadlessCanvas() { Sprite::SetArtFolder(previousArtFolder_); }

void HeadlessCanvas::WriteSvg(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // Draw looks for it.
    std::ofstream(folder / (name + ".svg")) << text;
}

void HeadlessCanvas::WriteSquare(const std::string& name, const std::string& fill) {
    WriteSvg(
        name,
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='" +
            fill + "'/></svg>");
}

SpriteRenderer& HeadlessCanvas::AddSprite(const std::string& object, const std::string& picture,
                                          Vector2 position, Vector2 size, int order) {
    SceneObject& o = engine.CreateObject(object);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<SpriteRenderer>(Sprite(picture, size), order);
}

void HeadlessCanvas::Draw() {
    engine.RunFrame(Engine::kFixedDeltaTime);
    pixels = renderer->ReadPixels(width, height);
}

Rgba HeadlessCanvas::At(int x, int y) const {
    // The size is 0 until the first Draw, so earlier lookups end here too. Real channels are 0 to
    // 255, so -1 equals no drawn pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    // Four bytes a pixel, row by row: at width 720, (2, 1) starts at byte (720 + 2) * 4 = 2888.
    return {p[0], p[1], p[2], p[3]};
}

Rgba HeadlessCanvas::AtWorld(Vector2 world) const {
    // ReadPixels starts at the view's corner, not the output's.
    const ViewMapping& m = renderer->LastMapping();
    Vector2 p = m.WorldToPixel(world);
    return At(static_cast<int>(p.x) - m.viewX, static_cast<int>(p.y) - m.viewY);
}

int HeadlessCanvas::CountNotBackground() const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) n += At(x, y) == kBackground ? 0 : 1;
    }
    return n;
}
