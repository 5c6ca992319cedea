#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/game/playfield/PlayfieldFixture.h"

// A landscape window: the picture is the view between the bars, 360 x 640, and the widgets keep
// to the view, so the picture holds the very pixels the screen shows there.
inline constexpr HarnessScreen kScreen{1138, 640, false};
inline constexpr int kScreenWidth = 360;
inline constexpr int kScreenHeight = 640;

// Throws the ready knife into a knife standing in its way and runs to the frame of the failure.
inline void LoseAThrow(GameHarness& h) {
    size_t fails = h.Lines("fail").size();
    Blocker(h, 0.0f);
    ASSERT_TRUE(h.WaitUntilThrowable());
    h.Tap();
    for (int i = 0; i < 60 && h.Lines("fail").size() == fails; ++i) h.Frames(1);
    ASSERT_EQ(h.Lines("fail").size(), fails + 1);
}

struct Png {
    int width = 0;
    int height = 0;
    bool alpha = true;
    std::vector<uint8_t> rgb;  // rows from the top
};

inline Png ReadPng(const std::filesystem::path& file) {
    Png png;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return png;
    png.width = s->w;
    png.height = s->h;
    png.alpha = SDL_ISPIXELFORMAT_ALPHA(s->format->format) || s->format->BytesPerPixel != 3;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    for (int y = 0; rgb && y < rgb->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch;
        png.rgb.insert(png.rgb.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    return png;
}
