#include "game/services/ShareManager.h"

#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer2D.h"

#include "game/mobile/ShareSheet.h"

namespace VarnelGames {

using engine::Engine;

namespace {

constexpr const char* kDefaultScreenshotName = "screenshot.png";

// A name that stays inside the folder it is joined to: no separator, no "..", nothing empty.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The screen's pixels now, on their way to `path` as an 8-bit RGB PNG of the screen's width x
// height.
engine::Renderer2D::PngCapture CaptureTo(const std::filesystem::path& path) {
    auto* renderer = Engine::Current().GetModule<engine::Renderer2D>();
    if (!renderer) return {};
    return renderer->CaptureToPng(path, false);
}

// A capture whose write has landed: true, and said in the trace, when its file is whole.
bool Landed(const std::filesystem::path& path, const engine::PngFileWriter::Ticket& write) {
    if (write.Poll() != engine::PngFileWriter::Status::Written) return false;
    Engine::Current().Emit(
        "screenshot",
        {{"path", engine::EventTrace::RelativePath(path, engine::Platform::GetFolders().DataFolder())}});
    return true;
}

}  // namespace

void ShareManager::Awake() {
    engine::ClaimFirstInstance(instance, *this);
    if (!IsPlainFileName(screenshotName)) {
        std::cerr << "whirlwood: the screenshot name '" << screenshotName
                  << "' is no plain file name; the pictures are named " << kDefaultScreenshotName << "\n";
        screenshotName = kDefaultScreenshotName;
    }
    currentAppUrl = appUrl;
    // A picture's write cut short by a kill leaves its temporary, which nothing else removes.
    if (engine::Platform::Installed()) {
        const engine::Folders& folders = engine::Platform::GetFolders();
        folders.RemoveLeftoversOf(folders.DataFolder() / screenshotName);
        folders.RemoveLeftoversOf(folders.CacheFolder() / screenshotName);
    }
}

void ShareManager::DeclareSettings(engine::SettingsVisitor& v) {
    v.Field("screenshotName", screenshotName);
    v.Field("shareText", shareText);
    v.Field("shareSubject", shareSubject);
    v.Field("appUrl", appUrl);
}

std::string ShareManager::SharedText() const {
    // One space between the two, whatever space either brings of its own.
    size_t end = shareText.size();
    while (end > 0 && IsBlank(shareText[end - 1])) --end;
    size_t start = 0;
    while (start < currentAppUrl.size() && IsBlank(currentAppUrl[start])) ++start;
    std::string text = shareText.substr(0, end);
    std::string url = currentAppUrl.substr(start);
    if (text.empty()) return url;
    if (url.empty()) return text;
    return text + " " + url;
}

void ShareManager::CreateScreenshot() {
    if (!engine::Platform::Installed()) return;
    screenshotPath = (engine::Platform::GetFolders().DataFolder() / screenshotName).string();
    // Until the new picture is written, the file may still hold an older run's.
    screenshotWritten = false;
    // Nor is an older capture's write, or its pixels, this one's.
    shotWrite = {};
    shotPicture = {};
    shotStamp.reset();
    StartTask(CaptureScreenshot(screenshotPath, ++captures));
}

engine::FrameTask ShareManager::CaptureScreenshot(std::string path, uint64_t capture) {
    co_await engine::EndOfFrame{};
    engine::Renderer2D::PngCapture shot = CaptureTo(path);
    const engine::PngFileWriter::Ticket write = shot.write;
    if (capture == captures) {
        shotWrite = write;
        shotPicture = std::move(shot.picture);
    }
    // Written before the capture returns, unless the renderer writes in the background.
    while (write.Pending()) co_await engine::NextFrame{};
    Landed(path, write);
    Settle(capture);
}

void ShareManager::Settle(uint64_t capture) {
    if (capture != captures || shotWrite.Pending()) return;
    screenshotWritten = shotWrite.Poll() == engine::PngFileWriter::Status::Written;
    if (!screenshotWritten) {
        shotPicture = {};
        shotStamp.reset();
    } else if (!shotStamp) {
        shotStamp = StampOf(screenshotPath);
    }
}

bool ShareManager::AwaitScreenshot() {
    if (shotWrite.Pending()) {
        shotWrite.Wait();
        Settle(captures);
    }
    return screenshotWritten;
}

std::optional<ShareManager::FileStamp> ShareManager::StampOf(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) return std::nullopt;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return stamp;
}

engine::Image ShareManager::KeptScreenshot() const {
    if (!screenshotWritten || shotPicture.Empty() || !shotStamp) return {};
    std::optional<FileStamp> now = StampOf(screenshotPath);
    if (!now || !(*now == *shotStamp)) return {};
    return shotPicture;
}

void ShareManager::NativeShare() { StartTask(TakeSSAndShare()); }

engine::FrameTask ShareManager::TakeSSAndShare() {
    co_await engine::EndOfFrame{};
    if (!engine::Platform::Installed()) co_return;
    std::filesystem::path path = engine::Platform::GetFolders().CacheFolder() / screenshotName;
    // A cache folder that is a link (planted in a data folder others can write to) is not the
    // game's to write in: nothing is shared rather than a picture written somewhere else.
    std::string refused;
    if (!engine::Platform::GetFolders().IsOwnFolder(path.parent_path(), refused)) co_return;
    const engine::PngFileWriter::Ticket write = CaptureTo(path).write;
    // The sheet is handed a whole file, never one still being written.
    while (write.Pending()) co_await engine::NextFrame{};
    // A picture that cannot be written is not shared: the sheet would offer a missing file.
    if (!Landed(path, write)) co_return;
    ShareSheet::Current().Open({path, shareSubject, SharedText()});
}

}  // namespace VarnelGames
