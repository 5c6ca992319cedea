/*
 * Shares a picture from the game-over panel and checks the notice that follows and the copy left
 * in the player's pictures folder. Each test builds a harness, may name a folder for copies, then
 * plays to a loss and presses the share button. The sheet is reached through a global accessor and
 * its folder setting is shared state, so the setting is made before the share and cleared after
 * each test. Files are compared by their bytes and the notice by its lines of text.
 */
#include "game/mobile/DesktopShareSheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

#include "game/mobile/ShareSheet.h"

#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/services/ScreenshotFiles.h"
#include "tests/support/TempFolderTest.h"

using VarnelGames::DesktopShareSheet;
namespace fs = std::filesystem;

namespace {

// The cast is to a reference, so it throws std::bad_cast if the current sheet is of another kind,
// and the test fails there.
DesktopShareSheet& Sheet() { return dynamic_cast<DesktopShareSheet&>(VarnelGames::ShareSheet::Current()); }

// Gives an empty list when no notice is up, so a comparison with expected lines fails instead of
// crashing.
std::vector<std::string> NoticeLines() {
    std::vector<std::string> lines;
    if (engine::SceneObject* notice = Sheet().Notice()) {
        for (auto* t : notice->GetComponentsInChildren<engine::UIText>()) lines.push_back(t->text);
    }
    return lines;
}

// A file that cannot be opened reads as empty, so callers first make sure that the file they
// compare exists.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With the error code a missing folder gives an empty list instead of an exception. Directory
// order is unspecified, hence the sort.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// A share from the game-over panel, as the player presses it.
class DesktopShareSheetTest : public TempFolderTest {
protected:
    // Copies are turned off again so that no later test in the same process keeps pictures in this
    // test's folder.
    void TearDown() override {
        Sheet().KeepCopiesIn(std::nullopt, {});
        TempFolderTest::TearDown();
    }
    // A void function, as the ASSERT macros require. A failed ASSERT leaves this helper but not
    // the test that called it.
    void ShareFromGameOver(GameHarness& h) {
        StartPlaying(h);
        LoseAndShowGameOver(h);
        ASSERT_TRUE(h.Press("NativeShareBtn"));
        // The notice is awaited, not expected at once after the press.
        ASSERT_TRUE(RunUntil(h, [] { return Sheet().Notice() != nullptr; }));
    }
};

}  // namespace

TEST_F(DesktopShareSheetTest, TheNoticeNeverNamesTheGamesOwnTemporaryPicture) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    ShareFromGameOver(h);
    // Headless nothing is kept and there is no clipboard: the notice says only that much.
    EXPECT_EQ(NoticeLines(), std::vector<std::string>{"Picture ready to share"});
    EXPECT_FALSE(fs::exists(folder / "Pictures"));
}

TEST_F(DesktopShareSheetTest, APictureSharedIsKeptUnderANewNameInThePlayersPicturesFolder) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    const fs::path kept = folder / "Pictures" / DesktopShareSheet::kFolderName;
    fs::create_directories(kept);
    // The player's own picture of that name is never replaced.
    Sheet().KeepCopiesIn(folder / "Pictures", folder);
    ShareFromGameOver(h);
    // The harness's cache holds the picture that was shared; the kept file must match it byte for
    // byte.
    const fs::path shared = h.CacheFolder() / "screenshot.png";
    std::vector<fs::path> first = Files(kept);
    ASSERT_EQ(first.size(), 1u);
    const std::string name = first[0].string();
    // The year is fixed, so the name must come from a clock that does not follow the machine's
    // date.
    EXPECT_EQ(name.rfind("2025", 0), 0u) << name;
    EXPECT_EQ(Bytes(kept / name), Bytes(shared));
    // The test's folder was passed as the home folder, which is why the path is shortened to start
    // with a tilde.
    EXPECT_EQ(NoticeLines(), (std::vector<std::string>{"Saved in ~/Pictures/Whirlwood", name}));

    // A second share in the same second, with the first one's name already the player's.
    std::ofstream(kept / name, std::ios::binary | std::ios::trunc) << "the player's own";
    ASSERT_TRUE(h.Press("NativeShareBtn"));
    // The first share's notice may still be up, so the wait is for a second file and not for a
    // notice.
    ASSERT_TRUE(RunUntil(h, [&kept] { return Files(kept).size() == 2u; }));
    EXPECT_EQ(Bytes(kept / name), "the player's own");
    // Drops the four characters of ".png" and puts the number before the extension: "a.png"
    // becomes "a-2.png".
    const fs::path second = name.substr(0, name.size() - 4) + "-2.png";
    // The numbered name sorts first because '-' comes before '.' in ASCII.
    EXPECT_EQ(Files(kept), (std::vector<fs::path>{second, name}));
    EXPECT_EQ(Bytes(kept / second), Bytes(shared));
    EXPECT_EQ(NoticeLines().back(), second.string());
}

TEST_F(DesktopShareSheetTest, AFolderThatCannotBeMadeKeepsNothingAndSaysNothingWasKept) {
    GameHarness h(ThreeKnifeStages(), {}, 1, kScreen);
    // A file where the folder should be.
    std::ofstream(folder / "Pictures") << "not a folder";
    // The copies' own folder would have to be made below a regular file, which the file system
    // refuses.
    Sheet().KeepCopiesIn(folder / "Pictures", folder);
    ShareFromGameOver(h);
    EXPECT_EQ(NoticeLines(), std::vector<std::string>{"Picture ready to share"});
    EXPECT_EQ(Bytes(folder / "Pictures"), "not a folder");
}

TEST_F(DesktopShareSheetTest, TheNoticeCoversNothingOfTheGameOverPanel) {
    // Each screen size gets a new harness, since the layout depends on it; the trace names the
    // size that failed.
    for (HarnessScreen screen : {kScreen, HarnessScreen{360, 780, false}, HarnessScreen{480, 640, false}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        GameHarness h(ThreeKnifeStages(), {}, 1, screen);
        // With a folder set, the notice can carry its longer text of place and file name, so that
        // form is measured.
        Sheet().KeepCopiesIn(folder / "Pictures", folder);
        ShareFromGameOver(h);
        engine::UIBox notice;
        for (auto* rect : Sheet().Notice()->GetComponentsInChildren<engine::UIRect>()) {
            if (rect->Owner().Name() == "ShareNoticeStrip") notice = rect->PixelRect();
        }
        // An empty box overlaps nothing, so if the strip were not found by its name every overlap
        // check below would pass without testing anything.
        ASSERT_FALSE(notice.Empty());
        // Readable as every other text of the screens, without shrinking.
        for (auto* text : Sheet().Notice()->GetComponentsInChildren<engine::UIText>())
            EXPECT_GE(text->FontSizeUsed(), 32.0f) << text->text;
        // Above the panel's heading (pixels count down from the top).
        EXPECT_LE(notice.YMax(),
                  Screen().highestStateTxt->Owner().GetComponent<engine::UIRect>()->PixelRect().y);
        // What the player still needs to see or press: the panel's buttons, its heading and the
        // shared picture.
        std::vector<engine::UIRect*> needed;
        for (auto* button : Screen().gameOverUI->GetComponentsInChildren<engine::UIButton>())
            needed.push_back(button->Owner().GetComponent<engine::UIRect>());
        needed.push_back(Screen().highestStateTxt->Owner().GetComponent<engine::UIRect>());
        needed.push_back(Screen().shareImage->Owner().GetComponent<engine::UIRect>());
        for (engine::UIRect* rect : needed) {
            // A hidden element cannot be covered, so its rectangle does not count.
            if (!rect->Visible()) continue;
            EXPECT_TRUE(notice.Intersect(rect->PixelRect()).Empty()) << rect->Owner().Name();
        }
    }
}
