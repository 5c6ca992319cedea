#include "render/sdl/GroundCache.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/HeadlessCanvas.h"

using namespace engine;

namespace {

// A backdrop that is not quite opaque (so the background under it shows through, blended, as
// a backdrop a pixel short of the screen is), a picture for the bars, and a square turning over
// them: the frames of a play screen in small.
struct Screen {
    explicit Screen(int width, int height) : canvas(width, height) {
        canvas.WriteSvg("wood",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='90' height='160'>"
                        "<rect width='90' height='160' fill='#a06030' fill-opacity='0.8'/>"
                        "<rect x='10' y='20' width='30' height='90' fill='#203040'/></svg>");
        canvas.WriteSquare("red", "#ff0000");
        canvas.camera->letterboxPicture = Sprite("wood", {9.0f, 16.0f});
        canvas.camera->letterboxTint = {0.5f, 0.5f, 0.5f, 1.0f};
        backdrop = &canvas.AddSprite("backdrop", "wood", {0, 0}, {9.0f, 16.0f}, -100);
        turning = &canvas.AddSprite("turning", "red", {0.5f, 1.0f}, {2.0f, 2.0f}, 0);
    }
    void Frame(int n) {
        turning->GetTransform().SetEulerAngles({0, 0, 7.0f * static_cast<float>(n)});
        canvas.Draw();
    }
    HeadlessCanvas canvas;
    SpriteRenderer* backdrop = nullptr;
    SpriteRenderer* turning = nullptr;
};

}  // namespace

// The ground's pixels put back are the pixels painting gives, frame after frame, and whatever
// the ground is made from changes: the same frames drawn by a screen that had no ground kept
// (a fresh one, drawing that frame first) come out the same to the bit.
TEST(GroundCache, PutsBackWhatPaintingWouldGiveWhateverChanges) {
    struct Change {
        const char* name;
        std::function<void(Screen&)> apply;
    } changes[] = {
        {"nothing", [](Screen&) {}},
        {"the backdrop tinted",
         [](Screen& s) {
             s.backdrop->color = {0.5f, 1.0f, 1.0f, 1.0f};
         }},
        {"the backdrop faded", [](Screen& s) { s.backdrop->color.a = 0.5f; }},
        {"the backdrop moved",
         [](Screen& s) {
             s.backdrop->GetTransform().SetPosition({0.25f, 0, 0});
         }},
        {"the backdrop gone", [](Screen& s) { s.backdrop->SetEnabled(false); }},
        {"another picture",
         [](Screen& s) {
             s.backdrop->sprite = Sprite("red", {9.0f, 16.0f});
         }},
        {"the background's colour",
         [](Screen& s) {
             s.canvas.camera->backgroundColor = {1, 1, 0, 1};
         }},
        {"the bars' colour",
         [](Screen& s) {
             s.canvas.renderer->SetLetterboxColor({0, 1, 0, 1});
         }},
        {"the bars' tint",
         [](Screen& s) {
             s.canvas.camera->letterboxTint = {0.2f, 0.9f, 0.2f, 1.0f};
         }},
        {"the camera moved",
         [](Screen& s) {
             s.canvas.camera->GetTransform().SetPosition({0, 0.5f, -10});
         }},
        {"a new size", [](Screen& s) { s.canvas.renderer->ResizeHeadless(300, 480); }},
    };
    // Bars above and below, bars beside, none.
    const int sizes[][2] = {{270, 520}, {330, 480}, {270, 480}};
    struct Seen {
        std::vector<uint8_t> changed;  // the frame after the change
        int drawn = 0;
        std::vector<uint8_t> later;  // two frames on
    };
    // One engine at a time: each screen is drawn, looked at and gone before the next.
    auto run = [](int w, int h, const Change& change, bool keptFirst) {
        Screen screen(w, h);
        if (keptFirst) {
            for (int n = 0; n < 4; ++n) screen.Frame(n);  // kept after the second, put back from the third
        }
        change.apply(screen);
        Seen seen;
        screen.Frame(4);
        seen.changed = screen.canvas.pixels;
        seen.drawn = screen.canvas.renderer->LastDrawnItems();
        for (int n = 5; n <= 6; ++n) screen.Frame(n);
        seen.later = screen.canvas.pixels;
        return seen;
    };
    for (const auto& size : sizes) {
        for (const Change& change : changes) {
            const Seen kept = run(size[0], size[1], change, true);
            const Seen fresh = run(size[0], size[1], change, false);
            EXPECT_TRUE(kept.changed == fresh.changed) << change.name << " at " << size[0] << "x" << size[1];
            EXPECT_EQ(kept.drawn, fresh.drawn) << change.name;
            EXPECT_TRUE(kept.later == fresh.later)
                << change.name << ", two frames on, at " << size[0] << "x" << size[1];
        }
    }
}

// Pixels are kept only for a ground offered twice in a row, and put back only for that key.
TEST(GroundCache, KeepsAGroundSeenTwiceAndPutsItBackForItsOwnKeyAlone) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pixels, nullptr);
    auto fill = [&](uint32_t v) {
        for (int y = 0; y < pixels->h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch);
            for (int x = 0; x < pixels->w; ++x) row[x] = v;
        }
    };
    auto at = [&] { return *static_cast<uint32_t*>(pixels->pixels); };
    GroundCache cache;
    GroundCache::Key a;
    a.Add(1);
    GroundCache::Key b;
    b.Add(2);
    int drawn = 0;
    fill(0x11111111u);
    cache.Offer(pixels, a, 3);
    EXPECT_FALSE(cache.Restore(pixels, a, drawn)) << "offered once";
    cache.Offer(pixels, a, 3);
    fill(0x22222222u);
    EXPECT_FALSE(cache.Restore(pixels, b, drawn)) << "another key";
    EXPECT_EQ(at(), 0x22222222u);
    ASSERT_TRUE(cache.Restore(pixels, a, drawn));
    EXPECT_EQ(at(), 0x11111111u);
    EXPECT_EQ(drawn, 3);
    // A ground that changes every frame replaces nothing kept, and copies nothing.
    cache.Offer(pixels, b, 1);
    fill(0x33333333u);
    cache.Offer(pixels, a, 3);
    EXPECT_TRUE(cache.Restore(pixels, a, drawn));
    EXPECT_EQ(at(), 0x11111111u);
    // A surface of another size is not the one the pixels were kept from.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 9, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(cache.Restore(other, a, drawn));
    cache.Clear();
    EXPECT_FALSE(cache.Restore(pixels, a, drawn));
    SDL_FreeSurface(other);
    SDL_FreeSurface(pixels);
}
