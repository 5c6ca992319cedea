#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/ShareSheet.h"

namespace VarnelGames {

// The share sheet on a desktop, which has none: the picture already lies where the request
// names it, the text goes on the clipboard (when a window is open; headless there is no
// clipboard), and a notice says where the picture is for a few seconds. Every opening is in the
// trace as `share`. Nothing is ever run in a shell.
//
// The notice (a ScreenNotice) lies where the game-over panel shows the picture just shared.
class DesktopShareSheet : public ShareSheet {
public:
    void Open(const ShareRequest& request) override;

    // The notice on screen now, if any.
    engine::SceneObject* Notice() const { return notice_.Get(); }

private:
    void ShowNotice(const ShareRequest& request, bool onClipboard);

    engine::Ref<engine::SceneObject> notice_;
};

}  // namespace VarnelGames
