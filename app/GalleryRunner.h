#pragma once
#include <vector>

#include "engine/ui/SafeAreaInsets.h"

#include "app/RunOptions.h"

namespace whirlwood {

// A phone's screen as the gallery fakes it: its name (the folder of its pictures), its size in
// pixels and the edges it keeps clear.
struct ScreenShape {
    const char* name;
    int width;
    int height;
    engine::SafeAreaInsets insets;
};

// `whirlwood --headless --gallery DIR`: for a person to look over every screen at every phone
// shape, a fresh game in a fresh temporary data folder per shape is taken round its screens
// (ScreenTour), and each is written as DIR/<shape>/<screen>.png, the whole screen with the bars
// beside the game's view. The files written are listed on standard output, one a line.
class GalleryRunner {
public:
    explicit GalleryRunner(RunOptions options) : options_(std::move(options)) {}

    // The process exit code: 0 every picture written; 1 the tour did not reach some screen
    // (named on stderr; the others are written); 3 bad content; 4 a picture could not be written.
    int Run();

    // A tall 9:16 phone, a taller one with a notch and a gesture bar, a 3:4 tablet.
    static const std::vector<ScreenShape>& Shapes();

private:
    int RunShape(const ScreenShape& shape);

    RunOptions options_;
};

}  // namespace whirlwood
