/*
 * Opens one simulated, headless session per screen shape and saves a picture at each stop of a
 * ScreenTour. Run goes through the shapes in order and merges their exit codes; RunShape sets up
 * the session, makes the folder and hands the tour a callback that does the saving. Each shape
 * gets its own session, so no game state passes to the next. options_.gallery must hold a folder
 * before Run is called.
 */
#include "app/GalleryRunner.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/render/Renderer2D.h"
#include "engine/ui/UIEventSystem.h"

#include "app/GameSession.h"
#include "app/ScreenTour.h"

namespace whirlwood {

const std::vector<ScreenShape>& GalleryRunner::Shapes() {
    static const std::vector<ScreenShape> shapes = {
        {"9x16", 1080, 1920, {}},
        // A notch at the top and the gesture bar at the bottom.
        {"9x19.5", 1080, 2340, {.top = 90, .bottom = 60}},
        {"3x4", 1536, 2048, {}},
    };
    return shapes;
}

int GalleryRunner::Run() {
    int exitCode = 0;
    for (const ScreenShape& shape : Shapes()) {
        int code = RunShape(shape);
        // Bad content or a folder that cannot be written stops every shape alike.
        if (code == 3 || code == 4 || code == 2) return code;
        // Code 1 lets the remaining shapes run and is kept: a first shape that gives 1 and two
        // that give 0 end in 1.
        if (code != 0) exitCode = code;
    }
    return exitCode;
}

int GalleryRunner::RunShape(const ScreenShape& shape) {
    SessionOptions so;
    if (options_.contentDir) so.contentFolder = *options_.contentDir;
    so.seed = options_.seed;
    so.sets = options_.sets;
    so.ads = options_.Ads();
    so.target = engine::RenderTarget::Headless(shape.width, shape.height);
    // Only the pictures are drawn.
    so.drawEveryFrame = options_.DrawEveryFrame();
    int exitCode = 0;
    auto start = *engine::Clock::ParseIso8601(options_.ClockStart());
    auto session = GameSession::Open(std::move(so), engine::Clock::Simulated(options_.seed, start), exitCode);
    if (!session) return exitCode;
    engine::Engine& engine = session->Engine();
    // Set before Begin, so that the first scene already loads with the shape's insets in force.
    engine::UIEventSystem::Of(engine).SetSafeArea(shape.insets);
    session->Begin();

    const std::filesystem::path folder = std::filesystem::path(*options_.gallery) / shape.name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "whirlwood: --gallery: cannot make '" << folder.string() << "': " << ec.message()
                  << '\n';
        return 4;
    }
    bool written = true;
    ScreenTour tour(engine);
    std::vector<std::string> missed = tour.Run([&](const std::string& screen) {
        const std::filesystem::path file = folder / (screen + ".png");
        // The callback has no way to stop the tour, so after a failed write the later screens
        // still come through here and are skipped.
        if (!written) return;
        if (!session->Renderer()->CapturePng(file, false, engine::Renderer2D::CaptureArea::Output)) {
            std::cerr << "whirlwood: --gallery: cannot write '" << file.string() << "'; check the folder\n";
            written = false;
            return;
        }
        std::cout << file.string() << '\n';
    });
    // A failed write is answered before missed screens, so 4 wins over 1 when both happen.
    if (!written) return 4;
    if (!missed.empty()) {
        std::string names;
        for (const auto& m : missed) names += (names.empty() ? "" : ", ") + m;
        std::cerr << "whirlwood: --gallery: at " << shape.name << " the game never came to " << names
                  << " (it needs adverts that are ready and a boss a careful player reaches)\n";
        return 1;
    }
    return 0;
}

}  // namespace whirlwood
