/*
 * Checks how pictures of the screen are captured, read back and shared, by stepping the game frame
 * by frame and then looking at the trace lines and the files left on disk. There are two paths: a
 * lost run puts its picture in the data folder, where LoadedScrenshot reads it, while NativeShare
 * puts one in the cache folder and then opens the share sheet. A request is carried out at the end
 * of a frame, so a test must step a frame after asking; LoseAThrow already runs through the
 * failing one. No test here turns on background PNG writes, and the file is expected as soon as
 * that frame is over.
 */
#include "game/services/ShareManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Folders.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIText.h"

#include "tests/game/playfield/PlayfieldFixture.h"
#include "tests/game/services/ScreenshotFiles.h"

using VarnelGames::ShareManager;
namespace fs = std::filesystem;

namespace {

// What SharedText gives when neither shareText nor appUrl is set; the traced share and the first
// row of the text table are both compared with it.
const std::string kDefaultShared = "Can you beat my score!!! https://whirlwood.example/store";

// Puts exactly these bytes at the path, whatever stood there before. The stream is a temporary,
// closed at the end of its statement, so the bytes can be read back as soon as this returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    // remove_all also clears a folder of that name, which the stream could not open as a file.
    fs::remove_all(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

TEST(ShareManager, ALostRunIsCapturedAtTheEndOfTheFailingFrameAsThePlayerSawIt) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    LoseAThrow(h);
    fs::path file = h.DataFolder() / "screenshot.png";
    EXPECT_EQ(ShareManager::Instance()->ScreenshotPath(), file.string());
    // Named from the data folder, so the trace is the same wherever the folder lies.
    ASSERT_EQ(h.Field("screenshot", "path"), (std::vector<std::string>{"\"screenshot.png\""}));
    // In the frame of the failure: the picture is complete before anything reads it.
    EXPECT_EQ(GameHarness::FieldOf(h.Lines("screenshot")[0], "frame"),
              GameHarness::FieldOf(h.Lines("fail")[0], "frame"));
    Png png = ReadPng(file);
    EXPECT_EQ(png.width, kScreenWidth);
    EXPECT_EQ(png.height, kScreenHeight);
    EXPECT_FALSE(png.alpha);
    // Exactly the pixels of that drawn frame, though this run draws only frames it must.
    int w = 0;
    int hgt = 0;
    std::vector<uint8_t> frame = h.Renderer()->ReadPixels(w, hgt);
    // Compared before the loop because the two buffers differ in layout: ReadPixels gives four
    // bytes a pixel, the PNG three. For 360 x 640 that is 921600 bytes against 691200.
    ASSERT_EQ(static_cast<size_t>(w * hgt * 3), png.rgb.size());
    std::vector<uint8_t> frameRgb;
    // Copies the first three bytes of each pixel and skips the fourth, which the file does not
    // hold.
    for (size_t i = 0; i < frame.size(); i += 4) frameRgb.insert(frameRgb.end(), &frame[i], &frame[i] + 3);
    EXPECT_TRUE(frameRgb == png.rgb);

    auto picture = RunCtl().LoadedScrenshot();
    EXPECT_EQ(picture.Width(), kScreenWidth);
    EXPECT_EQ(picture.Height(), kScreenHeight);
}

TEST(ShareManager, TheGameOverPictureHasTheStoredImagesOwnSize) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    LoseAThrow(h);
    // 12 x 20 is nothing like the 360 x 640 of the capture, so a reader that assumed the screen's
    // size, or kept the picture it had captured, would fail here.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 12, 20, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SavePNG(small, ShareManager::Instance()->ScreenshotPath().c_str()), 0);
    SDL_FreeSurface(small);
    auto picture = RunCtl().LoadedScrenshot();
    EXPECT_EQ(picture.Width(), 12);
    EXPECT_EQ(picture.Height(), 20);
}

TEST(ShareManager, NoScreenshotOrOneThatCannotBeReadGivesNoPicture) {
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    // A PNG header claiming a picture far larger than any screen: refused before decoding.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 29);
    // The length 29 given to huge keeps its zero bytes; built from the bare literal, the string
    // would end at the first of them. Every row gets a game of its own, so one spoilt file cannot
    // affect the next.
    for (const Row& row : {Row{"removed", [](const fs::path& f) { fs::remove(f); }},
                           Row{"not a picture", [](const fs::path& f) { WriteBytes(f, "not a png"); }},
                           Row{"cut short", [](const fs::path& f) { WriteBytes(f, "\x89PNG\r\n\x1a\n"); }},
                           Row{"a folder", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }},
                           Row{"too large", [&](const fs::path& f) { WriteBytes(f, huge); }}}) {
        GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
        StartPlaying(h);
        EXPECT_TRUE(RunCtl().LoadedScrenshot().Empty()) << "before any capture";
        LoseAThrow(h);
        // A good read first, so the empty picture below can only come from the spoiling. It also
        // means the reader must notice that the file has changed since, instead of handing out the
        // picture it already gave.
        ASSERT_FALSE(RunCtl().LoadedScrenshot().Empty()) << row.what;
        row.spoil(ShareManager::Instance()->ScreenshotPath());
        EXPECT_TRUE(RunCtl().LoadedScrenshot().Empty()) << row.what;
    }
}

TEST(ShareManager, AScreenshotThatCannotBeWrittenLeavesTheGameRunningAndSharesNothing) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    // A folder where each picture would go: neither file can be written.
    fs::create_directories(h.DataFolder() / "screenshot.png");
    // The data folder's picture belongs to the lost run and the cache folder's to the share, so
    // both paths meet a failed write in this one test.
    fs::create_directories(h.CacheFolder() / "screenshot.png");
    LoseAThrow(h);
    ShareManager::Instance()->NativeShare();
    // The limit of 600 frames ends the wait if the run gets stuck; the state check below then
    // reports it.
    for (int i = 0; i < 600 && RunCtl().GameState() != VarnelGames::GameState::GameOver; ++i) h.Frames(1);
    EXPECT_EQ(RunCtl().GameState(), VarnelGames::GameState::GameOver);
    EXPECT_TRUE(h.Lines("screenshot").empty());
    EXPECT_TRUE(h.Lines("share").empty());
    EXPECT_FALSE(ShareManager::Instance()->HasScreenshot());
    EXPECT_TRUE(RunCtl().LoadedScrenshot().Empty());
    h.Frames(10);  // and on it goes
}

TEST(ShareManager, AnOlderRunsPictureIsNotShownWhileTheNewOneIsNotWritten) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    LoseAThrow(h);
    ASSERT_FALSE(RunCtl().LoadedScrenshot().Empty());
    // A new capture is asked for: until the end of the frame the file holds the last loss's
    // picture, which is not this run's.
    ShareManager::Instance()->CreateScreenshot();
    // The old file is still there and readable at full width, so the empty picture on the next
    // line comes from the pending request and not from a missing file.
    ASSERT_EQ(ReadPng(ShareManager::Instance()->ScreenshotPath()).width, kScreenWidth);
    EXPECT_TRUE(RunCtl().LoadedScrenshot().Empty());
    h.Frames(1);
    // One line for the loss and one for the capture asked for here.
    EXPECT_EQ(h.Lines("screenshot").size(), 2u);
    EXPECT_FALSE(RunCtl().LoadedScrenshot().Empty());
}

TEST(ShareManager, EachShareWritesAFreshPictureAndOpensTheSheetOnce) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    fs::path file = h.CacheFolder() / "screenshot.png";
    for (int share = 1; share <= 2; ++share) {
        ShareManager::Instance()->NativeShare();
        // Before the frame is stepped only the earlier shares are traced: 0 lines in the first
        // round, 1 in the second.
        EXPECT_EQ(h.Lines("share").size(), static_cast<size_t>(share - 1))
            << "opened at the end of the frame";
        h.Frames(1);
        ASSERT_EQ(h.Lines("share").size(), static_cast<size_t>(share));
        Png png = ReadPng(file);
        EXPECT_EQ(png.width, kScreenWidth);
        EXPECT_EQ(png.height, kScreenHeight);
        EXPECT_FALSE(png.alpha);
        // ReadPng gives width 0 for these bytes, so a second share that reused the file would fail
        // the size checks.
        WriteBytes(file, "spoilt");  // the next share must write it again
    }
    const std::string quoted = "\"cache/screenshot.png\"";
    // No run is lost here, so only the cache folder's pictures are traced, one for each share.
    EXPECT_EQ(h.Field("screenshot", "path"), (std::vector<std::string>{quoted, quoted}));
    EXPECT_EQ(h.Field("share", "path"), (std::vector<std::string>{quoted, quoted}));
    EXPECT_EQ(h.Field("share", "subject"), (std::vector<std::string>{"\"Share Via\"", "\"Share Via\""}));
    EXPECT_EQ(h.Field("share", "text").back(), "\"" + kDefaultShared + "\"");
}

TEST(ShareManager, TheSharedTextHasExactlyOneSpaceBeforeTheAddress) {
    struct Row {
        std::vector<std::string> sets;
        std::string shared;
    };
    // The second row's text already ends in a space, and the third has a tab after the text and a
    // space before the address: both must come out with a single space between the two.
    for (const Row& row : {
             Row{{}, kDefaultShared},
             Row{{"ShareManager.shareText=Beat this. "}, "Beat this. https://whirlwood.example/store"},
             Row{{"ShareManager.shareText=Top that!\t", "ShareManager.appUrl= https://a.example/x"},
                 "Top that! https://a.example/x"},
             Row{{"ShareManager.shareText=", "ShareManager.appUrl=https://a.example/x"},
                 "https://a.example/x"},
         }) {
        GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
        h.Start(row.sets);
        h.Frames(1);
        EXPECT_EQ(ShareManager::Instance()->SharedText(), row.shared);
    }
}

TEST(ShareManager, TheFirstInstanceWinsAndSurvivesLoads) {
    GameHarness h(ThreeKnifeStages());
    StartPlaying(h);
    ShareManager* first = ShareManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AppUrl(), "https://whirlwood.example/store");
    h.FinishAndReload();
    h.LoseAndReload();
    EXPECT_EQ(ShareManager::Instance(), first);
    // Living in the persistent scene is what carries the service through the two loads above.
    EXPECT_EQ(&first->Owner().GetScene(), &h.Engine().PersistentScene());
    int alive = 0;
    for (const auto& o : h.Engine().ActiveScene().Objects())
        alive += o->IsAlive() && o->Name() == "ShareManager";
    EXPECT_EQ(alive, 0);  // each load's new one gave way at once
    // Held through a Ref because the object is expected to be gone after AddComponent; a Ref can
    // be tested for that, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> late(&h.Engine().CreateObject("LateShareManager"));
    late->AddComponent<ShareManager>();
    // No frame is stepped in between, so the latecomer must remove its whole object while it is
    // being added.
    EXPECT_FALSE(late);
    EXPECT_EQ(ShareManager::Instance(), first);
}

TEST(ShareManager, TheDesktopSheetsNoticeStaysAFewSeconds) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    ShareManager::Instance()->NativeShare();
    h.Frames(1);
    // Searches the scene anew at each call, since the second share puts another notice in place of
    // the first. The pointers should not be kept across a frame.
    auto notices = [&h] {
        std::vector<engine::SceneObject*> out;
        for (const auto& o : h.Engine().ActiveScene().Objects()) {
            if (o->IsAlive() && o->Name() == "ShareNotice") out.push_back(o.get());
        }
        return out;
    };
    ASSERT_EQ(notices().size(), 1u);
    std::vector<std::string> lines;
    for (auto* t : notices()[0]->GetComponentsInChildren<engine::UIText>()) lines.push_back(t->text);
    // Headless there is no clipboard, and the notice does not claim one.
    EXPECT_EQ(lines, (std::vector<std::string>{"Picture ready to share"}));
    ShareManager::Instance()->NativeShare();
    h.Frames(1);
    EXPECT_EQ(notices().size(), 1u) << "a second share replaces the notice";
    // 241 frames, one more than four seconds at 60 frames a second, counted from after the second
    // share's frame.
    h.Frames(4 * 60 + 1);
    EXPECT_TRUE(notices().empty());
}

TEST(ShareManager, ACacheFolderThatIsALinkGetsNoPictureAndNothingIsShared) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    StartPlaying(h);
    // A sibling of the data folder named after it, so a data folder "run" gets "run-victim" beside
    // it.
    const fs::path victim = h.DataFolder().parent_path() / (h.DataFolder().filename().string() + "-victim");
    fs::create_directories(victim);
    WriteBytes(victim / "screenshot.png", "theirs");
    // The link can only be created once nothing is left at its path, so the real cache folder has
    // to go first.
    fs::remove_all(h.CacheFolder());
    fs::create_directory_symlink(victim, h.CacheFolder());
    ShareManager::Instance()->NativeShare();
    h.Frames(2);
    EXPECT_TRUE(h.Lines("share").empty());
    std::ifstream in(victim / "screenshot.png", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "theirs") << "their file replaced";
    // Exactly one entry: a partly written file left beside the untouched picture would count as a
    // second.
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
    // Removes the link itself and not what it points to; the folder behind it is deleted by the
    // next line.
    fs::remove(h.CacheFolder());
    fs::remove_all(victim);
    h.Frames(1);  // and on it goes
}
