#pragma once
#include <string>

namespace VarnelGames {

// The trace's word on one panel of a screen: a `panel` event each time the panel is seen shown
// after being hidden, or hidden after being shown. A panel starts hidden, so one that never
// shows says nothing.
class PanelTrace {
public:
    explicit PanelTrace(std::string name) : name_(std::move(name)) {}

    // The panel is shown (true) or hidden now.
    void See(bool shown);
    bool Shown() const { return shown_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    bool shown_ = false;
};

}  // namespace VarnelGames
