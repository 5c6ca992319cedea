#include "game/services/ShareManager.h"

#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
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

// The screen's pixels now, to `path` as an 8-bit RGB PNG of the screen's width x height.
bool CaptureTo(const std::filesystem::path& path) {
    auto* renderer = Engine::Current().GetModule<engine::Renderer2D>();
    if (!renderer || !renderer->CapturePng(path, false)) return false;
    Engine::Current().Emit("screenshot", {{"path", path.string()}});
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
    StartTask(CaptureScreenshot(screenshotPath));
}

engine::FrameTask ShareManager::CaptureScreenshot(std::string path) {
    co_await engine::EndOfFrame{};
    bool written = CaptureTo(path);
    if (path == screenshotPath) screenshotWritten = written;
}

void ShareManager::NativeShare() { StartTask(TakeSSAndShare()); }

engine::FrameTask ShareManager::TakeSSAndShare() {
    co_await engine::EndOfFrame{};
    if (!engine::Platform::Installed()) co_return;
    std::filesystem::path path = engine::Platform::GetFolders().CacheFolder() / screenshotName;
    // A picture that cannot be written is not shared: the sheet would offer a missing file.
    if (!CaptureTo(path)) co_return;
    ShareSheet::Current().Open({path, shareSubject, SharedText()});
}

}  // namespace VarnelGames
