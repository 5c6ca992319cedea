#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace VarnelGames {

// One request to the system's share sheet: a file, a subject and a text.
struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
};

// The system's share sheet. Opening it is a request and nothing more: what the player picks,
// or whether they cancel, the game never learns. A phone build installs the platform's own;
// until one is installed the desktop stand-in serves.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Open(const ShareRequest& request) = 0;

    // The share sheet in use.
    static ShareSheet& Current();
    // Puts `sheet` in use; null puts the desktop stand-in back.
    static void Install(std::unique_ptr<ShareSheet> sheet);
};

}  // namespace VarnelGames
