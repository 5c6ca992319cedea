#include "game/mobile/DesktopShareSheet.h"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Platform.h"

#include "game/mobile/PictureCopy.h"
#include "game/mobile/PicturesFolder.h"
#include "game/mobile/ScreenNotice.h"

namespace VarnelGames {

namespace {

// 20250101-120000 (in the Whirlwood folder): the player's own clock, so pictures sort by when
// they were taken.
std::string PictureStem() {
    if (!engine::Platform::Installed()) return "picture";
    const engine::Clock& clock = engine::Platform::GetClock();
    const int64_t utc = clock.UtcNowMicros() / 1000000;
    const std::time_t local = static_cast<std::time_t>(utc + clock.LocalUtcOffsetSeconds());
    std::tm parts{};
    if (!gmtime_r(&local, &parts)) return "picture";
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts) == 0) return "picture";
    return stamp;
}

}  // namespace

void DesktopShareSheet::KeepCopiesIn(std::optional<std::filesystem::path> pictures,
                                     std::filesystem::path home) {
    pictures_ = std::move(pictures);
    home_ = std::move(home);
}

void DesktopShareSheet::Open(const ShareRequest& request) {
    engine::Engine& e = engine::Engine::Current();
    // Named from the data folder, as every picture in the trace; with the platform's own folders
    // the cache lies beside it, not in it, and the name starts with "..".
    const std::string traced =
        engine::Platform::Installed()
            ? engine::EventTrace::RelativePath(request.file, engine::Platform::GetFolders().DataFolder())
            : request.file.generic_string();
    e.Emit("share", {{"subject", request.subject}, {"text", request.text}, {"path", traced}});
    bool onClipboard = engine::Clipboard::SetText(request.text);
    ShowNotice(KeepCopy(request.file), onClipboard);
}

std::optional<std::filesystem::path> DesktopShareSheet::KeepCopy(const std::filesystem::path& picture) const {
    if (!pictures_) return std::nullopt;
    const std::filesystem::path folder = *pictures_ / kFolderName;
    std::string reason;
    std::optional<std::filesystem::path> kept = PictureCopy::Keep(picture, folder, PictureStem(), reason);
    if (!kept)
        std::cerr << "whirlwood: the shared picture is not kept in " << folder.string() << ": " << reason
                  << "\n";
    return kept;
}

void DesktopShareSheet::ShowNotice(const std::optional<std::filesystem::path>& kept, bool onClipboard) {
    engine::Engine& e = engine::Engine::Current();
    // A second share replaces the first one's notice rather than stacking on it.
    if (engine::SceneObject* old = notice_.Get()) e.DestroyNow(*old);

    // Two lines at most: the slim strip at the top covers nothing of the panel under it.
    std::vector<std::string> lines;
    if (kept) {
        lines.emplace_back("Saved in " + PicturesFolder::Short(kept->parent_path(), home_));
        lines.emplace_back(kept->filename().string() + (onClipboard ? ", text copied" : ""));
    } else {
        lines.emplace_back("Picture ready to share");
        if (onClipboard) lines.emplace_back("The text is on the clipboard");
    }
    notice_ = &ScreenNotice::Show("ShareNotice", std::move(lines), ScreenNotice::Place::Top);
}

}  // namespace VarnelGames
