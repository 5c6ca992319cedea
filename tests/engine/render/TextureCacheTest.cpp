#include "render/sdl/TextureCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"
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
