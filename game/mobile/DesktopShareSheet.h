#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include "game/mobile/ShareSheet.h"

namespace VarnelGames {

// The share sheet on a desktop, which has none: the picture already lies where the request
// names it, the text goes on the clipboard (when a window is open; headless there is no
// clipboard), and a notice says where the picture is for a few seconds. Every opening is in the
// trace as `share`. Nothing is ever run in a shell.
//
// The notice is a dark strip across the screen a little above its middle, where the game-over
// panel shows the picture just shared, on a canvas of its own above every panel, within the safe
// area; it takes no presses, so the panel under it stays in use.
class DesktopShareSheet : public ShareSheet {
public:
    static constexpr float kNoticeSeconds = 4.0f;
    static constexpr int kNoticeLayer = engine::Canvas::kDefaultSortingLayer + 10;
    // Where the strip's middle lies, as a part of the screen's height from the bottom.
    static constexpr float kNoticeHeight = 0.55f;

    void Open(const ShareRequest& request) override;

    // The notice on screen now, if any.
    engine::SceneObject* Notice() const { return notice_.Get(); }

private:
    void ShowNotice(const ShareRequest& request, bool onClipboard);

    engine::Ref<engine::SceneObject> notice_;
};

}  // namespace VarnelGames
