#include "engine/platform/Browser.h"

#include <emscripten.h>

namespace engine {

namespace {

// Opens a new tab on an http or https address, the page's own tab out of its reach; 0 when the
// address is no such URL or the browser blocked the tab. SDL's own opener says it opened a tab
// either way, and leaves the page reachable from it.
// clang-format off
EM_JS(int, whirlwood_open_tab, (const char* address), {
    if (typeof window === "undefined") return 0;
    var url;
    try {
        url = new URL(UTF8ToString(address));
    } catch (e) {
        return 0;
    }
    if (url.protocol !== "https:" && url.protocol !== "http:") return 0;
    var tab = window.open("", "_blank");
    if (!tab) return 0;
    tab.opener = null;
    tab.location.href = url.href;
    return 1;
});
// clang-format on

}  // namespace

bool Browser::Open(const std::string& url) { return whirlwood_open_tab(url.c_str()) == 1; }

}  // namespace engine
