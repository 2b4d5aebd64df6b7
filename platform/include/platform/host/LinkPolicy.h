// Which addresses the game may hand to the host to open: web pages (http and https, with a host
// name) and the store, by the scheme of the store links the build settings name
// ("DeveloperStoreUrl", "MoreGamesUrl", "StoreListingUrl": "market:" in this build). Anything
// else (file:, javascript:, intent:, smb:, ssh:, ...) is refused, whoever named it: a banner
// action comes from a server. Leans on engine::BuildSettings.
#pragma once

#include <string>

namespace platform::host {

bool isOpenableLink(const std::string& url);

// The address's scheme for a log line ("javascript"), or "?" when it has none worth printing.
std::string linkSchemeForLog(const std::string& url);

}  // namespace platform::host
