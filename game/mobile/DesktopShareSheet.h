#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/ShareSheet.h"

namespace VarnelGames {

// The share sheet on a desktop, which has none: the text goes on the clipboard (when a window is
// open; headless there is no clipboard), a copy of the picture is kept where the player keeps
// pictures (only once told where: see KeepCopiesIn), and a notice at the top edge says so for a
// few seconds. Every opening is in the trace as `share`. Nothing is ever run in a shell.
//
// The picture the request names lies in the game's cache, which may be emptied at any time and
// is no place to send a player to; the notice never names it.
class DesktopShareSheet : public ShareSheet {
public:
    static constexpr const char* kFolderName = "Whirlwood";

    void Open(const ShareRequest& request) override;

    // Keeps a copy of every shared picture in `pictures`/Whirlwood from now on, named in the
    // notice from `home` ("~/Pictures/..."); nothing stops it. Only a window on the player's own
    // folders asks for it, so headless runs and tests never write where the player's pictures are.
    void KeepCopiesIn(std::optional<std::filesystem::path> pictures, std::filesystem::path home);

    // The notice on screen now, if any.
    engine::SceneObject* Notice() const { return notice_.Get(); }

private:
    std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& picture) const;
    void ShowNotice(const std::optional<std::filesystem::path>& kept, bool onClipboard);

    engine::Ref<engine::SceneObject> notice_;
    std::optional<std::filesystem::path> pictures_;
    std::filesystem::path home_;
};

}  // namespace VarnelGames
