#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Color.h"
#include "engine/render/Image.h"
#include "engine/render/PngFileWriter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ViewMapping.h"

namespace engine {

class Camera;
class Engine;

// Draws the frame (phase 6): the bars around the 9:16 view (the letterbox colour, and over it the
// main camera's letterbox picture when it has one), the main camera's background, then
// one draw list of everything the enabled Drawables on active objects of the active and
// persistent scenes add (templates never draw), by sorting layer, order and creation (see
// Drawable). What an opaque item over the whole view hides (the background, the items under it)
// is not drawn: no pixel would show it. Drawing reads the world and never changes it.
//
// After every scene load it rasterises what the loaded scenes and the templates may draw, at the
// size they would draw at now, enabled or not, and once more before the scene's first frame is
// drawn for what the first Start calls made (a shop's grid of entries), so that a new scene's
// first frames rasterise nothing; and it keeps those rasters while anything still needs them. A
// scene's rasters are kept after it goes, until it goes again, so that a return to it (the
// shop, the game after it) finds them.
//
// The same drawing goes to a window or to memory (RenderTarget). Present() shows it; it is a
// step of its own so that a frame can be read back (CapturePng, ReadPixels) before a window
// swaps it away. The textures belong to the target's renderer, so a borrowed one (a Window's)
// must outlive the engine that owns this module.
class Renderer2D : public EngineModule {
public:
    Renderer2D(Engine& engine, RenderTarget target);
    ~Renderer2D() override;
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Makes a renderer and hands it to the engine, which owns it from then on.
    static Renderer2D& Install(Engine& engine, RenderTarget target);

    void BeginFrame(double gameTime) override;
    void Render() override;
    void BeforeSceneUnload() override;
    void AfterSceneLoad() override;
    // Shows the last drawn frame in the window, once; nothing when no frame was drawn.
    void Present();
    // Draws the world as it stands, at the target's size now, without running a frame: a paused
    // window redraws with it after a resize or an expose, then presents.
    void Redraw();

    // What a capture takes: the 9:16 view, as the game's own screenshots show it, or the whole
    // output with its bars, for a person to look at how the view is framed.
    enum class CaptureArea { View, Output };
    // A capture on its way to its file: the write's ticket, and the pixels the file gets as an
    // image (RGBA; every alpha 255 when taken without alpha), so that a reader in this process
    // need not decode the file again. Both empty when nothing could be read.
    struct PngCapture {
        PngFileWriter::Ticket write;
        Image picture;
    };
    // The current frame's pixels of the 9:16 view (bars left out) or of the whole output, drawn
    // first if this frame has not been, to a PNG of 8-bit RGB, or RGBA with `withAlpha`; missing
    // folders are made. Where the widgets reach beyond the view (a tall phone, a tablet), the
    // view's picture is drawn once more for it with the widgets laid out in the view, as a 9:16
    // screen shows them, so that none is cut at the picture's edge; the frame is then drawn again
    // as the screen shows it. The pixels are read now; the file is written before this returns, or
    // as a job of the job pool when background writes are on (the ticket says when it lands).
    PngCapture CaptureToPng(const std::filesystem::path& file, bool withAlpha,
                            CaptureArea area = CaptureArea::View);
    // The same, written before it returns whatever the mode: true once the file is whole.
    bool CapturePng(const std::filesystem::path& file, bool withAlpha, CaptureArea area = CaptureArea::View);
    // Off by default, so that a headless run's files land at the same frame every run; a window
    // turns it on, so that no frame waits for a PNG to be encoded. Off again, or the renderer
    // gone, only once every write asked for has landed.
    void SetBackgroundPngWrites(bool on) { pngWriter_.SetBackground(on); }
    // Blocks until every capture asked for so far has reached its file (or failed).
    void WaitForPngWrites() { pngWriter_.WaitIdle(); }
    // RGBA bytes, rows from the top; empty (and 0 x 0) when there is nothing to read.
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // The same pixels as an image to draw (a screenshot shown in the game); empty when none.
    Image CaptureImage();

    // The 9:16 view's size in real pixels, as the next frame draws it.
    int ScreenWidth() const { return CurrentMapping().viewWidth; }
    int ScreenHeight() const { return CurrentMapping().viewHeight; }
    // The mapping for the target's size and the main camera, now.
    ViewMapping CurrentMapping() const;
    // The mapping the last frame was drawn with.
    const ViewMapping& LastMapping() const { return mapping_; }

    void SetLetterboxColor(Color color) { letterbox_ = color; }
    RenderTarget& Target() { return target_; }
    // A headless target takes a new size (a window's follows its window); every texture is
    // made again for it. False when the target is no headless one or the size cannot be made.
    bool ResizeHeadless(int width, int height);

    // Rasterises, at the current size, what every drawable of the loaded scenes and the
    // templates would draw, enabled or not; AfterSceneLoad does it when the engine draws.
    void PrepareTextures();
    // Items drawn in the last frame: those off the view, at alpha 0 or hidden under an opaque item
    // over the whole view are not; placeholders are.
    int LastDrawnItems() const { return lastDrawn_; }
    size_t TextureCount() const;
    // Rasterisations (pictures, images, text) done so far; a steady scene stops adding to it.
    uint64_t Rasterisations() const;
    // Lets every texture go, as a new screen would.
    void DropTextures();
    // Keeps rasterised pictures in `folder` across runs and reads them back from there, so that
    // a start rasterises only what it has never drawn at that size (see RasterFileCache). Off
    // until set: only a player's own window sets it, to its cache folder. No folder between
    // `root` and `folder` may be a link: through one, nothing is written or pruned.
    // False, with the reason, when one is: then no raster folder is kept.
    bool SetRasterFolder(const std::filesystem::path& folder, const std::filesystem::path& root,
                         std::string& reason);
    void SetRasterFolder(const std::filesystem::path& folder) {
        std::string ignored;
        SetRasterFolder(folder, {}, ignored);
    }
    // Pictures read back from the raster folder instead of rasterised, so far.
    uint64_t RasterFileReads() const;
    // Drawn frames a texture that nothing needs any more is kept for.
    static constexpr uint64_t kKeepFrames = 180;

private:
    struct Backend;  // the SDL side
    void Draw() { DrawAs(CurrentMapping(), true); }
    // Draws the world with the widgets laid out by `mapping`; `endsFrame`: the drawn frame
    // counts towards letting unused rasters go (a capture's extra drawing does not).
    void DrawAs(const ViewMapping& mapping, bool endsFrame);
    // The bars' picture, over the letterbox colour and under the view.
    void PaintLetterbox(const Camera* camera);
    bool EnsureDrawn();
    // RGBA bytes of `area` of the drawn frame, rows from the top, every alpha 255 when `opaque`;
    // empty when they cannot be read.
    std::vector<uint8_t> ReadArea(PixelRect area, bool opaque = false);
    // Every drawable of the loaded scenes and the templates, whatever its state, into `scratch`.
    void CollectEverything();
    // The same, of the active scene alone.
    void CollectActiveScene();
    // The pictures the loaded scenes gained since the load (made by the first Start calls).
    void PrepareStarted();
    // What the scenes draw at the current mapping, rasterised side by side and then taken in
    // order: every picture and text, or the pictures only.
    void PrepareSideBySide(bool picturesOnly);
    void KeepWhatIsNeeded();

    Engine& engine_;
    RenderTarget target_;  // before the backend: its textures go first
    std::unique_ptr<Backend> backend_;
    ViewMapping mapping_;
    Color letterbox_ = Color::Black();
    int lastDrawn_ = 0;
    uint64_t frame_ = 1;       // counts frames begun, from 1
    uint64_t drawnFrame_ = 0;  // frame_ of the last drawing; 0 before any
    bool presentPending_ = false;
    bool startedDue_ = false;  // a scene was loaded: the first frame prepares what its Start made
    // Held by the renderer alone: a job left for later frames sees through it whether the
    // renderer is still there.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    // Last, so it goes first: the renderer is gone only once the files handed to it are written.
    PngFileWriter pngWriter_;
};

}  // namespace engine
