#include "app/web/WebShareSheet.h"

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileReader.h"
#include "engine/platform/Platform.h"

#include "game/mobile/ScreenNotice.h"

namespace whirlwood {

namespace {

// A screenshot of the largest canvas the page draws, with room to spare.
constexpr uint64_t kMostPictureBytes = uint64_t{32} << 20;

enum Way { kNothing = 0, kSheet = 1, kDownload = 2 };

// Hands the PNG to the browser's share sheet where it can take a file, else downloads it.
// The sheet answers later: a refusal other than the player's own cancel (a browser that offers
// the sheet and then declines it) downloads the picture after all.
// clang-format off
EM_JS(int, whirlwood_share, (const uint8_t* bytes, int size, const char* name, const char* subject,
                             const char* text),
      {
          if (typeof document === "undefined" || typeof Blob === "undefined") return 0;
          var picture = new Blob([HEAPU8.slice(bytes, bytes + size)], {type : "image/png"});
          var fileName = UTF8ToString(name);
          var download = function() {
              var link = document.createElement("a");
              var address = URL.createObjectURL(picture);
              link.href = address;
              link.download = fileName;
              link.style.display = "none";
              document.body.appendChild(link);
              link.click();
              document.body.removeChild(link);
              // The download has its own copy by the time a minute has passed.
              setTimeout(function() { URL.revokeObjectURL(address); }, 60000);
          };
          var file = typeof File !== "undefined" ? new File([picture], fileName, {type : "image/png"}) : null;
          var offer = {files : [file], title : UTF8ToString(subject), text : UTF8ToString(text)};
          if (file && navigator.canShare && navigator.share && navigator.canShare({files : [file]})) {
              navigator.share(offer).then(
                  function() { console.info("whirlwood: share: the share sheet took the picture"); },
                  function(why) {
                      if (why && why.name === "AbortError") {
                          console.info("whirlwood: share: the player closed the share sheet");
                          return;
                      }
                      download();
                      console.info("whirlwood: share: the share sheet refused (" + (why && why.name) +
                                   "); picture downloaded as " + fileName);
                  });
              return 1;
          }
          download();
          return 2;
      });
// clang-format on

// clang-format off
EM_JS(void, whirlwood_share_said, (const char* line), { console.info(UTF8ToString(line)); });
// clang-format on

}  // namespace

void WebShareSheet::Open(const VarnelGames::ShareRequest& request) {
    engine::Engine& e = engine::Engine::Current();
    // Named as the desktop's sheet names it: from the data folder.
    const std::string traced =
        engine::Platform::Installed()
            ? engine::EventTrace::RelativePath(request.file, engine::Platform::GetFolders().DataFolder())
            : request.file.generic_string();
    e.Emit("share", {{"subject", request.subject}, {"text", request.text}, {"path", traced}});

    std::string picture;
    std::string reason;
    int way = kNothing;
    if (engine::FileReader::Read(request.file, kMostPictureBytes, picture, reason,
                                 engine::FileReader::Links::Refuse) == engine::FileReader::Status::Read) {
        way = whirlwood_share(reinterpret_cast<const uint8_t*>(picture.data()),
                              static_cast<int>(picture.size()), kFileName, request.subject.c_str(),
                              request.text.c_str());
    } else {
        std::cerr << "whirlwood: the picture to share cannot be read: " << reason << "\n";
    }
    // The browser's own sheet is on screen, with the text in it.
    if (way == kSheet) return;
    const bool copied = engine::Clipboard::SetText(request.text);
    std::vector<std::string> lines;
    if (way == kDownload) {
        lines.emplace_back("Picture downloaded");
        lines.emplace_back(std::string(kFileName) + (copied ? ", text copied" : ""));
    } else {
        lines.emplace_back("The picture could not be shared");
        if (copied) lines.emplace_back("The text is on the clipboard");
    }
    std::string said = "whirlwood: share: ";
    said += way == kDownload ? std::string("picture downloaded as ") + kFileName : std::string("no picture");
    said += copied ? ", text copied" : ", text not copied";
    whirlwood_share_said(said.c_str());

    // A second share replaces the first one's notice rather than stacking on it.
    if (engine::SceneObject* old = notice_.Get()) e.DestroyNow(*old);
    notice_ = &VarnelGames::ScreenNotice::Show("ShareNotice", std::move(lines),
                                               VarnelGames::ScreenNotice::Place::Top);
}

}  // namespace whirlwood
