#include "engine/window/Window.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"

#include "support/PrivateDisplay.h"
#include "support/RealX11Size.h"
#include "window/sdl/SoftwareGl.h"
#include "window/sdl/WindowState.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// What every test window is: drawn by the software renderer, offscreen when there is no display.
Window::Options TestWindow() {
    Window::Options options;
    options.software = true;
    options.allowOffscreen = true;
    return options;
}

}  // namespace

// The test scripts give CI a virtual X display; without one, SDL's offscreen driver still makes
// a window to draw in. The software renderer keeps the run free of GPU drivers.
TEST(Window, DrawsTheLetterboxedViewAndDeliversItsEvents) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(TestWindow(), error);
    if (!window) GTEST_SKIP() << error;

    WindowGeometry g = window->Geometry();
    EXPECT_EQ(g.pointWidth, 450);
    EXPECT_EQ(g.pointHeight, 800);
    EXPECT_GE(g.pixelWidth, g.pointWidth);
    // A desktop window has no notch or home bar: the widgets may use all of it.
    EXPECT_EQ(window->SafeArea(), SafeAreaInsets{});
    {
        Engine engine;
        engine.CreateObject("camera").AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
        Renderer2D& renderer = Renderer2D::Install(engine, window->Target());
        EXPECT_EQ(renderer.ScreenWidth(), g.pixelWidth);
        EXPECT_EQ(renderer.ScreenHeight(), g.pixelHeight);

        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 225;
        click.button.y = 600;
        ASSERT_EQ(SDL_PushEvent(&click), 1);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&quit), 1);
        WindowSignals signals = window->PumpEvents(engine.GetInput());
        EXPECT_TRUE(signals.quit);

        engine.RunFrame(Engine::kFixedDeltaTime);
        ASSERT_TRUE(engine.GetInput().GetPointerDown());
        EXPECT_NEAR(engine.GetInput().PointerViewPosition().x, 0.5f, 0.01f);
        EXPECT_NEAR(engine.GetInput().PointerViewPosition().y, 0.25f, 0.01f);

        int w = 0;
        int h = 0;
        std::vector<uint8_t> pixels = renderer.ReadPixels(w, h);
        ASSERT_EQ(w, g.pixelWidth);
        ASSERT_EQ(h, g.pixelHeight);
        size_t middle =
            (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
        EXPECT_EQ(pixels[middle], 255);
        EXPECT_EQ(pixels[middle + 1], 0);
        renderer.Present();

        // A square window: the view keeps 9:16 and bars fill the sides.
        SDL_SetWindowSize(window->State().window, 800, 800);
        window->PumpEvents(engine.GetInput());
        WindowGeometry square = window->Geometry();
        // A paused window redraws what it shows at its new size, running no frame.
        uint64_t frames = engine.FrameCount();
        renderer.Redraw();
        renderer.Present();
        EXPECT_EQ(engine.FrameCount(), frames);
        EXPECT_EQ(renderer.LastMapping().outputWidth, square.pixelWidth);
        EXPECT_EQ(renderer.LastMapping().outputHeight, square.pixelHeight);
        if (square.pixelWidth == square.pixelHeight) {
            EXPECT_EQ(renderer.ScreenHeight(), square.pixelHeight);
            EXPECT_EQ(renderer.ScreenWidth(),
                      ViewMapping::Fit(square.pixelWidth, square.pixelHeight).viewWidth);
            EXPECT_LT(renderer.ScreenWidth(), square.pixelWidth);
        }
    }
}

TEST(Window, WithoutADisplayThereIsNoWindow) {
    if (SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("SDL_VIDEODRIVER")) {
        GTEST_SKIP() << "there is a display here";
    }
    std::string error;
    EXPECT_EQ(Window::Open({}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // Known before SDL's video is started at all.
    EXPECT_TRUE(Window::MissingDisplay().has_value());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A window that fits the display is a 9:16 one inside the display's usable area, from its
// minimum size up; F11 takes it to full screen and back to the same place.
TEST(Window, AFittedWindowLiesInsideTheUsableAreaAndF11TogglesFullScreen) {
    std::string error;
    Window::Options options = TestWindow();
    options.fitDisplay = true;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window) GTEST_SKIP() << error;

    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    WindowPlacement at = window->Placement();
    EXPECT_FALSE(at.fullScreen);
    EXPECT_GE(at.area.width, 270);
    EXPECT_GE(at.area.height, 480);
    EXPECT_NEAR(at.area.width * 16.0 / at.area.height, 9.0, 0.1);
    EXPECT_LE(at.area.height, usable.h);
    EXPECT_LE(at.area.width, usable.w);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&f11), 1);
    Engine engine;
    WindowSignals signals = window->PumpEvents(engine.GetInput());
    EXPECT_TRUE(signals.toggleFullScreen);
    engine.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_TRUE(engine.GetInput().ThisFrame().empty()) << "F11 is the window's, not the game's";
    if (!window->FullScreen()) GTEST_SKIP() << "this display cannot go full screen";
    EXPECT_EQ(window->Placement(), (WindowPlacement{at.area, true}));
    window->ToggleFullScreen();
    EXPECT_FALSE(window->FullScreen());
    EXPECT_EQ(window->Placement().area.width, at.area.width);
    EXPECT_EQ(window->Placement().area.height, at.area.height);
}

TEST(Window, TheIconIsRasterisedFromTheGamesArt) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(TestWindow(), error);
    if (!window) GTEST_SKIP() << error;
    EXPECT_TRUE(window->SetIcon(std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets/art/title.svg"));
    EXPECT_FALSE(window->SetIcon(std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "assets/art/missing.svg"));
}

// Under a window manager that draws title bars, F11 and F11 again put the window back exactly
// where it was, and the place it reports is the one it opens at.
TEST(Window, UnderAWindowManagerF11ComesBackToTheSamePlace) {
    const fs::path home = fs::temp_directory_path() / ("whirlwood-window-wm-" + std::to_string(::getpid()));
    std::string why;
    auto desktop = PrivateDisplay::Start({1024, 768, true, home}, why);
    if (!desktop) GTEST_SKIP() << "openbox cannot run here: " << why;
    ::setenv("DISPLAY", desktop->Name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    Window::Options options = TestWindow();
    options.allowOffscreen = false;
    options.fitDisplay = true;
    options.remembered = WindowPlacement{{500, 78, 367, 652}, false};
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    Engine engine;
    // Until the window manager has framed the window, there is no title bar to keep clear of.
    auto framed = [&] {
        int top = 0;
        SDL_GetWindowBordersSize(window->State().window, &top, nullptr, nullptr, nullptr);
        return top > 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!framed() && std::chrono::steady_clock::now() < deadline) {
        window->PumpEvents(engine.GetInput());
        SDL_Delay(5);
    }
    ASSERT_TRUE(framed());
    EXPECT_EQ(window->Placement(), (WindowPlacement{{500, 78, 367, 652}, false}));

    window->ToggleFullScreen();
    ASSERT_TRUE(window->FullScreen());
    EXPECT_EQ(window->Placement(), (WindowPlacement{{500, 78, 367, 652}, true}));
    window->ToggleFullScreen();
    // Back once the window manager has framed it again where it was asked to.
    auto back = [&] {
        window->PumpEvents(engine.GetInput());
        return framed() && window->Placement() == WindowPlacement{{500, 78, 367, 652}, false};
    };
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!back() && std::chrono::steady_clock::now() < later) SDL_Delay(5);
    EXPECT_EQ(window->Placement(), (WindowPlacement{{500, 78, 367, 652}, false}));
    window.reset();
    fs::remove_all(home);
}

// Where SDL's OpenGL is a software rasteriser (no GPU driver; under Xvfb, llvmpipe), a window
// draws with the software path instead; a renderer a person names in SDL_RENDER_DRIVER is kept,
// and a real GPU keeps its accelerated renderer.
TEST(Window, ASoftwareOpenGlGivesWayToTheSoftwarePath) {
    const fs::path home = fs::temp_directory_path() / ("whirlwood-window-gl-" + std::to_string(::getpid()));
    std::string why;
    auto display = PrivateDisplay::Start({1024, 768, false, home}, why);
    if (!display) GTEST_SKIP() << why;
    ::setenv("DISPLAY", display->Name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    auto open = [](const char* driver, bool& softwareGl) {
        if (driver) {
            ::setenv("SDL_RENDER_DRIVER", driver, 1);
        } else {
            ::unsetenv("SDL_RENDER_DRIVER");
        }
        Window::Options options;
        options.vsync = false;
        std::string error;
        std::unique_ptr<Window> window = Window::Open(options, error);
        EXPECT_NE(window, nullptr) << error;
        if (!window) return std::string();
        softwareGl = detail::SoftwareGl::Drives(window->State().renderer);
        return window->RendererName();
    };
    bool builtWithGl = false;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        builtWithGl =
            builtWithGl || (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name == std::string("opengl"));
    }
    if (!builtWithGl) GTEST_SKIP() << "this SDL has no OpenGL renderer";
    bool glIsSoftware = false;
    EXPECT_EQ(open("opengl", glIsSoftware), "opengl") << "a renderer named by a person is kept";

    bool chosenIsSoftwareGl = true;
    const std::string chosen = open(nullptr, chosenIsSoftwareGl);
    EXPECT_FALSE(chosenIsSoftwareGl);
    if (glIsSoftware) {
        EXPECT_EQ(chosen, "software");
    } else {
        EXPECT_NE(chosen, "software") << "a GPU keeps its renderer";
    }
    ::unsetenv("SDL_RENDER_DRIVER");
    fs::remove_all(home);
}

// On an X server without a window manager, nobody answers a request for full screen: after F11
// the game must still draw at the size the window really has, and F11 again brings it back.
TEST(Window, WithoutAWindowManagerF11DrawsAtTheWindowsRealSize) {
    const fs::path home = fs::temp_directory_path() / ("whirlwood-window-bare-" + std::to_string(::getpid()));
    std::string why;
    auto display = PrivateDisplay::Start({1024, 768, false, home}, why);
    if (!display) GTEST_SKIP() << why;
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xwininfo (x11-utils)";
    ::setenv("DISPLAY", display->Name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    Window::Options options = TestWindow();
    options.allowOffscreen = false;
    options.fitDisplay = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    const WindowPlacement windowed = window->Placement();
    Engine engine;
    // Until the X server has the size asked for, or the time is up.
    auto drawsAtRealSize = [&] {
        window->PumpEvents(engine.GetInput());
        WindowGeometry g = window->Geometry();
        return RealX11Size(window->State().window, display->Name(), home) ==
               std::make_pair(g.pixelWidth, g.pixelHeight);
    };
    auto settle = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!drawsAtRealSize() && std::chrono::steady_clock::now() < deadline) SDL_Delay(5);
    };

    window->ToggleFullScreen();
    settle();
    WindowGeometry full = window->Geometry();
    EXPECT_EQ(RealX11Size(window->State().window, display->Name(), home),
              std::make_pair(full.pixelWidth, full.pixelHeight));
    EXPECT_TRUE(window->FullScreen());
    EXPECT_EQ(window->Placement(), (WindowPlacement{windowed.area, true}));

    window->ToggleFullScreen();
    settle();
    WindowGeometry back = window->Geometry();
    EXPECT_EQ(RealX11Size(window->State().window, display->Name(), home),
              std::make_pair(back.pixelWidth, back.pixelHeight));
    EXPECT_EQ(window->Placement(), windowed);
    window.reset();
    fs::remove_all(home);
}
