/*
 * Keeps the process's one share sheet in a function-local static; Current() builds the desktop one
 * when the slot is empty, and Install destroys the sheet it replaces.
 */
#include "game/mobile/ShareSheet.h"

#include "game/mobile/DesktopShareSheet.h"

namespace VarnelGames {

namespace {
std::unique_ptr<ShareSheet>& Installed() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}
}  // namespace

ShareSheet& ShareSheet::Current() {
    auto& sheet = Installed();
    if (!sheet) sheet = std::make_unique<DesktopShareSheet>();
    return *sheet;
}

void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }

}  // namespace VarnelGames
