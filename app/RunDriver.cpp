#include "app/RunDriver.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/Renderer2D.h"

#include "game/screens/UIManager.h"

namespace whirlwood {

namespace {

// Looks for the exact text "field":" and returns what stands before the next quote:
// "state":"Playing" gives Playing. A missing field gives an empty text.
std::string FieldText(const std::string& line, const std::string& field) {
    std::string key = "\"" + field + "\":\"";
    auto at = line.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return line.substr(at, line.find('"', at) - at);
}

}  // namespace

int RunDriver::Prepare(const RunOptions& options) {
    options_ = options;
    if (options_.taps) {
        std::string error;
        taps_ = InputScript::Load(*options_.taps, error);
        if (!taps_) {
            std::cerr << "whirlwood: --taps: " << error << '\n';
            return 2;
        }
    }
    bot_ = Bot::Create(options_.bot, options_.seed);
    return 0;
}

int RunDriver::Attach(GameSession& session) {
    session_ = &session;
    engine::Engine& engine = session.Engine();
    if (options_.trace) {
        if (*options_.trace == "-") {
            traceOut_ = &std::cout;
        } else {
            traceFile_.open(*options_.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile_) {
                std::cerr << "whirlwood: --trace: cannot write '" << *options_.trace
                          << "'; check the folder\n";
                return 2;
            }
            traceOut_ = &traceFile_;
        }
    }
    if (options_.record) {
        recordFile_.open(*options_.record, std::ios::binary | std::ios::trunc);
        if (!recordFile_) {
            std::cerr << "whirlwood: --record: cannot write '" << *options_.record << "'; check the folder\n";
            return 2;
        }
        recordFile_ << "# whirlwood input, seed " << options_.seed << "\n";
        engine.GetInput().SetObserver([this, &engine](const engine::InputEvent& e) {
            InputScript::Write(recordFile_, engine.FrameCount(), e);
        });
    }
    if (options_.screenshotDir) {
        // Inside the data folder, no step down to it may be a link: pictures would land in a
        // folder somebody else chose.
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(*options_.screenshotDir, ignored);
        std::string reason;
        if (!session.Folders().MakeOwnFolder(
                absolute.empty() ? std::filesystem::path(*options_.screenshotDir) : absolute, reason)) {
            std::cerr << "whirlwood: --screenshot-dir: cannot make '" << *options_.screenshotDir
                      << "': " << reason << '\n';
            return 4;
        }
        if (!session.Renderer()) {
            std::cerr << "whirlwood: --screenshot-dir: this run draws nothing to take pictures of\n";
            return 2;
        }
    }
    engine.Trace().SetSink(traceOut_);
    if (options_.screenshotDir && options_.screenshotEveryState) {
        engine.Trace().SetObserver([this, &engine](const std::string& line) {
            if (line.find("\"event\":\"state\"") == std::string::npos) return;
            char name[64];
            std::snprintf(name, sizeof name, "%06llu-%s",
                          static_cast<unsigned long long>(engine.FrameCount()),
                          FieldText(line, "state").c_str());
            statesToCapture_.emplace_back(name);
        });
    }
    return 0;
}

void RunDriver::BeforeFrame() {
    engine::Engine& engine = session_->Engine();
    // A loaded script shuts the bot out for the whole run, even on frames for which it holds no
    // events.
    if (taps_) {
        if (const auto* events = taps_->At(engine.FrameCount())) {
            for (const auto& e : *events) engine.GetInput().Queue(e);
        }
    } else if (bot_) {
        bot_->BeforeFrame(engine);
    }
}

void RunDriver::AfterFrame(uint64_t /*frameJustRun*/) {
    // A stage comes up under the black cover and its states are announced before the cover has
    // faded away: their pictures wait until the player sees the play.
    const VarnelGames::UIManager* screen = VarnelGames::UIManager::Instance();
    if (!statesToCapture_.empty() && !(screen && screen->CoverShown())) CaptureStates();
    // Progress that could not reach the disk is tried again now and then, so it is saved as
    // soon as the folder can be written again.
    engine::PreferenceStore& prefs = session_->Prefs();
    double now = session_->Engine().GameTime();
    if (prefs.LastSaveFailed() && now - lastSaveAttempt_ >= kSaveRetrySeconds) {
        lastSaveAttempt_ = now;
        prefs.Save();
    }
}

uint64_t RunDriver::FramesBefore(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0)) return 0;
    // A first guess from the product, then the exact edge: frame k starts at k / 60, as the
    // engine computes it from its count of whole frames.
    auto k = static_cast<uint64_t>(std::ceil(seconds * 60.0));
    while (k > 0 && static_cast<double>(k - 1) / 60.0 >= seconds) --k;
    while (static_cast<double>(k) / 60.0 < seconds) ++k;
    // For 0.51 s the product 30.6 rounds up to 31: frame 30 starts at 0.5 s, before the limit, and
    // frame 31 after it. A frame that starts exactly at the limit is not counted.
    return k;
}

// The engine's quit request comes first, then --frames, then --seconds or the default. quit_ is
// not read here, so the loop that calls Quit must stop by itself.
bool RunDriver::Done() const {
    const engine::Engine& engine = session_->Engine();
    if (engine.QuitRequested()) return true;
    if (options_.frames) return engine.FrameCount() >= static_cast<uint64_t>(*options_.frames);
    auto seconds = options_.seconds ? options_.seconds : defaultSeconds_;
    if (!seconds) return false;
    // Headless frames all last 1/60 s, so the limit is a count; a window's last as long as they do.
    if (options_.headless) return engine.FrameCount() >= FramesBefore(*seconds);
    return engine.GameTime() >= *seconds;
}

void RunDriver::CaptureStates() {
    for (const auto& name : statesToCapture_) Capture(name);
    statesToCapture_.clear();
}

void RunDriver::Capture(const std::string& name) {
    engine::Renderer2D* renderer = session_->Renderer();
    if (!renderer || !options_.screenshotDir) return;
    auto path = std::filesystem::path(*options_.screenshotDir) / (name + ".png");
    if (renderer->CapturePng(path, false)) {
        // Named from the data folder when the pictures lie in it; a folder of pictures elsewhere is
        // the caller's to know, and its pictures go by their names within it: a trace that named
        // the way from one folder to the other would change when either moved alone.
        std::string traced = engine::EventTrace::RelativePath(path, session_->Folders().DataFolder());
        if (!traced.empty() && std::filesystem::path(traced).begin()->native() == "..")
            traced = (name + ".png");
        session_->Engine().Emit("screenshot", {{"path", traced}});
        return;
    }
    // A folder that exists but takes no files (read-only, full) is found only here. One line for
    // the run: the pictures after the first would fail the same way.
    if (!screenshotFailed_) {
        std::cerr << "whirlwood: --screenshot-dir: cannot write '" << path.string()
                  << "'; check the folder\n";
    }
    screenshotFailed_ = true;
}

int RunDriver::Finish() {
    engine::Engine& engine = session_->Engine();
    // The run may end under the cover: a state's picture is then the screen as it ends.
    CaptureStates();
    if (options_.screenshotDir) Capture("end");
    int exitCode = screenshotFailed_ ? 4 : 0;
    // The app saves its preferences when it quits; progress that cannot be saved is an error.
    if (!session_->Prefs().Save()) exitCode = 4;
    const char* reason = "quit";
    if (!quit_ && !engine.QuitRequested()) {
        if (options_.frames) reason = "frames";
        if (options_.seconds || (!options_.frames && defaultSeconds_)) reason = "seconds";
    }
    engine.Emit("end", {{"frames", static_cast<int64_t>(engine.FrameCount())}, {"reason", reason}});
    if (traceOut_) {
        traceOut_->flush();
        if (!*traceOut_) {
            std::cerr << "whirlwood: --trace: the trace could not be written completely to '"
                      << *options_.trace << "'; check the disk\n";
            exitCode = 4;
        }
        engine.Trace().SetSink(nullptr);
    }
    if (recordFile_.is_open()) {
        recordFile_.flush();
        if (!recordFile_) {
            std::cerr << "whirlwood: --record: the recording could not be written completely to '"
                      << *options_.record << "'; check the disk\n";
            exitCode = 4;
        }
    }
    return exitCode;
}

}  // namespace whirlwood
