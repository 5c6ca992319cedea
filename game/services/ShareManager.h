#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/PngFileWriter.h"

namespace VarnelGames {

// Takes the game's two screenshots: the one of a lost run, which the game-over panel shows, and
// a fresh one handed to the share sheet with a subject and a text ending in the store-page
// address. One service for the whole life of the game; the first instance wins.
//
// Both pictures are taken at the end of the frame that asked for them, once it is drawn, so they
// show what the player saw; a frame that would not have been drawn is drawn for them. Where the
// renderer writes its PNGs in the background (a window), a picture counts as written, is traced
// and is shared only once its file is whole; headless, that is within the same frame.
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
    // Waits for the last CreateScreenshot's file if it is still being written (it normally is
    // long done), then answers as HasScreenshot.
    bool AwaitScreenshot();
    // The last game-over picture as it was captured, while its file is still the one written
    // (so it is what a reader of the file would decode); empty otherwise.
    engine::Image KeptScreenshot() const;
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
    // What identifies the file as the one written: a later change of it shows in either.
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const FileStamp&) const = default;
    };
    static std::optional<FileStamp> StampOf(const std::string& path);

    engine::FrameTask CaptureScreenshot(std::string path, uint64_t capture);
    engine::FrameTask TakeSSAndShare();
    // The newest game-over capture's write has landed; nothing when it is not the newest.
    void Settle(uint64_t capture);

    static inline engine::Ref<ShareManager> instance;

    std::string screenshotPath;
    std::string currentAppUrl;
    bool screenshotWritten = false;
    uint64_t captures = 0;  // CreateScreenshot calls so far; the newest decides HasScreenshot
    // The newest game-over capture, from the end of its frame on: its write and its pixels
    // (empty until then).
    engine::PngFileWriter::Ticket shotWrite;
    engine::Image shotPicture;
    std::optional<FileStamp> shotStamp;  // the file as written
};

}  // namespace VarnelGames
