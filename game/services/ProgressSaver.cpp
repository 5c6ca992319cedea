#include "game/services/ProgressSaver.h"

#include "engine/platform/Platform.h"

#include "game/run/GameManager.h"

namespace VarnelGames {

void ProgressSaver::Awake() {
    SubscribeWhileEnabled<&ProgressSaver::GameManager_GameStateChanged>(GameManager::GameStateChanged);
}

void ProgressSaver::GameManager_GameStateChanged(GameState obj) {
    if (obj == GameState::FinishState || obj == GameState::GameOver) StartTask(SavingProgress());
}

engine::FrameTask ProgressSaver::SavingProgress() {
    // The announcement comes first in FinishState and GameOver; the save points and the stage
    // counter are written after it, within the same call.
    co_await engine::NextFrame{};
    engine::Platform::Prefs().SaveInBackground();
}

}  // namespace VarnelGames
