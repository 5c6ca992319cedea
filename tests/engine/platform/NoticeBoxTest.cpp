#include "engine/platform/NoticeBox.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The video driver for the test's span, put back as it was after.
class VideoDriver {
public:
    explicit VideoDriver(const char* name) {
        if (const char* was = std::getenv("SDL_VIDEODRIVER")) before_ = was;
        ::setenv("SDL_VIDEODRIVER", name, 1);
    }
    ~VideoDriver() {
        if (before_) {
            ::setenv("SDL_VIDEODRIVER", before_->c_str(), 1);
        } else {
            ::unsetenv("SDL_VIDEODRIVER");
        }
    }
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;

private:
    std::optional<std::string> before_;
};

}  // namespace

// On the drivers nobody sees, a box would wait for a close that never comes: none is shown, and
// the answer comes at once (were one shown, this test would never end).
TEST(NoticeBox, WhereNobodyCouldCloseItNoneIsShown) {
    for (const char* driver : {"dummy", "offscreen", "Offscreen", "DUMMY"}) {
        SCOPED_TRACE(driver);
        VideoDriver video(driver);
        EXPECT_FALSE(engine::NoticeBox::Show("Whirlwood", "a notice nobody reads"));
    }
}
