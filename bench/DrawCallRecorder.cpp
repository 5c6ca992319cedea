/*
 * Notes the drawing calls made while recording is on, passes them on, and can repeat them later
 * without the work that led to them. SDL functions are caught by defining them here under their
 * own names, and four of the engine's pixel routines by the linker's --wrap. Both kinds put their
 * arguments into one process-wide list of Kept records, which Replay walks in order. Textures,
 * surfaces and ground caches are held by pointer, so they must outlive the list's use. Nothing is
 * locked, so recording, clearing and replaying belong on the thread that draws.
 */
#include "bench/DrawCallRecorder.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/sdl/BlendFill.h"
#include "render/sdl/GroundCache.h"
#include "render/sdl/TurnedBlit.h"
#include "render/sdl/UprightBlit.h"

// The engine is linked into this program statically, so its calls to these SDL functions land
// on the definitions below; each passes on to SDL's own, found once by name behind us.

namespace {

// Tells Replay which function to call and which fields of Kept hold its arguments. A new value
// needs both a wrapper that fills them and a case in Replay.
enum class Call : unsigned char {
    ClipRect,
    NoClip,
    DrawColor,
    DrawBlend,
    TextureColor,
    TextureAlpha,
    TextureBlend,
    Clear,
    FillRect,
    Copy,
    CopyEx,
    Geometry,
    // The engine's own drawing into a software target's pixels, past SDL (see below).
    Turned,
    Upright,
    BlendFill,
    Ground,
};

// One shape serves every call, so some fields change meaning with it. The bytes a to d are red,
// green, blue and alpha, except that TextureAlpha keeps its alpha in a. flip holds the blend mode
// for the two blend calls, SDL's flip flags for CopyEx and two mirror bits for Turned. source
// holds the target position for Upright.
struct Kept {
    Call call;
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    bool hasSource = false;
    SDL_Rect source{};
    SDL_FRect frect{};
    double angle = 0.0;
    bool hasDest = false;
    int flip = 0;
    Uint8 a = 0, b = 0, c = 0, d = 0;
    // Offsets into the shared arrays rather than pointers, as the arrays may move when they grow.
    size_t firstVertex = 0;
    int vertices = 0;
    size_t firstIndex = 0;
    int indices = 0;
    engine::TurnedSource pixels{};
    SDL_Surface* surface = nullptr;
    // Both the cache and the key belong to the recorded caller and are not copied. A replay needs
    // that very key object alive and unchanged.
    const engine::GroundCache* ground = nullptr;
    const engine::GroundCache::Key* key = nullptr;
};

// Governs only what is kept; intercepted calls are carried out either way.
bool recording = false;
// Reserved once: a steady frame grows none of them.
std::vector<Kept>& Calls() {
    static std::vector<Kept> calls = [] {
        std::vector<Kept> v;
        // More than 4096 records still fit, but growing then allocates and moves them in the
        // middle of a frame.
        v.reserve(4096);
        return v;
    }();
    return calls;
}
std::vector<SDL_Vertex>& Vertices() {
    static std::vector<SDL_Vertex> vertices = [] {
        std::vector<SDL_Vertex> v;
        v.reserve(16384);
        return v;
    }();
    return vertices;
}
std::vector<int>& Indices() {
    static std::vector<int> indices = [] {
        std::vector<int> v;
        v.reserve(32768);
        return v;
    }();
    return indices;
}

// RTLD_NEXT looks past this program's own definition to the one in a library loaded after it; an
// ordinary lookup could find the wrapper again and recurse without end. With no such function
// there is nothing to pass the call to, so the program stops.
template <typename F>
F Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) std::abort();
    return reinterpret_cast<F>(f);
}

// The pointer's type comes from SDL's own declaration, so it follows the header. Each wrapper has
// its own static, filled at its first call.
#define SDL_NEXT(name) static const auto next = Next<decltype(&name)>(#name)

void Keep(const Kept& k) {
    if (recording) Calls().push_back(k);
}

}  // namespace

extern "C" {

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SDL_NEXT(SDL_RenderSetClipRect);
    Kept k{rect ? Call::ClipRect : Call::NoClip};
    // Copied by value, because the caller's rectangle may be gone by the time of a replay.
    if (rect) k.rect = *rect;
    Keep(k);
    return next(renderer, rect);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_NEXT(SDL_SetRenderDrawColor);
    Kept k{Call::DrawColor};
    k.a = r;
    k.b = g;
    k.c = b;
    k.d = a;
    Keep(k);
    return next(renderer, r, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    SDL_NEXT(SDL_SetRenderDrawBlendMode);
    Kept k{Call::DrawBlend};
    k.flip = static_cast<int>(mode);
    Keep(k);
    return next(renderer, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    SDL_NEXT(SDL_SetTextureColorMod);
    Kept k{Call::TextureColor, texture};
    k.a = r;
    k.b = g;
    k.c = b;
    Keep(k);
    return next(texture, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
    SDL_NEXT(SDL_SetTextureAlphaMod);
    Kept k{Call::TextureAlpha, texture};
    k.a = alpha;
    Keep(k);
    return next(texture, alpha);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    SDL_NEXT(SDL_SetTextureBlendMode);
    Kept k{Call::TextureBlend, texture};
    k.flip = static_cast<int>(mode);
    Keep(k);
    return next(texture, mode);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    SDL_NEXT(SDL_RenderClear);
    Keep(Kept{Call::Clear});
    return next(renderer);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SDL_NEXT(SDL_RenderFillRect);
    Kept k{Call::FillRect};
    // A null rectangle means the whole target, which must stay distinct from an empty one, so its
    // presence is kept beside its value.
    k.hasDest = rect != nullptr;
    if (rect) k.rect = *rect;
    Keep(k);
    return next(renderer, rect);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    SDL_NEXT(SDL_RenderCopy);
    Kept k{Call::Copy, texture};
    // Source and destination can be null independently: a null source takes the whole texture, a
    // null destination fills the target.
    k.hasSource = src != nullptr;
    if (src) k.source = *src;
    k.hasDest = dst != nullptr;
    if (dst) k.rect = *dst;
    Keep(k);
    return next(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
    SDL_NEXT(SDL_RenderCopyExF);
    // The engine turns about the middle (no centre given); a centre would be kept here if it did.
    if (center) std::abort();
    Kept k{Call::CopyEx, texture};
    k.hasSource = src != nullptr;
    if (src) k.source = *src;
    k.hasDest = dst != nullptr;
    if (dst) k.frect = *dst;
    k.angle = angle;
    k.flip = static_cast<int>(flip);
    Keep(k);
    return next(renderer, texture, src, dst, angle, center, flip);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int numVertices, const int* indices, int numIndices) {
    SDL_NEXT(SDL_RenderGeometry);
    // Tested here and not left to Keep, since the vertex and index arrays would otherwise grow
    // with no record pointing into them.
    if (recording) {
        Kept k{Call::Geometry, texture};
        // The offsets are taken before the data is appended. After a first call with 4 vertices
        // and 6 indices, the second starts at vertex 4 and index 6.
        k.firstVertex = Vertices().size();
        k.vertices = numVertices;
        k.firstIndex = Indices().size();
        // Without an index list the count becomes 0, which Replay turns back into a null pointer,
        // so the vertices are again used in order.
        k.indices = indices ? numIndices : 0;
        Vertices().insert(Vertices().end(), vertices, vertices + numVertices);
        // Indices are copied unchanged: they count from the call's own first vertex, and Replay
        // passes a pointer to exactly that vertex.
        if (indices) Indices().insert(Indices().end(), indices, indices + numIndices);
        Calls().push_back(k);
    }
    return next(renderer, texture, vertices, numVertices, indices, numIndices);
}

// The engine draws turned and blended rasters, fades and its kept ground straight into a software
// target's pixels, past SDL: the bench is linked with --wrap for those four functions, so that
// their calls are noted here too and the floor makes them again, the same pixel work.
#define TURNED _ZN6engine18BlitTurnedArgb8888ERKNS_12TurnedSourceEP11SDL_SurfaceRK8SDL_RectRK9SDL_FRectdbbhhhh
// These symbol names spell out the parameter types, so changing one of the functions' signatures
// changes its name, here and in the linker's --wrap options.
#define UPRIGHT _ZN6engine19BlitUprightArgb8888ERKNS_12TurnedSourceEP11SDL_SurfaceRK8SDL_Rectiihhhh
#define FILL _ZN6engine17BlendFillArgb8888EP11SDL_SurfaceRK8SDL_Recthhhh
#define GROUND _ZNK6engine11GroundCache7RestoreEP11SDL_SurfaceRKNS0_3KeyERi
#define JOIN(a, b) a##b
// The extra step through JOIN lets the argument expand before it is pasted. With ## used directly
// here, REAL(FILL) would become __real_FILL instead of __real_ and the symbol's name.
#define REAL(name) JOIN(__real_, name)
#define WRAP(name) JOIN(__wrap_, name)

// With --wrap, the __real_ names lead to the engine's own functions. C linkage keeps the compiler
// from mangling these already mangled names again.
bool REAL(TURNED)(const engine::TurnedSource&, SDL_Surface*, const SDL_Rect&, const SDL_FRect&, double, bool,
                  bool, uint8_t, uint8_t, uint8_t, uint8_t);
bool REAL(UPRIGHT)(const engine::TurnedSource&, SDL_Surface*, const SDL_Rect&, int, int, uint8_t, uint8_t,
                   uint8_t, uint8_t);
bool REAL(FILL)(SDL_Surface*, const SDL_Rect&, uint8_t, uint8_t, uint8_t, uint8_t);
// Restore is a const member function, declared here as a free one: the object's pointer, normally
// passed unseen, is written out as the first parameter.
bool REAL(GROUND)(const engine::GroundCache*, SDL_Surface*, const engine::GroundCache::Key&, int&);

bool WRAP(TURNED)(const engine::TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip,
                  const SDL_FRect& where, double angle, bool flipX, bool flipY, uint8_t r, uint8_t g,
                  uint8_t b, uint8_t a) {
    // Drawn first and kept only on success, so a replay does not repeat an attempt that returned
    // false. SDL calls made after such a failure are recorded by their own wrappers.
    const bool done = REAL(TURNED)(source, target, clip, where, angle, flipX, flipY, r, g, b, a);
    if (done) {
        Kept k{Call::Turned};
        k.pixels = source;
        k.surface = target;
        k.rect = clip;
        k.frect = where;
        k.angle = angle;
        // Bit 0 is the horizontal mirror and bit 1 the vertical, so both together give 3.
        k.flip = (flipX ? 1 : 0) | (flipY ? 2 : 0);
        k.a = r, k.b = g, k.c = b, k.d = a;
        Keep(k);
    }
    return done;
}

bool WRAP(UPRIGHT)(const engine::TurnedSource& source, SDL_Surface* target, const SDL_Rect& clip, int x,
                   int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const bool done = REAL(UPRIGHT)(source, target, clip, x, y, r, g, b, a);
    if (done) {
        Kept k{Call::Upright};
        k.pixels = source;
        k.surface = target;
        k.rect = clip;
        // The position travels in the source rectangle; its width and height are unused.
        k.source = {x, y, 0, 0};
        k.a = r, k.b = g, k.c = b, k.d = a;
        Keep(k);
    }
    return done;
}

bool WRAP(FILL)(SDL_Surface* surface, const SDL_Rect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const bool done = REAL(FILL)(surface, rect, r, g, b, a);
    if (done) {
        Kept k{Call::BlendFill};
        k.surface = surface;
        k.rect = rect;
        k.a = r, k.b = g, k.c = b, k.d = a;
        Keep(k);
    }
    return done;
}

bool WRAP(GROUND)(const engine::GroundCache* self, SDL_Surface* pixels, const engine::GroundCache::Key& key,
                  int& drawn) {
    const bool done = REAL(GROUND)(self, pixels, key, drawn);
    if (done) {
        Kept k{Call::Ground};
        k.ground = self;
        k.surface = pixels;
        // Takes the address of the caller's key, so a temporary passed here would not last until a
        // replay.
        k.key = &key;
        Keep(k);
    }
    return done;
}

}  // extern "C"

namespace bench {

// Adds to whatever the list already holds; Clear comes first when a single frame is wanted.
void DrawCallRecorder::Start() { recording = true; }
void DrawCallRecorder::Stop() { recording = false; }
// The three are emptied together because records hold offsets into the other two. Clearing a
// vector keeps its capacity, so the next frame can be recorded without allocating again.
void DrawCallRecorder::Clear() {
    Calls().clear();
    Vertices().clear();
    Indices().clear();
}
size_t DrawCallRecorder::Count() { return Calls().size(); }

// Repeats the records in order on r. Textures belong to the renderer that made them, so r has to
// be that renderer, and the direct pixel calls still go to the surfaces they were recorded with.
void DrawCallRecorder::Replay(SDL_Renderer* r) {
    const bool was = recording;
    // The SDL calls below go through the wrappers above, which would otherwise append to the very
    // list this loop is walking and could move it.
    recording = false;
    for (const Kept& k : Calls()) {
        switch (k.call) {
            case Call::ClipRect:
                SDL_RenderSetClipRect(r, &k.rect);
                break;
            case Call::NoClip:
                SDL_RenderSetClipRect(r, nullptr);
                break;
            case Call::DrawColor:
                SDL_SetRenderDrawColor(r, k.a, k.b, k.c, k.d);
                break;
            case Call::DrawBlend:
                SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(k.flip));
                break;
            case Call::TextureColor:
                SDL_SetTextureColorMod(k.texture, k.a, k.b, k.c);
                break;
            case Call::TextureAlpha:
                SDL_SetTextureAlphaMod(k.texture, k.a);
                break;
            case Call::TextureBlend:
                SDL_SetTextureBlendMode(k.texture, static_cast<SDL_BlendMode>(k.flip));
                break;
            case Call::Clear:
                SDL_RenderClear(r);
                break;
            case Call::FillRect:
                SDL_RenderFillRect(r, k.hasDest ? &k.rect : nullptr);
                break;
            case Call::Copy:
                SDL_RenderCopy(r, k.texture, k.hasSource ? &k.source : nullptr,
                               k.hasDest ? &k.rect : nullptr);
                break;
            case Call::CopyEx:
                SDL_RenderCopyExF(r, k.texture, k.hasSource ? &k.source : nullptr,
                                  k.hasDest ? &k.frect : nullptr, k.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(k.flip));
                break;
            case Call::Geometry:
                SDL_RenderGeometry(r, k.texture, Vertices().data() + k.firstVertex, k.vertices,
                                   k.indices ? Indices().data() + k.firstIndex : nullptr, k.indices);
                break;
            // As the engine makes them: what SDL holds queued lands first.
            case Call::Turned:
                SDL_RenderFlush(r);
                REAL(TURNED)
                (k.pixels, k.surface, k.rect, k.frect, k.angle, (k.flip & 1) != 0, (k.flip & 2) != 0, k.a,
                 k.b, k.c, k.d);
                break;
            case Call::Upright:
                SDL_RenderFlush(r);
                REAL(UPRIGHT)(k.pixels, k.surface, k.rect, k.source.x, k.source.y, k.a, k.b, k.c, k.d);
                break;
            case Call::BlendFill:
                SDL_RenderFlush(r);
                REAL(FILL)(k.surface, k.rect, k.a, k.b, k.c, k.d);
                break;
            case Call::Ground: {
                SDL_RenderFlush(r);
                // Restore insists on somewhere to write this number; the replay has no use for it.
                int drawn = 0;
                REAL(GROUND)(k.ground, k.surface, *k.key, drawn);
                break;
            }
        }
    }
    // Puts back the earlier state, so a replay made between Start and Stop does not end the
    // recording.
    recording = was;
}

}  // namespace bench
