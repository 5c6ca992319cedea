/*
 * Switches the overlay object on and off and keeps no flag of its own; without an object, nothing
 * happens and it counts as not showing.
 */
#include "game/screens/PauseOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"

namespace VarnelGames {

void PauseOverlay::DeclareSettings(engine::SettingsVisitor& v) { v.Field("pauseUI", pauseUI); }

void PauseOverlay::Show() {
    if (engine::SceneObject* ui = pauseUI.Get()) ui->SetActive(true);
}

void PauseOverlay::Hide() {
    if (engine::SceneObject* ui = pauseUI.Get()) ui->SetActive(false);
}

bool PauseOverlay::Showing() const {
    const engine::SceneObject* ui = pauseUI.Get();
    // An overlay switched on under an inactive parent counts as not showing.
    return ui && ui->ActiveInHierarchy();
}

}  // namespace VarnelGames
