#pragma once
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Where a frame is drawn: an SDL_Renderer and the size of its output in real pixels. Either a
// window's renderer, borrowed (the window owns it and must outlive the target), or a software
// renderer on a surface in memory, owned: real pixels with no display, no video driver and no
// SDL_Init at all.
class RenderTarget {
public:
    RenderTarget() = default;
    // A headless target of this many pixels; Valid() is false, and Error() says why, when SDL
    // cannot make one.
    static RenderTarget Headless(int width, int height);
    static RenderTarget Borrow(SDL_Renderer* renderer);

    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    bool Valid() const { return renderer_ != nullptr; }
    bool IsHeadless() const { return surface_ != nullptr; }
    const std::string& Error() const { return error_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The output in real pixels (a HiDPI window reports more pixels than points).
    bool OutputSize(int& width, int& height) const;
    // Shows the drawn frame in the window; a headless frame stays in memory.
    void Present();

private:
    void Release();

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool owned_ = false;
    std::string error_;
};

}  // namespace engine
