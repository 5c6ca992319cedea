#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/ViewMapping.h"

#include "render/DrawList.h"
#include "render/sdl/GroundCache.h"
#include "render/sdl/TextureCache.h"

namespace engine {

// What a Renderer2D draws with on the SDL side: the rasters of its target's renderer, the draw
// lists kept from frame to frame, and the few drawing steps the renderer takes itself (clearing,
// filling, clipping, the bars' tiles, reading pixels back). Every step draws on the target it is
// given, which must be the one the cache's textures were made for; a target with no renderer
// draws nothing and reads nothing.
struct Renderer2D::Backend {
    // Room for more than a scene draws, or holds, from the start: neither list grows during
    // play, not even the first time a look at what is still needed meets more than before.
    static constexpr size_t kFrameItems = 1024;
    static constexpr size_t kEverythingItems = 2048;
    explicit Backend(const RenderTarget& target);

    // A new drawing: no clip, no blending, `color` to clear and fill with. False when the target
    // has no renderer.
    static bool Begin(const RenderTarget& target, Color color);
    // The whole output in the colour set last.
    static void Clear(const RenderTarget& target);
    // `rect` in `color`, written as it is (alpha included).
    static void Fill(const RenderTarget& target, PixelRect rect, Color color);
    // Drawing kept to `rect` from now on; null: the whole output.
    static void Clip(const RenderTarget& target, const PixelRect* rect);
    // See DrawListPainter: the last item of `frame` over the whole view, and the painting of
    // `frame` from `first` on (the number of items drawn).
    std::optional<size_t> LastCovering(const RenderTarget& target, const ViewMapping& mapping);
    int Paint(const RenderTarget& target, const ViewMapping& mapping, size_t first, size_t end = SIZE_MAX);
    // The ground (see GroundCache): the still pictures of `frame` from `first` on, upright and
    // unclipped, at most kGroundItems, each added to `groundKey` with its raster; none where the
    // target's pixels are not ours to copy.
    static constexpr size_t kGroundItems = 4;
    size_t GroundItems(const RenderTarget& target, size_t first);
    // The ground of `groundKey` put back as kept: false when it was not kept.
    bool RestoreGround(const RenderTarget& target, int& drawn);
    // The target now holds the ground of `groundKey`, whose painting drew `drawn` items.
    void OfferGround(const RenderTarget& target, int drawn);
    // The bars' picture: `raster` tinted, in tiles of `width` x `height` output pixels centred
    // on `centre`, `across` and `up` more each side, every other one mirrored. `under` is the
    // colour of the bars beneath, which decides whether the tiles can be copied unblended.
    static void PaintTiles(const RenderTarget& target, const TextureCache::Raster& raster, Color tint,
                           Color under, Vector2 centre, float width, float height, int across, int up);
    // RGBA bytes of `area`, rows from the top, every alpha 255 when `opaque`; empty when they
    // cannot be read.
    static std::vector<uint8_t> Read(const RenderTarget& target, PixelRect area, bool opaque = false);
    // A headless target's new size (see ResizeHeadless in SdlTarget.h): every texture goes
    // first, and the cache follows the new renderer. False when the size cannot be made.
    bool Resize(RenderTarget& target, int width, int height);

    TextureCache cache;
    GroundCache ground;
    GroundCache::Key groundKey;  // this frame's, made again every frame
    DrawList frame;              // this frame's items, kept for the next frame's buffer
    DrawList scratch;            // everything there is, for preparing and keeping textures
};

}  // namespace engine
