/*
 * Feeds hand-made SDL events to the translator and checks what comes out: input for the game, a
 * flag for the window, or nothing. ToInput returns the input event directly, while Translate
 * queues it in an Input or sets a WindowSignals flag. The translator remembers the finger or
 * button that is down, so in the sequence tests the order of calls matters. Tests of single events
 * start with a fresh one where a press could carry over.
 */
#include "input/sdl/EventTranslator.h"

#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The first pair is the window size in points, in which mouse positions arrive, and the second is
// its size in real pixels.
constexpr WindowGeometry kPortrait{450, 800, 450, 800};
constexpr WindowGeometry kRetina{450, 800, 900, 1600};  // two pixels to the point
// Wider than the view, which leaves a bar on the left and right. A press on a bar counts as one on
// the nearest edge of the view.
constexpr WindowGeometry kLandscape{800, 450, 1600, 900};

// The defaults describe a left press by a real mouse. A `which` of SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made from a touch.
SDL_Event Mouse(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0,
                Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseUp(int x, int y, Uint32 which = 0) {
    return Mouse(x, y, SDL_BUTTON_LEFT, which, SDL_MOUSEBUTTONUP);
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    // Claims that the left button is held even where a test has pressed nothing, so the translator
    // has to go by the press it saw itself and not by this mask.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window, not points, and y runs downwards as with the
// mouse. The default touch id stands for a real device, and SDL_MOUSE_TOUCHID for one made up from
// the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// `windowEvent` matters when the type is SDL_WINDOWEVENT. Other types leave it at 0.
SDL_Event OfType(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    return e;
}

}  // namespace

TEST(EventTranslator, PressesBecomePressesAtTheViewPoint) {
    struct Case {
        const char* name;
        SDL_Event event;
        WindowGeometry geometry;
        // Empty when the event must give no input.
        std::optional<Vector2> tap;
    };
    // SDL counts y from the top and the view point from the bottom: 600 of 800 down is 1 - 0.75 =
    // 0.25. In the retina case, the point (225, 600) is the pixel (450, 1200) of 900 by 1600,
    // which gives the same (0.5, 0.25).
    const std::vector<Case> cases = {
        {"centre", Mouse(225, 400), kPortrait, Vector2{0.5f, 0.5f}},
        {"bottom-left", Mouse(0, 800), kPortrait, Vector2{0, 0}},
        {"a quarter up", Mouse(225, 600), kPortrait, Vector2{0.5f, 0.25f}},
        {"points become real pixels", Mouse(225, 600), kRetina, Vector2{0.5f, 0.25f}},
        {"landscape centre", Mouse(400, 225), kLandscape, Vector2{0.5f, 0.5f}},
        {"left bar clamps to the edge", Mouse(10, 225), kLandscape, Vector2{0, 0.5f}},
        {"right bar clamps to the edge", Mouse(790, 450), kLandscape, Vector2{1, 0}},
        {"right button", Mouse(225, 400, SDL_BUTTON_RIGHT), kPortrait, std::nullopt},
        {"mouse made up from a touch", Mouse(225, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kPortrait,
         std::nullopt},
        {"finger", Finger(SDL_FINGERDOWN, 1, 0.5f, 0.75f), kRetina, Vector2{0.5f, 0.25f}},
        {"touch made up from the mouse", Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), kPortrait,
         std::nullopt},
        {"mouse motion", OfType(SDL_MOUSEMOTION), kPortrait, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new translator for each case: no case lifts its finger or button, and a press still
        // held could affect the next.
        EventTranslator translator;
        auto event = translator.ToInput(c.event, c.geometry);
        ASSERT_EQ(event.has_value(), c.tap.has_value()) << c.name;
        if (!event) continue;
        EXPECT_EQ(event->kind, InputEvent::Kind::Press) << c.name;
        EXPECT_NEAR(event->viewPoint.x, c.tap->x, 2e-3f) << c.name;
        EXPECT_NEAR(event->viewPoint.y, c.tap->y, 2e-3f) << c.name;
    }
}

TEST(EventTranslator, OnlyAFingerThatTouchesFirstIsThePointer) {
    EventTranslator translator;
    // Wraps one translator, so the calls below form a single story and each result depends on
    // those before it.
    auto kind = [&](SDL_Event e) -> std::optional<InputEvent::Kind> {
        auto event = translator.ToInput(e, kPortrait);
        if (!event) return std::nullopt;
        return event->kind;
    };
    using K = InputEvent::Kind;
    EXPECT_EQ(kind(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)), K::Press);
    EXPECT_EQ(kind(Finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f)), std::nullopt);  // a second thumb joins
    EXPECT_EQ(kind(Finger(SDL_FINGERMOTION, 8, 0.3f, 0.3f)), std::nullopt);
    EXPECT_EQ(kind(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.6f)), K::Move);
    // The lift of finger 7 ends the pointer. Finger 8 does not take over, though it is still on
    // the glass.
    EXPECT_EQ(kind(Finger(SDL_FINGERUP, 7, 0.5f, 0.6f)), K::Release);
    EXPECT_EQ(kind(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)), std::nullopt);  // finger 8 is still down
    EXPECT_EQ(kind(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f)), std::nullopt);
    EXPECT_EQ(kind(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)), std::nullopt);
    // With fingers 8 and 9 both lifted nothing is down any more, so finger 10 counts as the first
    // to touch.
    EXPECT_EQ(kind(Finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f)), K::Press);

    // A finger still down when the app went away never reports its lift.
    Input input;
    WindowSignals signals;
    // Goes to the same translator as the calls above, so it has to forget finger 10. Otherwise
    // finger 11 would be taken for a second finger and ignored.
    translator.Translate(OfType(SDL_APP_WILLENTERBACKGROUND), kPortrait, input, signals);
    EXPECT_EQ(kind(Finger(SDL_FINGERUP, 10, 0.5f, 0.5f)), std::nullopt);
    EXPECT_EQ(kind(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f)), K::Press);
}

TEST(EventTranslator, TheLeftButtonPressesMovesAndReleasesWhereItIs) {
    EventTranslator translator;
    auto event = [&](SDL_Event e) { return translator.ToInput(e, kPortrait); };
    EXPECT_FALSE(event(Motion(100, 100)).has_value()) << "moving without a press";
    EXPECT_FALSE(event(MouseUp(100, 100)).has_value()) << "a release of what never went down";
    ASSERT_EQ(event(Mouse(225, 400))->kind, InputEvent::Kind::Press);
    auto move = event(Motion(225, 600));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->kind, InputEvent::Kind::Move);
    EXPECT_NEAR(move->viewPoint.y, 0.25f, 2e-3f);
    // Sent while the left button is held, so it is refused for its source and not for want of a
    // press.
    EXPECT_FALSE(event(Motion(225, 600, SDL_TOUCH_MOUSEID)).has_value()) << "made up from a touch";
    // Another button's release must not end the hold. The left release that follows still has to
    // be reported.
    EXPECT_FALSE(event(Mouse(225, 600, SDL_BUTTON_RIGHT, 0, SDL_MOUSEBUTTONUP)).has_value());
    // The release carries its own position, not that of the last move: (0, 800) is the bottom-left
    // corner, (0, 0) in the view.
    auto up = event(MouseUp(0, 800));
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->kind, InputEvent::Kind::Release);
    EXPECT_NEAR(up->viewPoint.x, 0.0f, 2e-3f);
    EXPECT_FALSE(event(MouseUp(0, 800)).has_value()) << "released once";
    EXPECT_FALSE(event(Motion(10, 10)).has_value());

    // Focus lost while held: the release it may never hear of is no input either.
    Input input;
    WindowSignals signals;
    // The press has to be under way before focus is lost. A release with no press gives nothing
    // anyway, and the check at the end would then prove nothing.
    ASSERT_TRUE(event(Mouse(225, 400)).has_value());
    translator.Translate(OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST), kPortrait, input, signals);
    EXPECT_FALSE(event(MouseUp(225, 400)).has_value());
}

TEST(EventTranslator, KeysGoDownOnceUnderTheirLowerCaseName) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const std::vector<Case> cases = {
        {SDLK_o, "o"},
        {SDLK_SPACE, "space"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_RETURN, "return"},
        {SDLK_LEFT, "left"},
        {SDLK_F1, "f1"},
        {SDLK_1, "1"},
        // One word each, so that a recording can hold it.
        {SDLK_LSHIFT, "left_shift"},
        {SDLK_PAGEUP, "pageup"},
        {SDLK_HASH, "hash"},
        {SDLK_KP_ENTER, "keypad_enter"},
    };
    // One translator serves the whole table, though no key is ever let go in it: a key held
    // earlier must not block the next one.
    EventTranslator translator;
    for (const Case& c : cases) {
        auto event = translator.ToInput(Key(c.key), kPortrait);
        ASSERT_TRUE(event.has_value()) << c.name;
        EXPECT_EQ(event->kind, InputEvent::Kind::Key);
        EXPECT_EQ(event->key, c.name);
        // A non-zero repeat marks the events SDL sends while a key stays down, and these must not
        // count as new presses.
        EXPECT_FALSE(translator.ToInput(Key(c.key, 1), kPortrait).has_value()) << c.name << " held down";
    }
}

TEST(EventTranslator, InputIsQueuedAndTheRestBecomesSignals) {
    struct Case {
        const char* name;
        SDL_Event event;
        // A pointer to the member that should be set, which lets one loop check different flags.
        bool WindowSignals::*flag;
    };
    const std::vector<Case> cases = {
        {"quit", OfType(SDL_QUIT), &WindowSignals::quit},
        {"system ends the app", OfType(SDL_APP_TERMINATING), &WindowSignals::quit},
        {"window closed", OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE), &WindowSignals::quit},
        {"focus lost", OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST), &WindowSignals::focusLost},
        {"focus gained", OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED), &WindowSignals::focusGained},
        {"background", OfType(SDL_APP_WILLENTERBACKGROUND), &WindowSignals::willEnterBackground},
        {"foreground", OfType(SDL_APP_DIDENTERFOREGROUND), &WindowSignals::didEnterForeground},
        {"resized", OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED), &WindowSignals::resized},
        {"exposed", OfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED), &WindowSignals::exposed},
        // F11 is the window's own key: full screen, and no key for the game.
        {"F11", Key(SDLK_F11), &WindowSignals::toggleFullScreen},
    };
    // Used to check that the other flags stay false as well. A flag added to WindowSignals has to
    // be added here too, or nothing notices when it is set by mistake.
    const std::vector<bool WindowSignals::*> all = {&WindowSignals::quit,
                                                    &WindowSignals::focusLost,
                                                    &WindowSignals::focusGained,
                                                    &WindowSignals::willEnterBackground,
                                                    &WindowSignals::didEnterForeground,
                                                    &WindowSignals::resized,
                                                    &WindowSignals::exposed,
                                                    &WindowSignals::toggleFullScreen};
    for (const Case& c : cases) {
        EventTranslator translator;
        Input input;
        WindowSignals signals;
        translator.Translate(c.event, kPortrait, input, signals);
        // True for the expected flag and false for the rest, so an event that sets two flags
        // fails.
        for (auto flag : all) EXPECT_EQ(signals.*flag, flag == c.flag) << c.name;
        // Queued input is read after BeginFrame, so without this call the emptiness check below
        // would say little.
        input.BeginFrame();
        EXPECT_TRUE(input.ThisFrame().empty()) << c.name;
    }

    EventTranslator translator;
    Input input;
    WindowSignals signals;
    // The opposite case: a press and a key go into the queue, two events in one frame, and leave
    // the window flags alone.
    translator.Translate(Mouse(225, 400), kPortrait, input, signals);
    translator.Translate(Key(SDLK_SPACE), kPortrait, input, signals);
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_EQ(input.ThisFrame().size(), 2u);
    for (auto flag : all) EXPECT_FALSE(signals.*flag);
}

// The first press is covered by the table above. This is a repeat: it must not toggle again, and
// it must not slip through to the game as an ordinary key either.
TEST(EventTranslator, AHeldF11TogglesFullScreenOnce) {
    EventTranslator translator;
    Input input;
    WindowSignals held;
    translator.Translate(Key(SDLK_F11, 1), kPortrait, input, held);
    EXPECT_FALSE(held.toggleFullScreen);
    input.BeginFrame();
    EXPECT_TRUE(input.ThisFrame().empty());
}

namespace {
// `pad` is the id that is matched against the one given to UsePad.
SDL_Event PadButton(SDL_JoystickID pad, Uint8 button, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}
}  // namespace

// A and B of the pad in use are keys a recording can hold; nothing else of any pad is input.
TEST(EventTranslator, ThePadInUseGivesItsAAndBButtonsAsKeys) {
    struct Case {
        const char* name;
        SDL_Event event;
        // Empty when the button must give no input.
        std::optional<std::string> key;
    };
    const std::vector<Case> cases = {
        {"A", PadButton(7, SDL_CONTROLLER_BUTTON_A), "pad_a"},
        {"B", PadButton(7, SDL_CONTROLLER_BUTTON_B), "pad_b"},
        {"X", PadButton(7, SDL_CONTROLLER_BUTTON_X), std::nullopt},
        {"start", PadButton(7, SDL_CONTROLLER_BUTTON_START), std::nullopt},
        {"A let go", PadButton(7, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP), std::nullopt},
        {"another pad's A", PadButton(8, SDL_CONTROLLER_BUTTON_A), std::nullopt},
    };
    EventTranslator translator;
    // The pad has to be named first, since presses from a pad not in use are ignored. That is what
    // the row with pad 8 checks.
    translator.UsePad(7);
    for (const Case& c : cases) {
        auto event = translator.ToInput(c.event, kPortrait);
        // Stops the test on a mismatch, so `*c.key` below is not read when the row expects
        // nothing.
        ASSERT_EQ(event.has_value(), c.key.has_value()) << c.name;
        if (!event) continue;
        EXPECT_EQ(event->kind, InputEvent::Kind::Key) << c.name;
        EXPECT_EQ(event->key, *c.key) << c.name;
    }
    // No pad in use: no pad is heard.
    translator.UsePad(std::nullopt);
    // The same press gave "pad_a" in the first row, so the difference comes from UsePad alone.
    EXPECT_FALSE(translator.ToInput(PadButton(7, SDL_CONTROLLER_BUTTON_A), kPortrait).has_value());
}
