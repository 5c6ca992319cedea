/*
 * Remembers the last state reported for a panel, so that repeated reports emit nothing.
 */
#include "game/screens/PanelTrace.h"

#include "engine/core/Engine.h"

namespace VarnelGames {

void PanelTrace::See(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (engine::Engine* e = engine::Engine::TryCurrent())
        e->Emit("panel", {{"name", name_}, {"visible", shown}});
}

}  // namespace VarnelGames
