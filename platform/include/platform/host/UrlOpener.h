// Opens a link the player chose in the machine's browser: xdg-open on a desktop (spawned
// directly, never through a shell, so nothing in the URL is interpreted), a new tab in a page.
// The caller has already checked that the text is a URL. Logs what it did.
#pragma once

#include <string>

namespace platform::host {

void openInBrowser(const std::string& url);

}  // namespace platform::host
