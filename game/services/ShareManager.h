#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace VarnelGames {

// Takes the game's two screenshots: the one of a lost run, which the game-over panel shows, and
// a fresh one handed to the share sheet with a subject and a text ending in the store-page
// address. One service for the whole life of the game; the first instance wins.
//
// Both pictures are taken at the end of the frame that asked for them, once it is drawn, so they
// show what the player saw; a frame that would not have been drawn is drawn for them.
class ShareManager : public engine::Behaviour {
    ENGINE_COMPONENT(ShareManager)
public:
    static ShareManager* Instance() { return instance.Get(); }

    // --- settings on the scene object ---
    std::string screenshotName = "screenshot.png";  // a plain file name, in either folder
    std::string shareText = "Can you beat my score!!!";
    std::string shareSubject = "Share Via";
    std::string appUrl = "https://whirlwood.example/store";

    // Where the last game-over picture goes; empty until the first CreateScreenshot.
    const std::string& ScreenshotPath() const { return screenshotPath; }
    // The store-page address in use.
    const std::string& AppUrl() const { return currentAppUrl; }
    // The picture of the last CreateScreenshot has reached its file.
    bool HasScreenshot() const { return screenshotWritten; }
    // The text shared: shareText, one space, the address.
    std::string SharedText() const;

    // Captures the screen to the data folder at the end of this frame.
    void CreateScreenshot();
    // Captures the screen to the cache folder at the end of this frame and opens the share sheet
    // with it; returns at once.
    void NativeShare();
    // Nothing is shared this way.
    void TwitterShare() {}
    void FacebookShare() {}

    void Awake() override;
    void DeclareSettings(engine::SettingsVisitor& v) override;

private:
    engine::FrameTask CaptureScreenshot(std::string path);
    engine::FrameTask TakeSSAndShare();

    static inline engine::Ref<ShareManager> instance;

    std::string screenshotPath;
    std::string currentAppUrl;
    bool screenshotWritten = false;
};

}  // namespace VarnelGames
