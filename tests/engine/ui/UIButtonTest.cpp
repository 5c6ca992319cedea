/*
 * Drives a button with taps, presses, moves and releases, and checks when its click comes, how it
 * looks while held or disabled, and where its rect lies. Input handed to the engine takes effect
 * in the next frame run, so the tests give the input, run frames, and then read the click counter
 * that MakeButton ties to the button. Positions are written in canvas units and turned into view
 * coordinates by ViewOf. Each test has an engine of its own, so no press or click carries over
 * from one to the next.
 */
#include "engine/ui/UIButton.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UIText.h"

using namespace engine;
using namespace uitest;

namespace {

// Canvas units of the 720 x 1280 reference output: a button of 200 x 100 in the middle.
const Vector2 kCentre = ViewOf({360, 640});
const Vector2 kInsideEdge = ViewOf({455, 640});  // inside, 5 units from its right edge
const Vector2 kOutside = ViewOf({360, 300});

// Members are built in the order they are declared, so engine has to stay above canvas, whose
// initialiser already uses it. The button comes last, in the constructor body, under the finished
// canvas.
struct ButtonScene {
    Engine engine;
    Canvas* canvas = &MakeCanvas(engine);
    CountingButton b;
    ButtonScene() { MakeButton(b, canvas->Owner(), "button", {}, {200, 100}); }
};

// The handler a template's button calls, counted per copy.
class Counter : public Behaviour {
    ENGINE_COMPONENT(Counter)
public:
    int count = 0;
    void PlayBtn() { ++count; }
};

}  // namespace

TEST(UIButton, ATapClicksInTheFrameItArrives) {
    ButtonScene s;
    Frames(s.engine);
    Tap(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 1);
    // Frames count from 0: the first Frames call ran frame 0, so the tap is handled, and clicks,
    // in frame 1.
    EXPECT_EQ(s.b.clickedInFrame, 1u);
    EXPECT_TRUE(s.engine.GetInput().PointerTakenByWidget());
    EXPECT_TRUE(s.engine.GetInput().GetPointerDown()) << "the world still sees the press";
    EXPECT_FALSE(s.b.button->IsPressed());
    // Idle frames after the tap must not repeat its click.
    Frames(s.engine, 3);
    EXPECT_EQ(s.b.clicks, 1);
}

TEST(UIButton, APressClicksWhenItIsReleasedOverTheButton) {
    ButtonScene s;
    Press(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 0);
    EXPECT_TRUE(s.b.button->IsPressed());
    EXPECT_EQ(UIEventSystem::Of(s.engine).PressedButton(), s.b.button);
    Move(s.engine, kInsideEdge);
    Frames(s.engine, 5);
    EXPECT_EQ(s.b.clicks, 0);
    Release(s.engine, kInsideEdge);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 1);
    // The press took frame 0 and the held frames were 1 to 5, so the release, and the click with
    // it, falls in frame 6.
    EXPECT_EQ(s.b.clickedInFrame, 6u);
    EXPECT_EQ(UIEventSystem::Of(s.engine).PressedButton(), nullptr);
}

TEST(UIButton, NoClickWhenTheButtonCannotBePressedByTheRelease) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> meanwhile;
        Vector2 release;
    };
    // Where a case changes the button or its canvas, the pointer comes up at the button's centre.
    // The position alone would allow a click there, so the change made during the hold must be
    // what prevents it.
    const std::vector<Case> cases = {
        {"released elsewhere", [](ButtonScene&) {}, kOutside},
        {"made non-interactable", [](ButtonScene& s) { s.b.button->interactable = false; }, kCentre},
        {"non-interactable and back",
         [](ButtonScene& s) {
             s.b.button->interactable = false;
             // This frame runs while the button is off. The held press has to be lost then, and
             // not come back with the flag.
             Frames(s.engine);
             s.b.button->interactable = true;
         },
         kCentre},
        {"hidden", [](ButtonScene& s) { s.b.button->Owner().SetActive(false); }, kCentre},
        {"hidden and shown again",
         [](ButtonScene& s) {
             s.b.button->Owner().SetActive(false);
             Frames(s.engine);
             s.b.button->Owner().SetActive(true);
         },
         kCentre},
        {"its canvas hidden", [](ButtonScene& s) { s.canvas->Owner().SetActive(false); }, kCentre},
        {"destroyed", [](ButtonScene& s) { s.engine.DestroyNow(s.b.button->Owner()); }, kCentre},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        Press(s.engine, kCentre);
        Frames(s.engine);
        // The frame before this makes the button pressed, and the one after lets the change take
        // effect ahead of the release.
        c.meanwhile(s);
        Frames(s.engine);
        Release(s.engine, c.release);
        Frames(s.engine);
        // The counter lives in the scene and not in the button's object, so it can still be read
        // when the button was destroyed.
        EXPECT_EQ(s.b.clicks, 0) << c.name;
    }
}

TEST(UIButton, ANonInteractableButtonTakesThePressButNeverClicksAndShowsDimmed) {
    ButtonScene s;
    s.b.button->interactable = false;
    Tap(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 0);
    EXPECT_TRUE(s.engine.GetInput().PointerTakenByWidget());
    EXPECT_FALSE(s.b.button->IsInteractableNow());
    EXPECT_TRUE(s.b.button->IsVisible());
    // Red and alpha are both multiplied by 0.6 while the button cannot be pressed: {1, 0, 0, 1} is
    // drawn as {0.6, 0, 0, 0.6}.
    EXPECT_EQ(s.b.image->DrawnColor(), (Color{0.6f, 0.0f, 0.0f, 0.6f}));

    Tap(s.engine, kOutside);
    Frames(s.engine);
    EXPECT_FALSE(s.engine.GetInput().PointerTakenByWidget()) << "nothing there";
    EXPECT_TRUE(s.engine.GetInput().GetPointerDown());
}

TEST(UIButton, WhileHeldItsImageShrinksAndDarkensUntilReleasedOrDraggedOff) {
    HeadlessCanvas screen(720, 1280);
    Canvas& canvas = MakeCanvas(screen.engine);
    CountingButton b;
    MakeButton(b, canvas.Owner(), "button", {}, {200, 100});
    const Rgba red{255, 0, 0, 255};
    // The held tint is 0.8: 255 * 0.8 = 204.
    const Rgba darkRed{204, 0, 0, 255};
    // Pixels just inside the button's edge, and at its middle.
    auto edge = [&] { return screen.At(458, 640); };
    auto middle = [&] { return screen.At(360, 640); };

    screen.Draw();
    EXPECT_EQ(edge(), red);
    Press(screen.engine, kCentre);
    screen.Draw();
    // The button spans x 260 to 460. At 0.92 its half width of 100 becomes 92, so the right edge
    // moves in to 452 and the pixel at 458 shows the background.
    EXPECT_EQ(edge(), HeadlessCanvas::kBackground) << "scaled to 0.92 about its pivot";
    EXPECT_TRUE(Near(middle(), darkRed)) << middle();
    Move(screen.engine, kOutside);
    screen.Draw();
    EXPECT_EQ(edge(), red) << "dragged off: shown released";
    // This point is at x 455, past the shrunken edge at 452 but within the full one at 460. The
    // release below still clicks there, although the image no longer reaches the pointer.
    Move(screen.engine, kInsideEdge);
    screen.Draw();
    EXPECT_TRUE(Near(middle(), darkRed)) << "back over it";
    Release(screen.engine, kInsideEdge);
    screen.Draw();
    EXPECT_EQ(edge(), red);
    EXPECT_EQ(middle(), red);
    EXPECT_EQ(b.clicks, 1) << "the press still clicks where it could come back";
}

TEST(UIButton, ThePressGoesToTheTopmostRaycastTargetAndTheButtonAboveIt) {
    ButtonScene s;
    Canvas& canvas = *s.canvas;
    // A label on the button presses the button.
    UIRect& label = Placed(s.b.button->Owner(), "label", {0.5f, 0.5f}, {}, {200, 100});
    // The label covers the whole button and is hit first; the press then goes up the tree to the
    // button that is its parent.
    label.Owner().AddComponent<UIText>("Play").raycastTarget = true;
    Tap(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 1) << "through its label";

    // An image that is no raycast target lets presses through.
    UIImage& glass = Box(canvas.Owner(), "glass", {}, {720, 1280}, {0, 0, 0, 0.5f});
    glass.raycastTarget = false;
    Tap(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 2);

    // One that is takes them, even when clear, and a later button over it takes its own.
    glass.raycastTarget = true;
    glass.color.a = 0.0f;
    CountingButton over;
    // Centred at x 410, this one spans 310 to 510. It covers the tap at 360 but leaves the first
    // button's 260 to 310 to the glass, where the tap at 270 lands.
    MakeButton(over, canvas.Owner(), "over", {50, 0}, {200, 100});
    Tap(s.engine, kCentre);
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 2) << "under the glass";
    EXPECT_EQ(over.clicks, 1);
    Tap(s.engine, ViewOf({270, 640}));  // only the first button, under the glass
    Frames(s.engine);
    EXPECT_EQ(s.b.clicks, 2);
    EXPECT_FALSE(s.engine.GetInput().PointerTakenByWidget()) << "the glass is no button";
}

TEST(UIButton, ItsRectIsGivenInViewCoordinatesAndPixels) {
    HeadlessCanvas screen(360, 800);  // 9:16 view of 360 x 640, bars above and below
    Canvas& canvas = MakeCanvas(screen.engine);
    CountingButton b;
    // The centre is at (180, 960) in canvas units, so the button spans x 80 to 280 and y 910 to
    // 1010, counted from the bottom.
    MakeButton(b, canvas.Owner(), "button", {-180, 320}, {200, 100});
    UIBox px = b.button->PixelRect();
    EXPECT_NEAR(px.x, 40.0f, 1e-3f);
    // Pixels count from the top, at half a pixel per unit: the bar's 80 and (1280 - 1010) * 0.5 =
    // 135 give 215.
    EXPECT_NEAR(px.y, 80.0f + (1280.0f - 1010.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(px.width, 100.0f, 1e-3f);
    EXPECT_NEAR(px.height, 50.0f, 1e-3f);
    UIBox view = b.button->ViewRect();
    EXPECT_NEAR(view.x, 80.0f / 720.0f, 1e-5f);
    // View coordinates leave out the bars and count from the bottom, so y is the button's lower
    // edge.
    EXPECT_NEAR(view.y, 910.0f / 1280.0f, 1e-5f);
    EXPECT_NEAR(view.width, 200.0f / 720.0f, 1e-5f);
    Tap(screen.engine, b.button->ViewCentre());
    Frames(screen.engine);
    EXPECT_EQ(b.clicks, 1);
}

TEST(UIButton, ATemplatesListenersCallIntoEachCopyAndCodeHandlersStayBehind) {
    Engine e;
    Canvas& canvas = MakeCanvas(e);
    SceneObject& cell = e.CreateTemplate("cell");
    cell.AddComponent<UIRect>().Place({0.5f, 0.5f}, {}, {200, 100});
    cell.AddComponent<UIImage>();
    Counter& handler = cell.AddComponent<Counter>();
    UIButton& button = cell.AddComponent<UIButton>();
    // The listener is bound to a method and a component, which lets a copy of the template call
    // its own Counter instead of this one.
    button.AddListener(Listener<>::Bind<&Counter::PlayBtn>(&handler));
    int codeCalls = 0;
    button.AddHandler([&codeCalls] { ++codeCalls; });

    SceneObject& copy = e.Instantiate(cell);
    copy.GetTransform().SetParent(&canvas.GetTransform(), false);
    Tap(e, kCentre);
    Frames(e);
    EXPECT_EQ(copy.GetComponent<Counter>()->count, 1);
    EXPECT_EQ(handler.count, 0);
    EXPECT_EQ(codeCalls, 0) << "a code handler is bound on each copy";

    // A handler with an argument.
    float delay = 0.0f;
    copy.GetComponent<UIButton>()->AddHandler([&delay] { delay = 1.0f; });
    Tap(e, kCentre);
    Frames(e);
    // The listener that came with the template and the handler added to the copy both run for this
    // click.
    EXPECT_EQ(copy.GetComponent<Counter>()->count, 2);
    EXPECT_EQ(delay, 1.0f);
}

TEST(UIButton, AHandlerThatDestroysItsButtonEndsTheClickSafely) {
    ButtonScene s;
    int later = 0;
    Engine* e = &s.engine;
    UIButton* b = s.b.button;
    // Added between the counting handler and the one below, so the button is destroyed while its
    // click still has handlers to run.
    b->AddHandler([e, b] { e->DestroyNow(b->Owner()); });
    b->AddHandler([&later] { ++later; });
    Tap(s.engine, kCentre);
    // The second frame runs with the button already gone.
    Frames(s.engine, 2);
    EXPECT_EQ(s.b.clicks, 1);
    EXPECT_EQ(later, 1) << "every handler of the click runs";
}
