#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestTree.h"

using namespace engine;
using namespace uitest;

// The engine itself brings no widget layer: whoever builds it installs one, once.
TEST(UIEventSystemInstall, AnEngineHasTheLayerOnlyOnceInstalledAndASecondInstallKeepsTheFirst) {
    Engine e;
    EXPECT_EQ(e.GetModule<UIEventSystem>(), nullptr);
    Frames(e, 2);  // a world without widgets runs without the layer

    UIEventSystem& ui = UIEventSystem::Install(e);
    EXPECT_EQ(&UIEventSystem::Install(e), &ui);
    EXPECT_EQ(&UIEventSystem::Of(e), &ui);
    EXPECT_EQ(e.GetModule<UIEventSystem>(), &ui);

    Canvas& canvas = MakeCanvas(e);
    CountingButton b;
    MakeButton(b, canvas.Owner(), "button", {}, {200, 100});
    Frames(e);
    Tap(e, {0.5f, 0.5f});
    Frames(e);
    EXPECT_EQ(b.clicks, 1);
    EXPECT_TRUE(e.GetInput().PointerTakenByWidget());
    EXPECT_EQ(ui.Canvases().size(), 1u);
}
