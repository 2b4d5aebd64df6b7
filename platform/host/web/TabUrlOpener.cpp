// Links in a page: a new tab, with no way back to this page from the one opened (noopener), so
// an outside site can't script or navigate the game's tab.
#include <emscripten.h>

#include "engine/base/Log.h"
#include "platform/host/UrlOpener.h"

namespace {

// The text arrives as a string value, never spliced into script.
EM_JS(void, zv_open_in_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); })

}  // namespace

namespace platform::host {

void openInBrowser(const std::string& url) {
    zv_open_in_tab(url.c_str());
    engine::log("web host: opening %s in a new tab", url.c_str());
}

}  // namespace platform::host
