// The floor under the game in a browser: a bare SDL program, built with the same SDL, SDL_image
// and SDL_ttf, that makes again the SDL calls a log of the game's holds (SdlCallLog.cpp), one
// logged frame per animation frame: the same canvas, the same pictures rasterised from the same
// SVGs and texts from the same fonts, the same textures, the same draws. It does no more than
// the game needed: a surface or texture that never reached a drawn texture is left out (the
// window's icon, which a page does not show).
//
//   bare LOG first    the log up to its first present: the floor of the first frame
//   bare LOG all      the whole log, a frame at a time: the floor of each frame
//
// When the log is done the page's Module.replayDone holds the count of frames made.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace {

// A path in the file system the page gives the program; ReadPictures walks it with its subfolders.
constexpr const char* kArt = "/share/whirlwood/assets/art";

// One kind for each call the log can name: Parse turns a word into a kind and Make turns the kind
// back into an SDL call. A new kind needs a place in both, and in LeaveOutUndrawn too if it works
// on a surface, texture or font, since that keeps whatever it does not list.
enum class Kind : unsigned char {
    Window,
    Renderer,
    Size,
    Font,
    CloseFont,
    Text,
    Svg,
    Blank,
    Convert,
    Free,
    Texture,
    FromSurface,
    Update,
    Destroy,
    TexBlend,
    TexScale,
    TexColor,
    TexAlpha,
    Clip,
    Color,
    Blend,
    Clear,
    Fill,
    Copy,
    CopyEx,
    Geometry,
    Read,
    Flush,
    Present,
};

// One flat record serves all kinds, so the meaning of v depends on the kind: a window has width,
// height, flags; a texture has format, access, width, height. An id or source of 0 stands for
// none, as for geometry drawn without a texture.
struct Op {
    Kind kind = Kind::Present;
    int id = 0;  // the surface, texture or font made or used
    int of = 0;  // the surface it is made from, the font of a text
    int v[4]{};  // sizes, colours, formats
    // False makes Make pass a null rectangle, which SDL takes as the whole texture or target, or
    // as no clipping for Clip.
    bool hasA = false, hasB = false;
    SDL_Rect a{}, b{};
    // The destination of a CopyEx, which is in floats; it shares hasB with b.
    SDL_FRect fb{};
    double angle = 0;
    bool hasCenter = false;
    SDL_FPoint center{};
    std::string text;  // a text's characters, a font's file, an SVG's hash
    // Offsets, not pointers, because the shared vectors may move their storage while Parse is
    // still adding to them.
    size_t firstVertex = 0, firstIndex = 0;
};

// In the log's order, which Make relies on. Parse fills it, LeaveOutUndrawn thins it, and after
// that it is only read.
std::vector<Op> ops;
std::vector<SDL_Vertex> vertices;
std::vector<int> indices;

// A lone "-" means no rectangle and uses up one word; otherwise four are read. The first is taken
// as text because either may come. "10 20 30 40" gives x 10, y 20, w 30, h 40, while "-" leaves r
// as it was.
bool ReadRect(std::istringstream& in, SDL_Rect& r) {
    std::string first;
    in >> first;
    if (first == "-") return false;
    r.x = std::atoi(first.c_str());
    in >> r.y >> r.w >> r.h;
    return true;
}

// Goes through strtof because it also takes forms that stream extraction may refuse, such as
// hexadecimal 0x1.8p+1, which is 3.
float ReadFloat(std::istringstream& in) {
    std::string s;
    in >> s;
    return std::strtof(s.c_str(), nullptr);
}

// Hex keeps a text with spaces a single word of the log: "4869" becomes "Hi". An empty text is
// written "-", since an empty word could not be read back.
std::string FromHex(const std::string& hex) {
    std::string s;
    if (hex == "-") return s;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return s;
}

// Makes one op per line, its first word choosing the kind; the reads in each branch must follow
// the order of the words in the log. A file that cannot be opened gives no ops, which main
// reports. With firstOnly, reading ends with the first present, which is kept.
void Parse(const std::string& file, bool firstOnly) {
    std::ifstream log(file);
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        // Fresh for each line, so whatever a line does not give stays zero, false or empty.
        Op op;
        if (word == "window") {
            op.kind = Kind::Window;
            in >> op.v[0] >> op.v[1] >> op.v[2];
        } else if (word == "renderer") {
            op.kind = Kind::Renderer;
            in >> op.v[0] >> op.v[1];
        } else if (word == "size") {
            op.kind = Kind::Size;
            in >> op.v[0] >> op.v[1];
        } else if (word == "font") {
            // The values are the point size and the index of the face in the file. The path is
            // read as one word, so it cannot hold spaces.
            op.kind = Kind::Font;
            in >> op.id >> op.v[0] >> op.v[1] >> op.text;
        } else if (word == "closefont") {
            op.kind = Kind::CloseFont;
            in >> op.id;
        } else if (word == "text") {
            op.kind = Kind::Text;
            std::string hex;
            in >> op.id >> op.of >> op.v[0] >> op.v[1] >> op.v[2] >> op.v[3] >> hex;
            op.text = FromHex(hex);
        } else if (word == "svg") {
            op.kind = Kind::Svg;
            in >> op.id >> op.text >> op.v[0] >> op.v[1];
        } else if (word == "blank") {
            op.kind = Kind::Blank;
            in >> op.id >> op.v[0] >> op.v[1] >> op.v[2];
        } else if (word == "convert") {
            op.kind = Kind::Convert;
            in >> op.id >> op.of >> op.v[0];
        } else if (word == "free") {
            op.kind = Kind::Free;
            in >> op.id;
        } else if (word == "texture") {
            op.kind = Kind::Texture;
            in >> op.id >> op.v[0] >> op.v[1] >> op.v[2] >> op.v[3];
        } else if (word == "fromsurface") {
            op.kind = Kind::FromSurface;
            in >> op.id >> op.of;
        } else if (word == "update") {
            // The value is the pitch, the bytes from one row to the next; the rectangle after it
            // may be "-" for the whole texture.
            op.kind = Kind::Update;
            in >> op.id >> op.of >> op.v[0];
            op.hasA = ReadRect(in, op.a);
        } else if (word == "destroy") {
            op.kind = Kind::Destroy;
            in >> op.id;
        } else if (word == "tblend" || word == "tscale" || word == "talpha") {
            op.kind = word == "tblend" ? Kind::TexBlend : word == "tscale" ? Kind::TexScale : Kind::TexAlpha;
            in >> op.id >> op.v[0];
        } else if (word == "tcolor") {
            op.kind = Kind::TexColor;
            in >> op.id >> op.v[0] >> op.v[1] >> op.v[2];
        } else if (word == "clip") {
            op.kind = Kind::Clip;
            op.hasA = ReadRect(in, op.a);
        } else if (word == "color") {
            op.kind = Kind::Color;
            in >> op.v[0] >> op.v[1] >> op.v[2] >> op.v[3];
        } else if (word == "blend") {
            op.kind = Kind::Blend;
            in >> op.v[0];
        } else if (word == "clear") {
            op.kind = Kind::Clear;
        } else if (word == "fill") {
            op.kind = Kind::Fill;
            op.hasA = ReadRect(in, op.a);
        } else if (word == "copy") {
            op.kind = Kind::Copy;
            in >> op.id;
            // "copy 5 - 0 0 64 64" thus draws all of texture 5 into a 64 x 64 square at the
            // origin.
            op.hasA = ReadRect(in, op.a);
            op.hasB = ReadRect(in, op.b);
        } else if (word == "copyex") {
            op.kind = Kind::CopyEx;
            in >> op.id;
            op.hasA = ReadRect(in, op.a);
            // As in ReadRect, the first word is read as text to tell "-" from a number, but here
            // the numbers are floats.
            std::string first;
            in >> first;
            if (first != "-") {
                op.hasB = true;
                op.fb.x = std::strtof(first.c_str(), nullptr);
                op.fb.y = ReadFloat(in);
                op.fb.w = ReadFloat(in);
                op.fb.h = ReadFloat(in);
            }
            std::string angle, cx;
            in >> angle >> cx;
            op.angle = std::strtod(angle.c_str(), nullptr);
            // A dash stands for both coordinates. Without a centre SDL turns the picture about the
            // middle of its destination.
            if (cx != "-") {
                op.hasCenter = true;
                op.center.x = std::strtof(cx.c_str(), nullptr);
                op.center.y = ReadFloat(in);
            }
            in >> op.v[0];
        } else if (word == "geometry") {
            op.kind = Kind::Geometry;
            in >> op.id >> op.v[0] >> op.v[1];
            // Taken before this op's own data is added: after a first geometry of 4 vertices and 6
            // indices, the second starts at 4 and 6. The indices themselves count from the op's
            // own first vertex, as Make passes a pointer to that vertex.
            op.firstVertex = vertices.size();
            op.firstIndex = indices.size();
            for (int i = 0; i < op.v[0]; ++i) {
                SDL_Vertex vx{};
                vx.position.x = ReadFloat(in);
                vx.position.y = ReadFloat(in);
                // Read as whole numbers first, since extracting into a Uint8 would take a single
                // character instead of a number.
                unsigned r = 0, g = 0, b = 0, a = 0;
                in >> r >> g >> b >> a;
                vx.color = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                            static_cast<Uint8>(a)};
                vx.tex_coord.x = ReadFloat(in);
                vx.tex_coord.y = ReadFloat(in);
                vertices.push_back(vx);
            }
            for (int i = 0; i < op.v[1]; ++i) {
                int index = 0;
                in >> index;
                indices.push_back(index);
            }
        } else if (word == "read") {
            op.kind = Kind::Read;
            in >> op.v[0] >> op.v[1] >> op.v[2];
            op.hasA = ReadRect(in, op.a);
        } else if (word == "flush") {
            op.kind = Kind::Flush;
        } else if (word == "present") {
            op.kind = Kind::Present;
        } else {
            // An unknown word or an empty line adds no op.
            continue;
        }
        ops.push_back(std::move(op));
        // Looks at the stored op because the local one has just been moved from.
        if (firstOnly && ops.back().kind == Kind::Present) break;
    }
}

// Keeps only the surfaces, textures and fonts that end in a drawn texture.
void LeaveOutUndrawn() {
    // Three passes: find the textures drawn, follow them back to their surfaces and fonts, then
    // filter. The sets hold ids alone, so everything done to one id is kept or dropped together,
    // its making along with its freeing.
    std::unordered_set<int> drawn, surfacesUsed, fontsUsed;
    for (const Op& op : ops) {
        if ((op.kind == Kind::Copy || op.kind == Kind::CopyEx || op.kind == Kind::Geometry) && op.id)
            drawn.insert(op.id);
    }
    // Backwards: a texture's surface, a converted surface's source, a text's font.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
        // The order matters. With svg 3, convert 4 from 3, update texture 7 from 4 and copy 7,
        // going backwards marks 4 and then 3. Going forwards would meet the convert before 4 was
        // marked, and picture 3 would be lost.
        const Op& op = *it;
        if ((op.kind == Kind::Update || op.kind == Kind::FromSurface) && drawn.count(op.id) && op.of)
            surfacesUsed.insert(op.of);
        if (op.kind == Kind::Convert && surfacesUsed.count(op.id) && op.of) surfacesUsed.insert(op.of);
        if (op.kind == Kind::Text && surfacesUsed.count(op.id)) fontsUsed.insert(op.of);
    }
    std::vector<Op> kept;
    kept.reserve(ops.size());
    for (Op& op : ops) {
        bool keep = true;
        switch (op.kind) {
            case Kind::Font:
            case Kind::CloseFont:
                keep = fontsUsed.count(op.id) > 0;
                break;
            case Kind::Text:
            case Kind::Svg:
            case Kind::Blank:
            case Kind::Convert:
            case Kind::Free:
                keep = surfacesUsed.count(op.id) > 0;
                break;
            case Kind::Texture:
            case Kind::FromSurface:
            case Kind::Update:
            case Kind::Destroy:
            case Kind::TexBlend:
            case Kind::TexScale:
            case Kind::TexColor:
            case Kind::TexAlpha:
                keep = drawn.count(op.id) > 0;
                break;
            // Calls on the window or the renderer, draws and presents included, stay.
            default:
                break;
        }
        if (keep) kept.push_back(std::move(op));
    }
    // The vertices and indices are left alone, so the offsets in the kept ops still hold.
    ops = std::move(kept);
}

// Pictures are found only if the log's hashes were computed in the same way. Bytes are taken
// unsigned so that those above 127 are not sign-extended, and the product wraps at 64 bits.
uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Everything the replay holds between animation frames. The font, surface and texture tables are
// indexed by the log's ids, null where nothing was made or it has been freed; next is the op to
// make next, and frames counts the calls of Frame.
struct State {
    std::unordered_map<std::string, std::string> svgs;  // by hash, as the log names them
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<TTF_Font*> fonts;
    std::vector<SDL_Surface*> surfaces;
    std::vector<SDL_Texture*> textures;
    std::vector<int> textureHeights;
    // Scratch memory shared by uploads without a surface and by read-backs. It is not cleared
    // between uses, so only its size can be relied on.
    std::vector<unsigned char> blank;
    size_t next = 0;
    int frames = 0;
};
State state;

// Grows the table when the id lies past its end, with 1024 entries to spare so that rising ids
// seldom cause a resize: id 10 on an empty table makes 1034. New entries are null or zero. The
// reference holds only until the same table grows again, and the id must not be negative.
template <typename T>
T& At(std::vector<T>& v, int id) {
    if (id >= static_cast<int>(v.size())) v.resize(static_cast<size_t>(id) + 1024);
    return v[static_cast<size_t>(id)];
}

// Must run before the first Svg op is made. Files with equal bytes share an entry, and a folder
// that cannot be opened leaves the map empty instead of throwing.
void ReadPictures() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kArt, ec)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Sixteen digits and the closing null. The zero padding matters, as the lookup compares
        // the whole string with the log's.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv(bytes)));
        state.svgs[hash] = std::move(bytes);
    }
}

// Only ever grows; the pointer holds until a call that asks for more.
unsigned char* Blank(size_t bytes) {
    if (state.blank.size() < bytes) state.blank.resize(bytes);
    return state.blank.data();
}

// Makes one op again; false at a present.
bool Make(const Op& op) {
    State& s = state;
    // Read on entry, so it is null until a Renderer op has succeeded, and a new renderer is seen
    // from the next op on.
    SDL_Renderer* r = s.renderer;
    switch (op.kind) {
        case Kind::Window:
            s.window = SDL_CreateWindow("Whirlwood", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, op.v[0],
                                        op.v[1], static_cast<Uint32>(op.v[2]));
            // The log has no word for showing a window, so one whose flags make it hidden is shown
            // here.
            if (s.window) SDL_ShowWindow(s.window);
            break;
        case Kind::Renderer:
            // SDL lets a window have one renderer at a time, so the old one has to go first.
            if (s.renderer) SDL_DestroyRenderer(s.renderer);
            s.renderer = SDL_CreateRenderer(s.window, op.v[0], static_cast<Uint32>(op.v[1]));
            break;
        case Kind::Size:
            SDL_SetWindowSize(s.window, op.v[0], op.v[1]);
            break;
        case Kind::Font:
            At(s.fonts, op.id) = TTF_OpenFontIndex(op.text.c_str(), op.v[0], op.v[1]);
            break;
        case Kind::CloseFont:
            // Bound by reference so that the table entry itself is cleared; a font that never
            // opened is passed over. Free and Destroy work the same way.
            if (TTF_Font*& f = At(s.fonts, op.id)) TTF_CloseFont(f), f = nullptr;
            break;
        case Kind::Text:
            // If the font did not open, no surface is made, and the ops that use it find null.
            if (TTF_Font* f = At(s.fonts, op.of)) {
                SDL_Color c{static_cast<Uint8>(op.v[0]), static_cast<Uint8>(op.v[1]),
                            static_cast<Uint8>(op.v[2]), static_cast<Uint8>(op.v[3])};
                At(s.surfaces, op.id) = TTF_RenderUTF8_Blended(f, op.text.c_str(), c);
            }
            break;
        case Kind::Svg: {
            auto found = s.svgs.find(op.text);
            // A hash with no picture leaves the surface unmade, and a later update from it uploads
            // scratch bytes instead.
            if (found == s.svgs.end()) break;
            SDL_RWops* rw = SDL_RWFromConstMem(found->second.data(), static_cast<int>(found->second.size()));
            At(s.surfaces, op.id) = rw ? IMG_LoadSizedSVG_RW(rw, op.v[0], op.v[1]) : nullptr;
            // The loader leaves the stream open, so it is closed here. This frees only the stream,
            // as the bytes belong to the map.
            if (rw) SDL_RWclose(rw);
            break;
        }
        case Kind::Blank:
            At(s.surfaces, op.id) =
                SDL_CreateRGBSurfaceWithFormat(0, op.v[0], op.v[1], 32, static_cast<Uint32>(op.v[2]));
            break;
        case Kind::Convert:
            // The source stays alive after the conversion; its own Free op releases it.
            if (SDL_Surface* from = At(s.surfaces, op.of))
                At(s.surfaces, op.id) = SDL_ConvertSurfaceFormat(from, static_cast<Uint32>(op.v[0]), 0);
            break;
        case Kind::Free:
            if (SDL_Surface*& f = At(s.surfaces, op.id)) SDL_FreeSurface(f), f = nullptr;
            break;
        case Kind::Texture:
            At(s.textures, op.id) =
                SDL_CreateTexture(r, static_cast<Uint32>(op.v[0]), op.v[1], op.v[2], op.v[3]);
            At(s.textureHeights, op.id) = op.v[3];
            break;
        case Kind::FromSurface:
            if (SDL_Surface* from = At(s.surfaces, op.of))
                At(s.textures, op.id) = SDL_CreateTextureFromSurface(r, from);
            break;
        case Kind::Update: {
            SDL_Texture* t = At(s.textures, op.id);
            if (!t) break;
            // Without a surface the upload still happens at its logged size, from scratch memory:
            // a pitch of 256 and 64 rows take 16384 bytes. The picture may then differ from the
            // game's, but the amount of data sent does not.
            SDL_Surface* from = op.of ? At(s.surfaces, op.of) : nullptr;
            const void* pixels = from ? from->pixels : nullptr;
            if (!pixels) {
                int h = op.hasA ? op.a.h : At(s.textureHeights, op.id);
                pixels = Blank(static_cast<size_t>(op.v[0]) * static_cast<size_t>(h));
            }
            SDL_UpdateTexture(t, op.hasA ? &op.a : nullptr, pixels, op.v[0]);
            break;
        }
        case Kind::Destroy:
            if (SDL_Texture*& t = At(s.textures, op.id)) SDL_DestroyTexture(t), t = nullptr;
            break;
        case Kind::TexBlend:
            SDL_SetTextureBlendMode(At(s.textures, op.id), static_cast<SDL_BlendMode>(op.v[0]));
            break;
        case Kind::TexScale:
            SDL_SetTextureScaleMode(At(s.textures, op.id), static_cast<SDL_ScaleMode>(op.v[0]));
            break;
        case Kind::TexColor:
            SDL_SetTextureColorMod(At(s.textures, op.id), static_cast<Uint8>(op.v[0]),
                                   static_cast<Uint8>(op.v[1]), static_cast<Uint8>(op.v[2]));
            break;
        case Kind::TexAlpha:
            SDL_SetTextureAlphaMod(At(s.textures, op.id), static_cast<Uint8>(op.v[0]));
            break;
        case Kind::Clip:
            SDL_RenderSetClipRect(r, op.hasA ? &op.a : nullptr);
            break;
        case Kind::Color:
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(op.v[0]), static_cast<Uint8>(op.v[1]),
                                   static_cast<Uint8>(op.v[2]), static_cast<Uint8>(op.v[3]));
            break;
        case Kind::Blend:
            SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(op.v[0]));
            break;
        case Kind::Clear:
            SDL_RenderClear(r);
            break;
        case Kind::Fill:
            SDL_RenderFillRect(r, op.hasA ? &op.a : nullptr);
            break;
        case Kind::Copy:
            SDL_RenderCopy(r, At(s.textures, op.id), op.hasA ? &op.a : nullptr, op.hasB ? &op.b : nullptr);
            break;
        case Kind::CopyEx:
            SDL_RenderCopyExF(r, At(s.textures, op.id), op.hasA ? &op.a : nullptr, op.hasB ? &op.fb : nullptr,
                              op.angle, op.hasCenter ? &op.center : nullptr,
                              static_cast<SDL_RendererFlip>(op.v[0]));
            break;
        case Kind::Geometry:
            // With no indices SDL takes the vertices in order, three to a triangle, so a count of
            // zero must go with a null pointer.
            SDL_RenderGeometry(r, op.id ? At(s.textures, op.id) : nullptr, vertices.data() + op.firstVertex,
                               op.v[0], op.v[1] ? indices.data() + op.firstIndex : nullptr, op.v[1]);
            break;
        case Kind::Read: {
            // Pitch times height gives the bytes needed. The pixels are not used; the call is made
            // for its cost, as SDL has to carry out its queued drawing before it can read.
            unsigned char* pixels = Blank(static_cast<size_t>(op.v[1]) * static_cast<size_t>(op.v[2]));
            SDL_RenderReadPixels(r, op.hasA ? &op.a : nullptr, static_cast<Uint32>(op.v[0]), pixels, op.v[1]);
            break;
        }
        case Kind::Flush:
            SDL_RenderFlush(r);
            break;
        case Kind::Present:
            SDL_RenderPresent(r);
            // Ends the loop in Frame, so that the browser gets control back after each present.
            return false;
    }
    return true;
}

// Defines a JavaScript function that can be called from C++; a page can poll the value it sets.
EM_JS(void, w5_replay_done, (int frames), { Module.replayDone = frames; });

// Called once per animation frame, it makes ops up to and including the next present. The index
// moves on before the result is tested, so the next call starts after that present. Ops left after
// the last present count as one more frame: two presents and a trailing destroy give 3.
void Frame() {
    State& s = state;
    while (s.next < ops.size() && Make(ops[s.next++])) {
    }
    ++s.frames;
    if (s.next < ops.size()) return;
    // The loop is stopped before the page is told, so the count it sees is final.
    emscripten_cancel_main_loop();
    w5_replay_done(s.frames);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "first") != 0 && std::strcmp(argv[2], "all") != 0)) {
        std::fprintf(stderr, "usage: bare LOG first|all\n");
        return 2;
    }
    // Parsing, filtering and reading the pictures come before SDL starts, so no replayed frame
    // includes them.
    Parse(argv[1], std::strcmp(argv[2], "first") == 0);
    LeaveOutUndrawn();
    if (ops.empty()) {
        std::fprintf(stderr, "bare: %s holds no calls\n", argv[1]);
        return 2;
    }
    ReadPictures();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    // The window and its renderer are made before the first frame, as the game makes them.
    while (state.next < ops.size() && !state.renderer) Make(ops[state.next++]);
    // Reached with no renderer if the log never names one or if SDL could not create it. Otherwise
    // the setup loop stopped right after the renderer, and Frame carries on from there.
    if (!state.renderer) {
        std::fprintf(stderr, "bare: no renderer (%s)\n", SDL_GetError());
        return 1;
    }
    // A rate of 0 ties the calls to the browser's animation frames. The final 1 keeps this call
    // from returning, so the line after it is not reached in the normal course; what Frame needs
    // is global and does not depend on main's locals.
    emscripten_set_main_loop(&Frame, 0, 1);
    return 0;
}
