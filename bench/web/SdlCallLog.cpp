// Notes every SDL call the game makes to draw, with what each texture was made from, as lines
// of text handed to the page a frame at a time (Module.sdlCallLog): the bare replay page
// (BareReplay.cpp) makes the very same calls again, the floor under the game in a browser. The
// game is linked with -Wl,--wrap for each function below, so its calls arrive here first and go
// on to SDL's own (__real_). A call SDL or its helpers make to another of these from inside one
// is not noted: the replay makes the outer call, which makes it again.
#include <emscripten.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

extern "C" {
// Under --wrap the linker binds each __real_ name to SDL's own function. C linkage carries no
// parameter types into the symbol, so a declaration that differs from SDL's header would still
// link and pass wrong arguments. Wrapping one more function takes three things together: a
// declaration here, a __wrap_ definition below, and its linker flag.
SDL_Window* __real_SDL_CreateWindow(const char*, int, int, int, int, Uint32);
SDL_Renderer* __real_SDL_CreateRenderer(SDL_Window*, int, Uint32);
void __real_SDL_SetWindowSize(SDL_Window*, int, int);
TTF_Font* __real_TTF_OpenFontIndex(const char*, int, long);
void __real_TTF_CloseFont(TTF_Font*);
SDL_Surface* __real_TTF_RenderUTF8_Blended(TTF_Font*, const char*, SDL_Color);
SDL_Surface* __real_IMG_LoadSizedSVG_RW(SDL_RWops*, int, int);
SDL_Surface* __real_SDL_CreateRGBSurfaceWithFormat(Uint32, int, int, int, Uint32);
SDL_Surface* __real_SDL_CreateRGBSurfaceWithFormatFrom(void*, int, int, int, int, Uint32);
SDL_Surface* __real_SDL_ConvertSurfaceFormat(SDL_Surface*, Uint32, Uint32);
void __real_SDL_FreeSurface(SDL_Surface*);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer*, Uint32, int, int, int);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer*, SDL_Surface*);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
void __real_SDL_DestroyTexture(SDL_Texture*);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureScaleMode(SDL_Texture*, SDL_ScaleMode);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderReadPixels(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int);
int __real_SDL_RenderFlush(SDL_Renderer*);
void __real_SDL_RenderPresent(SDL_Renderer*);
}

// The frame's lines go to the page at each present; the harness reads them when the run ends.
EM_JS(void, w5_hand_over, (const char* text, int length), {
    if (!Module.sdlCallLog) Module.sdlCallLog = [];
    Module.sdlCallLog.push(UTF8ToString(text, length));
});

namespace {

// Text gathered since the last present. Lines stand in the order they were noted, and whatever
// follows a present waits here for the next one.
std::string out;
int depth = 0;  // > 0 while one of ours is inside SDL

// Objects get numbers as they are made: SDL reuses addresses.
struct Ids {
    // A plain address is enough as key because Drop removes an object's entry when the object
    // goes.
    std::unordered_map<const void*, int> of;
    // Starts at 1, so that 0 can stand for an object with no number.
    int next = 1;
    // Overwrites an entry already at this address and never hands a number out twice: an address
    // first numbered 3 may come back as 8, and later lines then say 8.
    int Make(const void* p) { return of[p] = next++; }
    // Gives 0 for null and for objects that were not numbered, such as those made inside another
    // wrapped call. Callers either write that 0 out or use it to skip the line.
    int Of(const void* p) const {
        auto it = of.find(p);
        return it == of.end() ? 0 : it->second;
    }
    void Drop(const void* p) { of.erase(p); }
};
// Three separate counters: surface 1 and texture 1 may both exist, and the first word of a line
// tells which kind each number belongs to.
Ids fonts, surfaces, textures;
// Which surface holds these pixels: a texture is filled from a surface's pixels.
std::unordered_map<const void*, int> surfaceOfPixels;

// Put at the top of each wrapper, before SDL is entered. The first one finds depth 0 and is outer;
// a wrapper reached from within that call finds 1 or more and stays silent. The destructor lowers
// depth on every return path, without which all later calls would look nested.
struct Inside {
    bool outer;
    Inside() : outer(depth++ == 0) {}
    ~Inside() { --depth; }
};

// The attribute has the compiler check arguments against the format, as it does for printf.
void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length wanted, not the length stored. A result of 600 therefore
    // means 511 characters are in the buffer, and only those are appended. Lines that can grow
    // long, such as text and geometry, are built as strings by their wrappers instead.
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n < static_cast<int>(sizeof buffer) ? n : sizeof buffer - 1));
    // Added even when formatting failed, so the next line still starts on its own.
    out += '\n';
}

// Registers a surface under both of its addresses: the object itself, for calls that take a
// surface, and its pixel memory, for SDL_UpdateTexture, which sees only a pixel pointer. The
// surface must not be null, since its pixels are read.
void NewSurface(SDL_Surface* s) {
    int id = surfaces.Make(s);
    surfaceOfPixels[s->pixels] = id;
}

// Folds the bytes into one number, xor first and then multiply, so their order matters. The
// product wraps at 64 bits, which is defined for unsigned types. Whoever compares against a logged
// hash must use these same two constants; with no bytes the starting value comes back.
uint64_t Fnv(const unsigned char* bytes, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Appends four numbers, or a single "-" for a null rectangle, which means the whole area to SDL.
// The reader must look at the first field to know how many follow. Each form starts with its own
// space, so calls can be chained.
void Rect(std::string& line, const SDL_Rect* r) {
    char b[64];
    if (r)
        std::snprintf(b, sizeof b, " %d %d %d %d", r->x, r->y, r->w, r->h);
    else
        std::snprintf(b, sizeof b, " -");
    line += b;
}

}  // namespace

extern "C" {

SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    Inside in;
    // Calls that make something run first and are noted afterwards, because only then is it known
    // whether they succeeded. A failed one returns null, leaves no line and uses up no number.
    SDL_Window* window = __real_SDL_CreateWindow(title, x, y, w, h, flags);
    if (in.outer && window) Line("window %d %d %u", w, h, flags);
    return window;
}

SDL_Renderer* __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    Inside in;
    SDL_Renderer* r = __real_SDL_CreateRenderer(window, index, flags);
    if (in.outer && r) Line("renderer %d %u", index, flags);
    return r;
}

void __wrap_SDL_SetWindowSize(SDL_Window* window, int w, int h) {
    Inside in;
    __real_SDL_SetWindowSize(window, w, h);
    if (in.outer) Line("size %d %d", w, h);
}

TTF_Font* __wrap_TTF_OpenFontIndex(const char* file, int size, long index) {
    Inside in;
    TTF_Font* f = __real_TTF_OpenFontIndex(file, size, index);
    // The path comes last so that one with spaces in it can still be read as the rest of the line.
    if (in.outer && f) Line("font %d %d %ld %s", fonts.Make(f), size, index, file);
    return f;
}

void __wrap_TTF_CloseFont(TTF_Font* f) {
    Inside in;
    // The number has to be read before Drop forgets it, and the entry has to go before the font is
    // closed, since the address can then be given to a new one.
    if (in.outer && fonts.Of(f)) Line("closefont %d", fonts.Of(f));
    fonts.Drop(f);
    __real_TTF_CloseFont(f);
}

SDL_Surface* __wrap_TTF_RenderUTF8_Blended(TTF_Font* f, const char* text, SDL_Color c) {
    Inside in;
    SDL_Surface* s = __real_TTF_RenderUTF8_Blended(f, text, c);
    if (in.outer && s) {
        NewSurface(s);
        // Fields are the new surface, the font, the four colour parts and the text in hex: "Hi" in
        // opaque white as surface 4 with font 1 becomes "text 4 1 255 255 255 255 4869".
        std::string line = "text " + std::to_string(surfaces.Of(s)) + " " + std::to_string(fonts.Of(f)) +
                           " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) +
                           " " + std::to_string(c.a) + " ";
        static const char* digits = "0123456789abcdef";
        // Hex keeps spaces and line breaks in the text from splitting the line. The cast matters
        // for UTF-8 bytes above 127: where char is signed they would be negative and index outside
        // the digits.
        for (const char* p = text; *p; ++p) {
            line += digits[static_cast<unsigned char>(*p) >> 4];
            line += digits[static_cast<unsigned char>(*p) & 15];
        }
        // Empty text would leave the last field missing, so a dash, which is no hex digit, holds
        // its place.
        if (!*text) line += '-';
        out += line;
        out += '\n';
    }
    return s;
}

SDL_Surface* __wrap_IMG_LoadSizedSVG_RW(SDL_RWops* rw, int w, int h) {
    Inside in;
    uint64_t hash = 0;
    // The bytes are hashed before the real call, which reads the stream itself. The hash stands in
    // the log for the drawing, so the same SVG asked for at two sizes shows the same hash.
    if (in.outer && rw) {
        Sint64 at = SDL_RWtell(rw);
        Sint64 size = SDL_RWsize(rw);
        // Only what lies between the current position and the end counts: position 10 in a stream
        // of 250 gives 240 bytes. An end at or before the position gives none.
        std::vector<unsigned char> bytes(size > at ? static_cast<size_t>(size - at) : 0);
        // With an item size of 1 the read returns a byte count, so a short read trims the buffer
        // and no unread zeros reach the hash.
        if (!bytes.empty()) bytes.resize(SDL_RWread(rw, bytes.data(), 1, bytes.size()));
        // Puts the stream back where it was found; otherwise the loader would start at the end and
        // find nothing.
        SDL_RWseek(rw, at, RW_SEEK_SET);
        hash = Fnv(bytes.data(), bytes.size());
    }
    SDL_Surface* s = __real_IMG_LoadSizedSVG_RW(rw, w, h);
    if (in.outer && s) {
        NewSurface(s);
        Line("svg %d %016llx %d %d", surfaces.Of(s), static_cast<unsigned long long>(hash), w, h);
    }
    return s;
}

SDL_Surface* __wrap_SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int w, int h, int depthBits, Uint32 format) {
    Inside in;
    SDL_Surface* s = __real_SDL_CreateRGBSurfaceWithFormat(flags, w, h, depthBits, format);
    if (in.outer && s) {
        NewSurface(s);
        Line("blank %d %d %d %u", surfaces.Of(s), w, h, format);
    }
    return s;
}

SDL_Surface* __wrap_SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int w, int h, int depthBits, int pitch,
                                                       Uint32 format) {
    Inside in;
    // The surface uses the caller's memory rather than a copy, so its pixels pointer is the
    // caller's own. A later SDL_UpdateTexture from that same buffer is therefore traced to this
    // surface.
    SDL_Surface* s = __real_SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, depthBits, pitch, format);
    if (in.outer && s) {
        NewSurface(s);
        // The same kind of line as for a surface SDL allocates: size and format are noted, the
        // contents and the pitch are not.
        Line("blank %d %d %d %u", surfaces.Of(s), w, h, format);
    }
    return s;
}

SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface* from, Uint32 format, Uint32 flags) {
    Inside in;
    SDL_Surface* s = __real_SDL_ConvertSurfaceFormat(from, format, flags);
    if (in.outer && s) {
        // A source that was never numbered is written as 0.
        int source = surfaces.Of(from);
        NewSurface(s);
        Line("convert %d %d %u", surfaces.Of(s), source, format);
    }
    return s;
}

void __wrap_SDL_FreeSurface(SDL_Surface* s) {
    Inside in;
    // Null and unnumbered surfaces are still passed to SDL, only without a line. The bookkeeping
    // comes before the real call because s->pixels cannot be read once the surface is freed.
    if (in.outer && s && surfaces.Of(s)) {
        Line("free %d", surfaces.Of(s));
        surfaceOfPixels.erase(s->pixels);
        surfaces.Drop(s);
    }
    __real_SDL_FreeSurface(s);
}

SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    Inside in;
    SDL_Texture* t = __real_SDL_CreateTexture(r, format, access, w, h);
    if (in.outer && t) Line("texture %d %u %d %d %d", textures.Make(t), format, access, w, h);
    return t;
}

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    Inside in;
    SDL_Texture* t = __real_SDL_CreateTextureFromSurface(r, s);
    // SDL makes the texture through its own SDL_CreateTexture. If that call comes through the
    // wrapper it is nested and gives no number, so the texture gets exactly one, here.
    if (in.outer && t) Line("fromsurface %d %d", textures.Make(t), surfaces.Of(s));
    return t;
}

int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    Inside in;
    if (in.outer) {
        // Matches only the exact start of a surface's pixels. A pointer further into them, or to
        // other memory, is noted as surface 0.
        auto it = surfaceOfPixels.find(pixels);
        std::string line = "update " + std::to_string(textures.Of(t)) + " " +
                           std::to_string(it == surfaceOfPixels.end() ? 0 : it->second) + " " +
                           std::to_string(pitch);
        Rect(line, rect);
        out += line;
        out += '\n';
    }
    return __real_SDL_UpdateTexture(t, rect, pixels, pitch);
}

void __wrap_SDL_DestroyTexture(SDL_Texture* t) {
    Inside in;
    // A texture without a number gets no destroy line, since there would be nothing to name.
    if (in.outer && textures.Of(t)) {
        Line("destroy %d", textures.Of(t));
        textures.Drop(t);
    }
    __real_SDL_DestroyTexture(t);
}

int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    Inside in;
    // Calls that change state or draw are noted before SDL runs and without looking at its result,
    // so a call that fails is in the log too. An unnumbered texture appears as 0.
    if (in.outer) Line("tblend %d %d", textures.Of(t), static_cast<int>(mode));
    return __real_SDL_SetTextureBlendMode(t, mode);
}

int __wrap_SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
    Inside in;
    if (in.outer) Line("tscale %d %d", textures.Of(t), static_cast<int>(mode));
    return __real_SDL_SetTextureScaleMode(t, mode);
}

int __wrap_SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
    Inside in;
    if (in.outer) Line("tcolor %d %d %d %d", textures.Of(t), r, g, b);
    return __real_SDL_SetTextureColorMod(t, r, g, b);
}

int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    Inside in;
    if (in.outer) Line("talpha %d %d", textures.Of(t), a);
    return __real_SDL_SetTextureAlphaMod(t, a);
}

int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Inside in;
    if (in.outer) {
        // "clip -" is a null rectangle, which turns clipping off in SDL.
        std::string line = "clip";
        Rect(line, rect);
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderSetClipRect(r, rect);
}

int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 g, Uint8 b, Uint8 a) {
    Inside in;
    if (in.outer) Line("color %d %d %d %d", red, g, b, a);
    return __real_SDL_SetRenderDrawColor(r, red, g, b, a);
}

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    Inside in;
    if (in.outer) Line("blend %d", static_cast<int>(mode));
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}

int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    Inside in;
    if (in.outer) Line("clear");
    return __real_SDL_RenderClear(r);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Inside in;
    if (in.outer) {
        std::string line = "fill";
        Rect(line, rect);
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderFillRect(r, rect);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    Inside in;
    if (in.outer) {
        // Source comes first, then destination: "copy 5 - 10 20 32 32" draws all of texture 5 into
        // a 32 by 32 square at 10, 20.
        std::string line = "copy " + std::to_string(textures.Of(t));
        Rect(line, src);
        Rect(line, dst);
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
    Inside in;
    if (in.outer) {
        // Hexadecimal floating point: read back exactly.
        std::string line = "copyex " + std::to_string(textures.Of(t));
        Rect(line, src);
        char b[160];
        // Widening float to double loses nothing, and %a writes the exact value: 0.5 becomes
        // 0x1p-1.
        if (dst)
            std::snprintf(b, sizeof b, " %a %a %a %a", static_cast<double>(dst->x),
                          static_cast<double>(dst->y), static_cast<double>(dst->w),
                          static_cast<double>(dst->h));
        else
            std::snprintf(b, sizeof b, " -");
        line += b;
        // A null center means SDL turns about the middle of the destination. The dash takes the
        // place of both coordinates, while angle stays before it and flip after it.
        if (center)
            std::snprintf(b, sizeof b, " %a %a %a %d", angle, static_cast<double>(center->x),
                          static_cast<double>(center->y), static_cast<int>(flip));
        else
            std::snprintf(b, sizeof b, " %a - %d", angle, static_cast<int>(flip));
        line += b;
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, center, flip);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                              int ni) {
    Inside in;
    if (in.outer) {
        // The two counts come first because they tell the reader how much follows: eight fields
        // for each vertex, then the indices. Four vertices with six indices give 32 and then 6
        // fields. Without an index array the count is written as 0, whatever ni says.
        std::string line = "geometry " + std::to_string(textures.Of(t)) + " " + std::to_string(nv) + " " +
                           std::to_string(idx ? ni : 0);
        char b[160];
        for (int i = 0; i < nv; ++i) {
            // Position, colour and texture coordinate, in that order. Eight such fields fit well
            // within the buffer, which is used afresh for each vertex.
            std::snprintf(b, sizeof b, " %a %a %u %u %u %u %a %a", static_cast<double>(v[i].position.x),
                          static_cast<double>(v[i].position.y), v[i].color.r, v[i].color.g, v[i].color.b,
                          v[i].color.a, static_cast<double>(v[i].tex_coord.x),
                          static_cast<double>(v[i].tex_coord.y));
            line += b;
        }
        for (int i = 0; idx && i < ni; ++i) line += " " + std::to_string(idx[i]);
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}

int __wrap_SDL_RenderReadPixels(SDL_Renderer* r, const SDL_Rect* rect, Uint32 format, void* pixels,
                                int pitch) {
    Inside in;
    if (in.outer) {
        // A null rectangle has no height of its own, so the output's height is noted instead.
        // Pitch times rows then gives the extent of the pixels read: 1280 by 240 rows is 307200
        // bytes.
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        std::string line = "read " + std::to_string(format) + " " + std::to_string(pitch) + " " +
                           std::to_string(rect ? rect->h : h);
        Rect(line, rect);
        out += line;
        out += '\n';
    }
    return __real_SDL_RenderReadPixels(r, rect, format, pixels, pitch);
}

int __wrap_SDL_RenderFlush(SDL_Renderer* r) {
    Inside in;
    if (in.outer) Line("flush");
    return __real_SDL_RenderFlush(r);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    Inside in;
    __real_SDL_RenderPresent(r);
    // A nested present must not hand over, or the frame's text would be split in the middle of the
    // outer call.
    if (!in.outer) return;
    out += "present\n";
    // UTF8ToString makes a JavaScript string of its own from this memory, so the buffer can be
    // emptied straight after.
    w5_hand_over(out.data(), static_cast<int>(out.size()));
    out.clear();
}

}  // extern "C"
