// scripts/check-boundaries.sh, the CI step that keeps SDL and Box2D behind the engine and the
// layers one way: run on trees of a file or two, and on this one.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempFolderTest.h"

namespace fs = std::filesystem;

namespace {

// The script's exit code, or -1 if it did not exit normally, and its output and errors in one
// text.
struct Check {
    int exitCode;
    std::string out;
};

// Runs the source tree's own script on the tree at `root`. Its output goes to a file in `scratch`,
// which in the case test lies beside the checked tree and not in it.
Check RunCheck(const fs::path& root, const fs::path& scratch) {
    const fs::path out = scratch / "check.txt";
    const std::string cmd = "bash " + std::string(WHIRLWOOD_SOURCE_DIR) + "/scripts/check-boundaries.sh " +
                            root.string() + " >" + out.string() + " 2>&1";
    // std::system gives a wait status and not the exit code, so the macros below must take it
    // apart: on Linux an exit code of 1 arrives as 256.
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, game_process::ReadFile(out)};
}

class BoundaryCheck : public TempFolderTest {
protected:
    fs::path Write(const fs::path& name, const std::string& text) {
        const fs::path file = folder / "tree" / name;
        // An ofstream makes no folders, so the parents must be there before it opens the file.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the script starts. Binary mode keeps the line ends as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

}  // namespace

TEST_F(BoundaryCheck, EachCrossingFailsWithItsOwnLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* line;  // what the check says about it
    };
    // Each row breaks one rule once. Two rows also pin the form of the report: app/B.h has its
    // include on the second line and so expects ":2:", and game/C.cpp loses the spaces before the
    // # but keeps those after it.
    const Case cases[] = {
        {"game/run/A.cpp", "#include <SDL.h>\n",
         "game/run/A.cpp:1: the game and the app never include SDL (only engine/**/sdl/ does): #include "
         "<SDL.h>"},
        {"app/B.h", "#pragma once\n#include <SDL2/SDL_mixer.h>\n",
         "app/B.h:2: the game and the app never include SDL (only engine/**/sdl/ does): #include "
         "<SDL2/SDL_mixer.h>"},
        {"game/C.cpp", "  #  include <box2d/box2d.h>\n",
         "game/C.cpp:1: the game and the app never include Box2D (the engine's physics wraps it): #  include "
         "<box2d/box2d.h>"},
        {"app/H.cpp", "#include \"engine/render/sdl/TextureCache.h\"\n",
         "app/H.cpp:1: the game and the app use the engine's own headers, never those of its sdl/ folders: "
         "#include \"engine/render/sdl/TextureCache.h\""},
        {"engine/render/D.cpp", "#include \"SDL_ttf.h\"\n",
         "engine/render/D.cpp:1: SDL is included only inside an sdl/ folder of the engine: #include "
         "\"SDL_ttf.h\""},
        {"engine/include/engine/physics/I.h", "#include <box2d/box2d.h>\n",
         "engine/include/engine/physics/I.h:1: the engine's front door (engine/include) never includes "
         "Box2D: "
         "#include <box2d/box2d.h>"},
        {"engine/core/E.h", "#include \"game/run/GameManager.h\"\n",
         "engine/core/E.h:1: the engine never includes the game: #include \"game/run/GameManager.h\""},
        {"engine/core/F.cpp", "#include \"app/RunOptions.h\"\n",
         "engine/core/F.cpp:1: the engine never includes the app: #include \"app/RunOptions.h\""},
        {"game/G.cpp", "#include \"app/RunOptions.h\"\n",
         "game/G.cpp:1: the game never includes the app: #include \"app/RunOptions.h\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The crossing of the case before would otherwise still be there and be counted again.
        fs::remove_all(folder / "tree");
        // What is allowed, beside what is not: only the crossing is reported.
        Write("engine/render/sdl/Fine.cpp", "#include <SDL.h>\n#include <box2d/box2d.h>\n");
        // Box2D is allowed in the engine's own sources; only the front door under engine/include
        // is barred from it.
        Write("engine/physics/Fine.cpp", "#include <box2d/box2d.h>\n#include \"engine/core/Fine.h\"\n");
        Write("game/Fine.cpp", "// SDL.h is named in a comment only\n#include \"engine/core/Fine.h\"\n");
        // No case uses the name of a Fine.cpp file, so this never overwrites an allowed one.
        Write(c.file, c.text);
        const Check check = RunCheck(folder / "tree", folder);
        EXPECT_EQ(check.exitCode, 1) << check.out;
        // The whole output is compared, so a second report, a wrong line number or a false alarm
        // on an allowed file fails the case.
        EXPECT_EQ(check.out, "check-boundaries: " + std::string(c.line) +
                                 "\ncheck-boundaries: 1 include(s) cross a boundary (see "
                                 "scripts/check-boundaries.sh)\n");
    }
}

TEST_F(BoundaryCheck, ThisTreeKeepsItsBoundaries) {
    const Check check = RunCheck(WHIRLWOOD_SOURCE_DIR, folder);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    // The exit code alone would also pass a script that ended early without a word, so its closing
    // message is wanted too.
    EXPECT_NE(check.out.find("keep their boundaries"), std::string::npos) << check.out;
}
