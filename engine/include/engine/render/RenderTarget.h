#pragma once
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct TargetState;  // the SDL side, in engine/render/sdl/SdlTarget.h
}

// Where a frame is drawn, and the size of its output in real pixels: a window's renderer,
// borrowed (the window owns it and must outlive the target; see Window::Target), or a software
// renderer on pixels in memory, owned: real pixels with no display, no video driver and no SDL
// video at all. Both are drawn the same way; only the target differs.
class RenderTarget {
public:
    RenderTarget();
    // A headless target of this many pixels; Valid() is false, and Error() says why, when SDL
    // cannot make one.
    static RenderTarget Headless(int width, int height);

    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    bool Valid() const;
    bool IsHeadless() const;
    const std::string& Error() const;
    // The output in real pixels (a HiDPI window reports more pixels than points).
    bool OutputSize(int& width, int& height) const;
    // Shows the drawn frame in the window; a headless frame stays in memory.
    void Present();

    // The engine's way to the SDL side; null for a moved-from target.
    detail::TargetState* State() const { return state_.get(); }

private:
    std::unique_ptr<detail::TargetState> state_;
};

}  // namespace engine
