#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/RunOptions.h"

namespace whirlwood {

// What the command line adds to a run, the same in a window and headless: who plays (a bot or
// a replay), the recording, the trace, the screenshots and when the run stops. The runner owns
// the frame loop; the driver is told before and after every frame.
class RunDriver {
public:
    // Reads the replay; 0 when it can be used, else the exit code after one line on stderr.
    // Nothing is written yet.
    int Prepare(const RunOptions& options);
    // Opens the outputs (trace, recording, screenshot folder) and hooks them to the session's
    // engine; call once the session has passed every check. 0, or the exit code.
    int Attach(GameSession& session);

    // Queues this frame's input from the replay or the bot.
    void BeforeFrame();
    // Takes the screenshots of the states announced so far once the screen shows the play (each
    // named by the frame that announced it), and retries a save that failed.
    void AfterFrame(uint64_t frameJustRun);
    // The run has reached its --frames or --seconds, or the game asked to quit.
    bool Done() const;

    // The player closed the window.
    void Quit() { quit_ = true; }

    // The last picture, the final save and the `end` event; the exit code: 0, or 4 when the
    // preferences, the trace, the recording or a picture could not be written.
    int Finish();

    // How many frames of exactly 1/60 s start before `seconds` of game time, counted the way the
    // engine counts its time: 0.5 s is 30 frames, 280000 s is 16800000.
    static uint64_t FramesBefore(double seconds);

    // Without a limit a window plays until it is closed; headless runs stop after a minute.
    void SetDefaultSeconds(std::optional<double> seconds) { defaultSeconds_ = seconds; }
    // A save that failed is tried again this often, in seconds of game time.
    static constexpr double kSaveRetrySeconds = 5.0;

private:
    void Capture(const std::string& name);
    // Takes the pictures of the states announced so far.
    void CaptureStates();

    RunOptions options_;
    GameSession* session_ = nullptr;
    std::optional<InputScript> taps_;
    std::unique_ptr<Bot> bot_;
    std::ofstream traceFile_;
    std::ostream* traceOut_ = nullptr;
    std::ofstream recordFile_;
    // The pictures of the states announced, named by the frame and the state, waiting for the
    // screen to show the play.
    std::vector<std::string> statesToCapture_;
    std::optional<double> defaultSeconds_;
    double lastSaveAttempt_ = 0.0;
    bool quit_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace whirlwood
