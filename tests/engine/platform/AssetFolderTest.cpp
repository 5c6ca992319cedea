#include "engine/platform/AssetFolder.h"

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "PlatformTestFolder.h"

using engine::AssetFolder;
namespace fs = std::filesystem;

TEST(AssetFolder, FindsTheInstalledTreeFirstAndTheSourceTreeOnlyFromTheBuildFolder) {
    PlatformTestFolder root;
    // Two programs: one installed under prefix/, one in the build folder build/. The path from a
    // program's folder to its installed assets is the same for both.
    const fs::path installedAssets = "../share/whirlwood/assets";
    const fs::path prefixBin = root / "prefix/bin";
    const fs::path prefixAssets = root / "prefix/share/whirlwood/assets";
    const fs::path build = root / "build";
    const fs::path besideBuild = root / "share/whirlwood/assets";  // build/../share/...
    const fs::path source = root / "source/assets";
    const fs::path fileNotFolder = root / "other/share/whirlwood/assets";
    for (const fs::path& folder : {prefixBin, prefixAssets, build, besideBuild, source}) {
        fs::create_directories(folder);
    }
    fs::create_directories(root / "other/bin");
    fs::create_directories(fileNotFolder.parent_path());
    std::ofstream(fileNotFolder) << "not a folder";
    fs::create_directory_symlink(build, root / "build-link");

    struct Case {
        const char* name;
        std::optional<fs::path> program;
        fs::path sourceAssets;
        std::optional<fs::path> found;  // nothing: not found
        std::string says;               // part of the error when nothing is found
    };
    const fs::path gone = root / "gone/assets";
    const Case cases[] = {
        {"installed", prefixBin, source, prefixAssets, ""},
        // Only a program in its build folder may read the source tree.
        {"installed tree without its assets", root / "other/bin", source, std::nullopt,
         "no assets folder at " + fileNotFolder.string()},
        {"installed beside the build folder wins", build, source, besideBuild, ""},
        {"unknown program folder", std::nullopt, source, std::nullopt, "cannot tell where the program lies"},
        // A relative folder would be read against wherever the program was started.
        {"relative program folder", fs::path("prefix/bin"), source, std::nullopt,
         "cannot tell where the program lies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto found = AssetFolder::Find({.programFolder = c.program,
                                              .installed = installedAssets,
                                              .buildFolder = build,
                                              .sourceAssets = c.sourceAssets},
                                             error);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }

    // Without the installed assets beside it, the build folder's program reads the source tree,
    // and names both places when that is gone too.
    fs::remove_all(root / "share");
    for (const fs::path& program : {build, root / "build-link"}) {
        SCOPED_TRACE(program.string());
        std::string error;
        EXPECT_EQ(AssetFolder::Find({program, installedAssets, build, source}, error), source) << error;
        EXPECT_EQ(AssetFolder::Find({program, installedAssets, build, gone}, error), std::nullopt);
        EXPECT_EQ(error, "no assets folder at " + besideBuild.string() + " nor at " + gone.string());
    }
    // An installed program never falls back to the source tree, even when it is there.
    std::string error;
    fs::remove_all(prefixAssets);
    EXPECT_EQ(AssetFolder::Find({prefixBin, installedAssets, build, source}, error), std::nullopt);
    EXPECT_EQ(error, "no assets folder at " + prefixAssets.string());
}

TEST(AssetFolder, TheProgramFolderIsWhereTheRunningExecutableLies) {
    const auto folder = AssetFolder::ProgramFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_NE(folder->string().back(), '/');
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(*folder, WHIRLWOOD_BUILD_DIR, error)) << folder->string();
}
