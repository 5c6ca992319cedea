/*
 * Rasterises four SVG pictures into textures once, then turns and redraws a fixed scene with them
 * on every Frame. Positions are in world units with y upward and the origin in the middle of the
 * surface; Place converts them to pixels, and Upright and Turned draw the result. A failed set-up
 * leaves null pointers that the drawing code skips, so Valid has to be checked before a frame's
 * time means anything.
 */
#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/math/Vector2.h"

#include "render/SvgInfo.h"

// The stage frame of the render benchmarks without the engine: a software renderer on an
// ARGB8888 surface of 720 x 1280, the pictures rasterised once at the sizes the engine draws them
// at, in the renderer's own texture format, and each frame drawn with the calls the engine makes
// for it. What is left of a frame here is SDL's own work: the floor under the engine's frame.
class BareSdlStage {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;
    static constexpr float kPixelsPerUnit = 128.0f;  // a camera of size 5 over 1280 rows
    static constexpr int kKnives = 16;
    // From the target's centre to a knife's centre, in world units.
    static constexpr float kRim = 1.96f;
    // Degrees, so a full turn takes 120 frames.
    static constexpr float kTurnPerFrame = 3.0f;
    static constexpr float kRadians = 0.017453292f;
    // At 128 pixels a unit this is 720 x 1280, exactly the whole surface.
    static constexpr engine::Vector2 kBackgroundSize{5.625f, 10.0f};
    static constexpr engine::Vector2 kTargetPosition{0.0f, 2.0f};
    static constexpr engine::Vector2 kTargetSize{3.0f, 3.0f};
    static constexpr engine::Vector2 kKnifeSize{0.36f, 1.62f};
    static constexpr engine::Vector2 kNextKnifePosition{0.0f, -3.6f};

    // Degrees round the target: 16 knives at 22.5 close the circle of 360.
    static float KnifeAngle(int i) { return static_cast<float>(i) * 22.5f; }
    // Frame picks its texture by the same i % 4 test, so the two have to change together. Knives
    // 0, 4, 8 and 12 get "knife".
    static const char* KnifePicture(int i) { return i % 4 == 0 ? "knife" : "knife_2"; }

    BareSdlStage() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) return;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        format_ = info.num_texture_formats > 0 ? info.texture_formats[0]
                                               : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        background_ = Load("background", kBackgroundSize);
        target_ = Load("target", kTargetSize);
        knife_ = Load("knife", kKnifeSize);
        knife2_ = Load("knife_2", kKnifeSize);
    }
    ~BareSdlStage() {
        // Textures go before the renderer, which would free them itself and leave these pointers
        // dangling; the surface goes last because the renderer draws into it.
        for (SDL_Texture* t : {background_, target_, knife_, knife2_}) {
            if (t) SDL_DestroyTexture(t);
        }
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A copy would destroy the same SDL objects a second time.
    BareSdlStage(const BareSdlStage&) = delete;
    BareSdlStage& operator=(const BareSdlStage&) = delete;

    // Textures need the renderer and the renderer needs the surface, so four textures prove the
    // whole set-up.
    bool Valid() const { return background_ && target_ && knife_ && knife2_; }

    void Frame() {
        if (!renderer_) return;
        angle_ += kTurnPerFrame;
        SDL_Rect view{0, 0, kWidth, kHeight};
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderFillRect(renderer_, &view);
        SDL_RenderSetClipRect(renderer_, &view);
        Upright(background_, {0.0f, 0.0f}, kBackgroundSize);
        for (int i = 0; i < kKnives; ++i) {
            float a = KnifeAngle(i);
            float local = a * kRadians;
            float turn = angle_ * kRadians;
            // The knife is placed on the unturned target first and then rotated with it. Knife 4,
            // at 90 degrees, starts at (0, 1.96) from the centre; once the target has turned 90
            // degrees it is at (-1.96, 0).
            engine::Vector2 onRim{kRim * std::cos(local), kRim * std::sin(local)};
            engine::Vector2 world{kTargetPosition.x + onRim.x * std::cos(turn) - onRim.y * std::sin(turn),
                                  kTargetPosition.y + onRim.x * std::sin(turn) + onRim.y * std::cos(turn)};
            // At angle 0 a knife sits to the right of the target, and the added quarter turn
            // points the top of its picture left, at the centre.
            Turned(i % 4 == 0 ? knife_ : knife2_, world, kKnifeSize, angle_ + a + 90.0f);
        }
        // Drawn after the knives to cover their inner ends: these reach 1.96 - 0.81 = 1.15 units
        // from the centre, inside the picture's half width of 1.5.
        Turned(target_, kTargetPosition, kTargetSize, angle_);
        Upright(knife_, kNextKnifePosition, kKnifeSize);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }

private:
    struct Pixels {
        float x;
        float y;
        int w;
        int h;
    };
    // Gives the centre in pixels and the size in whole pixels. Pixel y grows downward, hence the
    // minus: world (0, 2) lands at (360, 640 - 256 = 384), and a knife of 0.36 x 1.62 becomes 46 x
    // 207.
    static Pixels Place(engine::Vector2 world, engine::Vector2 size) {
        return {0.5f * kWidth + world.x * kPixelsPerUnit, 0.5f * kHeight - world.y * kPixelsPerUnit,
                static_cast<int>(std::lround(size.x * kPixelsPerUnit)),
                static_cast<int>(std::lround(size.y * kPixelsPerUnit))};
    }

    // Returns null if any step up to the texture's creation fails. The raster is made at the size
    // it is drawn at, so an upright copy needs no scaling; only the width and height from Place
    // matter here.
    SDL_Texture* Load(const std::string& name, engine::Vector2 size) {
        Pixels p = Place({}, size);
        auto text = engine::SvgInfo::ReadFile(std::string(WHIRLWOOD_ASSETS_DIR "/art/") + name + ".svg");
        if (!text) return nullptr;
        // The stream reads straight from text's memory, so text has to stay alive until the raster
        // is made.
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        SDL_Surface* raster = rw ? IMG_LoadSizedSVG_RW(rw, p.w, p.h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!raster) return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(raster, format_, 0);
        SDL_FreeSurface(raster);
        if (!converted) return nullptr;
        // One pixel short of full alpha is enough to need blending; a wholly opaque picture can be
        // copied without it. A format with no alpha bits has a mask of 0 and counts as opaque.
        bool opaque = true;
        for (int y = 0; y < converted->h && opaque; ++y) {
            // Rows are stepped by pitch, which may exceed the width in bytes. Reading them as
            // Uint32 requires format_ to have four bytes a pixel.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) +
                                                              y * converted->pitch);
            for (int x = 0; x < converted->w; ++x) {
                if ((row[x] & converted->format->Amask) != converted->format->Amask) {
                    opaque = false;
                    break;
                }
            }
        }
        SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
        if (t) {
            SDL_UpdateTexture(t, nullptr, converted->pixels, converted->pitch);
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(converted);
        return t;
    }

    void Upright(SDL_Texture* t, engine::Vector2 world, engine::Vector2 size) {
        if (!t) return;
        Pixels p = Place(world, size);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        // From the centre to the top left corner, rounded to whole pixels. The waiting knife's top
        // is 640 + 460.8 - 103.5 = 997.3, so row 997.
        SDL_Rect dst{static_cast<int>(std::lround(p.x - 0.5f * static_cast<float>(p.w))),
                     static_cast<int>(std::lround(p.y - 0.5f * static_cast<float>(p.h))), p.w, p.h};
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
    }

    void Turned(SDL_Texture* t, engine::Vector2 world, engine::Vector2 size, float degrees) {
        if (!t) return;
        Pixels p = Place(world, size);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        // Left unrounded, unlike in Upright, so a turning picture moves by fractions of a pixel.
        SDL_FRect dst{p.x - 0.5f * static_cast<float>(p.w), p.y - 0.5f * static_cast<float>(p.h),
                      static_cast<float>(p.w), static_cast<float>(p.h)};
        // SDL turns clockwise for positive angles and the world turns the other way, hence the
        // minus. angle_ grows without end, and fmod folds it first: 723 degrees become 3, passed
        // as -3.
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -static_cast<double>(std::fmod(degrees, 360.0f)),
                          nullptr, SDL_FLIP_NONE);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* background_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* knife_ = nullptr;
    SDL_Texture* knife2_ = nullptr;
    float angle_ = 0.0f;
};
