#include "app/PauseControl.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

#include "game/run/GameManager.h"
#include "game/screens/PauseOverlay.h"

#include "tests/game/playfield/PlayfieldFixture.h"
#include "tests/game/screens/ShopFixture.h"

using engine::InputEvent;
using engine::WindowSignals;
using whirlwood::PauseControl;

namespace {

constexpr HarnessScreen kScreen{180, 320, true};

// How bright the screen's lowest fifth is on average, 0..255: the playfield around the waiting
// knife, away from the overlay's sign and words.
double Brightness(engine::Renderer2D& renderer) {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels = renderer.ReadPixels(w, h);
    if (pixels.empty()) return -1.0;
    double sum = 0.0;
    size_t count = 0;
    for (size_t y = static_cast<size_t>(h) * 4 / 5; y < static_cast<size_t>(h); ++y) {
        for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
            const uint8_t* p = &pixels[(y * static_cast<size_t>(w) + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

WindowSignals FocusLost() {
    WindowSignals s;
    s.focusLost = true;
    return s;
}

VarnelGames::PauseOverlay* Overlay(GameHarness& h) {
    return h.Engine().FindFirst<VarnelGames::PauseOverlay>();
}

engine::SceneObject* Named(GameHarness& h, const std::string& name) {
    for (const auto& o : h.Engine().ActiveScene().Objects()) {
        if (o->IsAlive() && o->Name() == name) return o.get();
    }
    ADD_FAILURE() << "no " << name;
    return nullptr;
}

bool Covers(const engine::UIBox& outer, const engine::UIBox& inner) {
    return !inner.Empty() && inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() &&
           inner.YMax() <= outer.YMax();
}

void Queue(GameHarness& h, InputEvent::Kind kind, const std::string& key = "") {
    h.Engine().GetInput().Queue({kind, {0.5f, 0.5f}, key});
}

}  // namespace

// The window loses the player in the middle of a stage: the game stops, dimmed under the
// overlay, and coming back to the window is not enough to go on.
TEST(PauseControl, LosingTheWindowPausesUnderTheOverlayUntilTheNextTap) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    h.Frames(90);  // the cover has faded out
    ASSERT_TRUE(h.WaitUntilThrowable());
    const double playing = Brightness(*h.Renderer());
    PauseControl pause(h.Engine(), h.Renderer(), false);
    ASSERT_NE(Overlay(h), nullptr);
    EXPECT_FALSE(Overlay(h)->Showing());

    pause.Follow(FocusLost());
    EXPECT_TRUE(pause.Paused());
    EXPECT_TRUE(Overlay(h)->Showing());
    // Drawn at once, without a frame: the screen has gone dark under the overlay.
    EXPECT_LT(Brightness(*h.Renderer()), playing * 0.6) << playing;

    WindowSignals back;
    back.focusGained = true;
    back.didEnterForeground = true;
    pause.Follow(back);
    EXPECT_FALSE(pause.TakeInput());
    // A pointer that only moves or lets go wakes nothing.
    Queue(h, InputEvent::Kind::Move);
    Queue(h, InputEvent::Kind::Release);
    EXPECT_FALSE(pause.TakeInput());
    EXPECT_TRUE(pause.Paused());

    // The tap that resumes is the player's way back in, not a throw.
    Queue(h, InputEvent::Kind::Tap);
    EXPECT_TRUE(pause.TakeInput());
    EXPECT_FALSE(pause.Paused());
    EXPECT_FALSE(Overlay(h)->Showing());
    h.Frames(1);
    EXPECT_TRUE(h.Lines("throw").empty());
    EXPECT_NEAR(Brightness(*h.Renderer()), playing, playing * 0.1);
    h.Tap();
    h.Frames(1);
    EXPECT_EQ(h.Lines("throw").size(), 1u);
}

// A key or a pad button resumes too, and does nothing else: Escape on the home screen would
// quit, a pad's A would press Play.
TEST(PauseControl, AKeyResumesAndReachesNothing) {
    for (const char* key : {"escape", "pad_a", "pad_b", "return", "space"}) {
        SCOPED_TRACE(key);
        GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
        h.Start();
        h.Frames(1);
        PauseControl pause(h.Engine(), h.Renderer(), false);
        WindowSignals away;
        away.willEnterBackground = true;
        pause.Follow(away);
        ASSERT_TRUE(pause.Paused());
        Queue(h, InputEvent::Kind::Key, key);
        EXPECT_TRUE(pause.TakeInput());
        h.Frames(2);
        EXPECT_FALSE(h.Engine().QuitRequested());
        EXPECT_EQ(RunCtl().GameState(), VarnelGames::GameState::Prepare);
    }
}

// What was on its way to the game as the player left is dropped with the pause: it must not
// wake the game at once.
TEST(PauseControl, InputFromBeforeThePauseDoesNotResumeIt) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    h.Start();
    h.Frames(1);
    PauseControl pause(h.Engine(), h.Renderer(), false);
    Queue(h, InputEvent::Kind::Tap);
    pause.Follow(FocusLost());
    EXPECT_FALSE(pause.TakeInput());
    EXPECT_TRUE(pause.Paused());
}

// Bots, replays and runs with a limit must end by themselves: they never pause.
TEST(PauseControl, AScriptedRunNeverPauses) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    h.Start();
    h.Frames(1);
    PauseControl pause(h.Engine(), h.Renderer(), true);
    pause.Follow(FocusLost());
    EXPECT_FALSE(pause.Paused());
    EXPECT_FALSE(Overlay(h)->Showing());
}

// A paused window that changes size shows the overlay at the new size.
TEST(PauseControl, APausedScreenIsDrawnAgainAtItsNewSize) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    h.Start();
    h.Frames(1);
    PauseControl pause(h.Engine(), h.Renderer(), false);
    pause.Follow(FocusLost());
    ASSERT_TRUE(h.Renderer()->ResizeHeadless(320, 320));
    WindowSignals resized;
    resized.resized = true;
    pause.Follow(resized);
    EXPECT_EQ(h.Renderer()->LastMapping().outputWidth, 320);
    EXPECT_EQ(h.Renderer()->LastMapping().outputHeight, 320);
    EXPECT_TRUE(pause.Paused());
}

// The knife shop pauses under an overlay of its own.
TEST(PauseControl, TheShopHasItsOverlayToo) {
    GameHarness h(GameHarness::kSmallStages, {}, 1, kScreen, shop::kKnives);
    shop::StartAndOpen(h, 0);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Character");
    PauseControl pause(h.Engine(), h.Renderer(), false);
    pause.Follow(FocusLost());
    ASSERT_NE(Overlay(h), nullptr);
    EXPECT_TRUE(Overlay(h)->Showing());
}

// Paused on the home screen, the overlay must not read as a second Play button: its card hides
// the game's name and the real Play button, its sign is not Play's, and a desktop is told to
// click or press a key.
TEST(PauseControl, OnTheHomeScreenTheOverlayHidesPlayAndShowsItsOwnSign) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    h.Start();
    auto* play = shop::Button("PlayBtn");
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 120 && !play->IsInteractableNow(); ++i) h.Frames(1);
    h.Frames(30);  // the pop-in has settled
    ASSERT_TRUE(play->IsInteractableNow());
    PauseControl pause(h.Engine(), h.Renderer(), false);
    pause.Follow(FocusLost());
    ASSERT_TRUE(Overlay(h)->Showing());

    engine::SceneObject* card = Named(h, "PauseCard");
    ASSERT_NE(card, nullptr);
    const engine::UIBox cardBox = card->GetComponent<engine::UIRect>()->ViewRect();
    EXPECT_TRUE(Covers(cardBox, play->ViewRect())) << "the real Play button shows beside the card";
    for (const char* title : {"GameName", "Emblem"}) {
        engine::SceneObject* part = Named(h, title);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(Covers(cardBox, part->GetComponent<engine::UIRect>()->ViewRect())) << title << " shows";
    }
    EXPECT_NE(card->GetComponent<engine::UIImage>(), nullptr);
    for (auto* image : Overlay(h)->pauseUI->GetComponentsInChildren<engine::UIImage>()) {
        EXPECT_NE(image->sprite.Name(), "button_play") << image->Owner().Name();
    }
    std::string said;
    for (auto* text : Overlay(h)->pauseUI->GetComponentsInChildren<engine::UIText>())
        said += text->text + "|";
    EXPECT_EQ(said, "PAUSED|Click or press a key|to resume|");
}
