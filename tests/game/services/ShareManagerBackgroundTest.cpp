#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"
#include "engine/render/Renderer2D.h"

#include "game/services/ShareManager.h"

#include "tests/game/playfield/PlayfieldFixture.h"
#include "tests/game/services/ScreenshotFiles.h"

// The screenshots as a window takes them: the renderer writes its PNGs on a thread of its own,
// so a picture counts as written, is traced and is shared only once its file is whole.

using VarnelGames::ShareManager;
namespace fs = std::filesystem;

namespace {

// The drawn frame's colours, rows from the top.
std::vector<uint8_t> FrameRgb(GameHarness& h) {
    int w = 0;
    int hgt = 0;
    std::vector<uint8_t> frame = h.Renderer()->ReadPixels(w, hgt);
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i + 3 < frame.size(); i += 4) rgb.insert(rgb.end(), &frame[i], &frame[i] + 3);
    return rgb;
}

std::vector<uint8_t> PictureRgb(const engine::Image& picture) {
    std::vector<uint8_t> rgb;
    auto rgba = picture.Rgba();
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
    return rgb;
}

// True when the file holds the whole picture of the screen with exactly these colours.
bool HoldsTheScreen(const fs::path& file, const std::vector<uint8_t>& rgb) {
    Png png = ReadPng(file);
    return png.width == kScreenWidth && png.height == kScreenHeight && !png.alpha && png.rgb == rgb;
}

bool NoPartFile(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".part") != std::string::npos) return false;
    }
    return true;
}

}  // namespace

TEST(ShareManagerBackground, TheLostRunsPictureCountsAsWrittenOnlyOnceItsFileIsWhole) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "written in the background" : "written at once");
        GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
        StartPlaying(h);
        h.Renderer()->SetBackgroundPngWrites(background);
        LoseAThrow(h);
        ShareManager& share = *ShareManager::Instance();
        const fs::path file = share.ScreenshotPath();
        const std::vector<uint8_t> seen = FrameRgb(h);
        ASSERT_EQ(seen.size(), static_cast<size_t>(kScreenWidth * kScreenHeight * 3));
        // Written or not, never half: whenever the service says written, the file is whole.
        for (int frame = 0; frame < 30; ++frame) {
            if (share.HasScreenshot()) {
                EXPECT_TRUE(HoldsTheScreen(file, seen)) << "frame " << frame;
            }
            EXPECT_EQ(h.Lines("screenshot").size(), share.HasScreenshot() ? 1u : 0u) << "frame " << frame;
            if (frame == 0 && !background) {
                EXPECT_TRUE(share.HasScreenshot()) << "in the frame of the failure";
            }
            if (frame == 2) {
                // The panel's reader waits for a write still going, and gets the picture captured.
                engine::Image picture = RunCtl().LoadedScrenshot();
                EXPECT_TRUE(share.HasScreenshot());
                EXPECT_TRUE(HoldsTheScreen(file, seen));
                EXPECT_EQ(picture.Width(), kScreenWidth);
                EXPECT_EQ(picture.Height(), kScreenHeight);
                EXPECT_TRUE(picture.Opaque());
                EXPECT_TRUE(PictureRgb(picture) == seen);
                // Kept, not decoded again: the same picture each time while the file is the same.
                EXPECT_EQ(RunCtl().LoadedScrenshot().Id(), picture.Id());
            }
            h.Frames(1);
        }
        EXPECT_EQ(h.Field("screenshot", "path"), (std::vector<std::string>{"\"screenshot.png\""}));
        EXPECT_TRUE(NoPartFile(file.parent_path()));
    }
}

TEST(ShareManagerBackground, APictureThatCannotBeWrittenIsNeverCountedWrittenNorShared) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    h.Renderer()->SetBackgroundPngWrites(true);
    fs::create_directories(h.DataFolder() / "screenshot.png");
    fs::create_directories(h.CacheFolder() / "screenshot.png");
    LoseAThrow(h);
    ShareManager& share = *ShareManager::Instance();
    share.NativeShare();
    h.Frames(1);
    EXPECT_FALSE(share.AwaitScreenshot());
    EXPECT_TRUE(RunCtl().LoadedScrenshot().Empty());
    h.Renderer()->WaitForPngWrites();
    h.Frames(5);
    EXPECT_FALSE(share.HasScreenshot());
    EXPECT_TRUE(h.Lines("screenshot").empty());
    EXPECT_TRUE(h.Lines("share").empty());
    EXPECT_TRUE(NoPartFile(h.DataFolder()));
    EXPECT_TRUE(NoPartFile(h.CacheFolder()));
}

TEST(ShareManagerBackground, TheShareSheetIsOpenedOnlyOnceThePictureIsWhole) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    h.Renderer()->SetBackgroundPngWrites(true);
    const fs::path file = h.CacheFolder() / "screenshot.png";
    ShareManager::Instance()->NativeShare();
    h.Frames(1);  // captured at the end of this frame
    const std::vector<uint8_t> seen = FrameRgb(h);
    // However far the writer's thread has come: at its name the picture is whole or not there at
    // all, and nothing is traced or shared before it is there.
    for (int frame = 0; frame < 3; ++frame) {
        if (fs::exists(file)) {
            EXPECT_TRUE(HoldsTheScreen(file, seen));
        } else {
            EXPECT_TRUE(h.Lines("screenshot").empty());
            EXPECT_TRUE(h.Lines("share").empty());
        }
        h.Frames(1);
    }
    // Once the write has landed, the next frame opens the sheet.
    h.Renderer()->WaitForPngWrites();
    h.Frames(1);
    ASSERT_EQ(h.Lines("share").size(), 1u);
    EXPECT_EQ(h.Lines("screenshot").size(), 1u);
    EXPECT_TRUE(HoldsTheScreen(file, seen));
}

TEST(ShareManagerBackground, AGameClosedWhileThePictureIsBeingWrittenLeavesTheWholeFile) {
    PlatformTestFolder data;
    std::vector<uint8_t> seen;
    fs::path file;
    {
        auto h = std::make_unique<GameHarness>(ThreeKnifeStages(), data.Path(), 1, kScreen);
        StartPlaying(*h);
        h->Renderer()->SetBackgroundPngWrites(true);
        LoseAThrow(*h);
        file = ShareManager::Instance()->ScreenshotPath();
        seen = FrameRgb(*h);
        h.reset();  // in the frame of the failure, the write just handed over
    }
    EXPECT_TRUE(HoldsTheScreen(file, seen));
    EXPECT_TRUE(NoPartFile(file.parent_path()));
}
