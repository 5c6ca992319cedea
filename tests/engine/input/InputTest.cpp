/*
 * Checks how queued events turn into the pointer state of one frame. A test queues events, calls
 * BeginFrame to take them in, and then asks for down, up, held and positions. Down, up and a
 * widget's claim end with the next BeginFrame, whereas a press stays held until its release
 * arrives.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void Queue(Input& input, InputEvent::Kind kind, Vector2 at) { input.Queue({kind, at, ""}); }
}  // namespace

TEST(Input, ATapIsAPressAndAReleaseInOneFrame) {
    Input input;
    Queue(input, InputEvent::Kind::Tap, {0.2f, 0.3f});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointerUp());
    // The tap's release belongs to the same frame, so nothing is left to hold.
    EXPECT_FALSE(input.GetPointerHeld());
    EXPECT_EQ(input.PointerViewPosition(), (Vector2{0.2f, 0.3f}));
    // Nothing new is queued, so this call only ends the previous frame's down and up.
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerUp());
}

TEST(Input, APressIsHeldAcrossFramesWhileItMovesUntilItsRelease) {
    Input input;
    Queue(input, InputEvent::Kind::Press, {0.5f, 0.1f});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_TRUE(input.GetPointerHeld());
    EXPECT_EQ(input.HeldViewPosition(), (Vector2{0.5f, 0.1f}));

    // Moves queued together keep the last point.
    Queue(input, InputEvent::Kind::Move, {0.5f, 0.2f});
    Queue(input, InputEvent::Kind::Move, {0.5f, 0.3f});
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown()) << "down only in the frame it went down";
    EXPECT_TRUE(input.GetPointerHeld());
    // The two moves are merged into a single event carrying the later point, (0.5, 0.3).
    EXPECT_EQ(input.ThisFrame().size(), 1u);
    EXPECT_EQ(input.HeldViewPosition(), (Vector2{0.5f, 0.3f}));
    EXPECT_EQ(input.PointerViewPosition(), (Vector2{0.5f, 0.1f})) << "where it went down";

    Queue(input, InputEvent::Kind::Release, {0.5f, 0.4f});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointerHeld());
    EXPECT_EQ(input.PointerUpViewPosition(), (Vector2{0.5f, 0.4f}));
}

TEST(Input, TheFirstPressOfAFrameIsThePointersAndAWidgetsClaimLastsOneFrame) {
    Input input;
    // Gives the frame two downs and two ups. The down position comes from the first, (0.1, 0.1),
    // and the up position from the last, (0.9, 0.9).
    Queue(input, InputEvent::Kind::Press, {0.1f, 0.1f});
    Queue(input, InputEvent::Kind::Release, {0.1f, 0.1f});
    Queue(input, InputEvent::Kind::Tap, {0.9f, 0.9f});
    input.BeginFrame();
    EXPECT_EQ(input.PointerViewPosition(), (Vector2{0.1f, 0.1f}));
    EXPECT_EQ(input.PointerUpViewPosition(), (Vector2{0.9f, 0.9f}));
    EXPECT_FALSE(input.PointerTakenByWidget());
    input.MarkPointerTakenByWidget();
    EXPECT_TRUE(input.PointerTakenByWidget());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerTakenByWidget());
}
