#include "render/sdl/TextureCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

#include "render/DrawList.h"

using namespace engine;

// A picture that is there but is no picture file (a pipe, a device) is drawn as the placeholder,
// and its one line says it cannot be read and why, not that it is missing.
TEST(TextureCache, APictureThatCannotBeReadSaysWhyInOneLineNotThatItIsMissing) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    PlatformTestFolder folder;
    const std::filesystem::path art = Sprite::ArtFolder();
    Sprite::SetArtFolder(folder.Path());
    ASSERT_EQ(::mkfifo((folder / "piped.svg").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zeros.svg");
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"piped", "cannot be read (it is a named pipe, not a regular file); drawing a placeholder"},
        {"zeros", "cannot be read (it is a device, not a regular file); drawing a placeholder"},
        {"absent", "is missing; drawing a placeholder"},
    };
    {
        TextureCache cache(renderer);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            DrawItem item;
            item.kind = DrawItem::Kind::Picture;
            item.picture = Sprite(c.name, {1.0f, 1.0f}).Id();
            item.centre = {32, 32};
            item.pixelWidth = 16;
            item.pixelHeight = 16;
            testing::internal::CaptureStderr();
            cache.Get(item);
            cache.Get(item);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(Sprite::PathOf(c.name).string() + " " + c.says), std::string::npos) << said;
        }
    }
    Sprite::SetArtFolder(art);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// An image's raster (the lost throw's picture on the game-over panel among them) holds the
// image's own colours in the renderer's format, and knows whether every pixel is opaque: copied
// as it is onto the target, each pixel reads back as the image gave it.
TEST(TextureCache, AnImageBecomesARasterOfItsOwnColoursAndOpacity) {
    constexpr int kSide = 6;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    struct Case {
        const char* name;
        uint8_t cornerAlpha;  // the top-left pixel's; every other one is opaque
        bool opaque;
    };
    const Case cases[] = {
        {"opaque", 255, true}, {"one clear pixel", 0, false}, {"one half pixel", 128, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba;
        for (int i = 0; i < kSide * kSide; ++i) {
            rgba.push_back(static_cast<uint8_t>(10 + i));
            rgba.push_back(static_cast<uint8_t>(200 - i));
            rgba.push_back(static_cast<uint8_t>(3 * i));
            rgba.push_back(i == 0 ? c.cornerAlpha : 255);
        }
        const Image image = Image::FromRgba(kSide, kSide, rgba);
        ASSERT_FALSE(image.Empty());
        TextureCache cache(renderer);
        DrawItem item;
        item.kind = DrawItem::Kind::Image;
        item.image = &image;
        const TextureCache::Raster* raster = cache.Get(item);
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(raster->width, kSide);
        EXPECT_EQ(raster->height, kSide);
        EXPECT_EQ(raster->opaque, c.opaque);
        SDL_SetTextureBlendMode(raster->texture, SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_RenderCopy(renderer, raster->texture, nullptr, nullptr), 0);
        for (int i = 0; i < kSide * kSide; ++i) {
            const Uint32 pixel =
                static_cast<const Uint32*>(target->pixels)[i % kSide + i / kSide * target->pitch / 4];
            const uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
            const Uint32 expected = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
            ASSERT_EQ(pixel, expected) << "pixel " << i;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
