#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

void Key(Engine& e, const std::string& name) {
    e.GetInput().Queue({InputEvent::Kind::Key, {0.5f, 0.5f}, name});
}

// A panel with a default button and another one, and over it (drawn later) a second panel
// whose own default can be shown.
struct Panels {
    Engine engine;
    Canvas* canvas = &MakeCanvas(engine);
    CountingButton play;
    CountingButton other;
    CountingButton close;
    SceneObject* cover = nullptr;
    Panels() {
        MakeButton(play, canvas->Owner(), "play", {0, -200}, {200, 200});
        MakeButton(other, canvas->Owner(), "other", {0, 300}, {200, 100});
        play.button->isDefault = true;
        // The cover takes presses over the whole screen, as a panel's shade does.
        UIImage& shade = Box(canvas->Owner(), "cover", {}, {720, 1280}, {0, 0, 0, 0.5f});
        shade.Owner().AddComponent<UIButton>();
        cover = &shade.Owner();
        MakeButton(close, *cover, "close", {0, 100}, {120, 120});
        close.button->isDefault = true;
        cover->SetActive(false);
    }
};

}  // namespace

TEST(UIDefaultButton, EnterAndAPadsAPressTheDefaultOnceAndTakeTheKey) {
    for (const char* name : {"return", "keypad_enter", "pad_a"}) {
        Panels p;
        Frames(p.engine);
        Key(p.engine, name);
        Frames(p.engine);
        EXPECT_EQ(p.play.clicks, 1) << name;
        EXPECT_EQ(p.play.clickedInFrame, 1u) << name;
        EXPECT_EQ(p.other.clicks, 0) << name;
        EXPECT_TRUE(p.engine.GetInput().KeysTakenByWidget()) << name;
        Frames(p.engine);
        EXPECT_FALSE(p.engine.GetInput().KeysTakenByWidget()) << name;
        EXPECT_EQ(p.play.clicks, 1) << name;
    }
}

TEST(UIDefaultButton, OtherKeysPressNothing) {
    for (const char* name : {"space", "escape", "pad_b", "a"}) {
        Panels p;
        Key(p.engine, name);
        Frames(p.engine);
        EXPECT_EQ(p.play.clicks, 0) << name;
        EXPECT_FALSE(p.engine.GetInput().KeysTakenByWidget()) << name;
    }
}

// The key presses what a tap would reach: the panel on top, never a button under it.
TEST(UIDefaultButton, TheTopmostReachableDefaultIsPressed) {
    Panels p;
    UIEventSystem& ui = UIEventSystem::Of(p.engine);
    Frames(p.engine);
    EXPECT_EQ(ui.DefaultButton(), p.play.button);

    p.cover->SetActive(true);
    Frames(p.engine);
    EXPECT_EQ(ui.DefaultButton(), p.close.button);
    Key(p.engine, "return");
    Frames(p.engine);
    EXPECT_EQ(p.close.clicks, 1);
    EXPECT_EQ(p.play.clicks, 0);

    // The cover without a default of its own still hides the one under it.
    p.close.button->isDefault = false;
    EXPECT_EQ(ui.DefaultButton(), nullptr);
    Key(p.engine, "return");
    Frames(p.engine);
    EXPECT_EQ(p.play.clicks + p.close.clicks, 1);
    EXPECT_FALSE(p.engine.GetInput().KeysTakenByWidget()) << "nothing pressed, the key is free";

    p.cover->SetActive(false);
    p.play.button->interactable = false;
    EXPECT_EQ(ui.DefaultButton(), nullptr) << "a default that cannot be pressed is none";
    p.play.button->interactable = true;
    p.play.button->Owner().SetActive(false);
    EXPECT_EQ(ui.DefaultButton(), nullptr) << "nor one that is hidden";
}

// A key and a tap in one frame: the tap's click comes first, and the key presses what is then
// the default.
TEST(UIDefaultButton, AKeyAfterATapPressesTheDefaultTheTapLeft) {
    Panels p;
    p.other.button->AddHandler([&p] { p.cover->SetActive(true); });
    Frames(p.engine);
    Tap(p.engine, ViewOf({360, 940}));
    Key(p.engine, "pad_a");
    Frames(p.engine);
    EXPECT_EQ(p.other.clicks, 1);
    EXPECT_EQ(p.close.clicks, 1);
    EXPECT_EQ(p.play.clicks, 0);
}

TEST(UIDefaultButton, TheConfirmKeysCanBeChanged) {
    Panels p;
    UIEventSystem::Of(p.engine).SetConfirmKeys({"space"});
    Key(p.engine, "return");
    Frames(p.engine);
    EXPECT_EQ(p.play.clicks, 0);
    Key(p.engine, "space");
    Frames(p.engine);
    EXPECT_EQ(p.play.clicks, 1);
}
