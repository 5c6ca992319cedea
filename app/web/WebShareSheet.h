#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/ShareSheet.h"

namespace whirlwood {

// The share sheet of a browser's page. Where the browser can share a file (the Web Share API's
// navigator.canShare says so), its own sheet gets the picture, the subject and the text, and
// the game shows nothing of its own. Elsewhere the picture is downloaded as kFileName and the
// text copied to the clipboard, and the game's notice at the top edge says which of the two
// happened. Every opening is in the trace as `share`, as on the desktop, and the page's console
// gets one line (console.info, "whirlwood: share: ...") of which way the picture went.
class WebShareSheet : public VarnelGames::ShareSheet {
public:
    static constexpr const char* kFileName = "whirlwood.png";

    void Open(const VarnelGames::ShareRequest& request) override;

    // The notice on screen now, if any.
    engine::SceneObject* Notice() const { return notice_.Get(); }

private:
    engine::Ref<engine::SceneObject> notice_;
};

}  // namespace whirlwood
