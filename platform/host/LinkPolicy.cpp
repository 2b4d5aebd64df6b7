#include "platform/host/LinkPolicy.h"

#include <strings.h>

#include <cctype>

#include "engine/storage/BuildSettings.h"

namespace platform::host {

namespace {

constexpr const char* kStoreLinkSettings[] = {"DeveloperStoreUrl", "MoreGamesUrl", "StoreListingUrl"};

// The letters before the first ':' when they form a scheme (a letter, then letters, digits, "+-."),
// lower-cased; "" otherwise.
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// No blank, control byte or DEL anywhere: nothing a host could read as a second argument or line.
bool plainText(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool isWebPage(const std::string& url, const std::string& scheme) {
    if (scheme != "http" && scheme != "https") return false;
    const size_t rest = scheme.size() + 1;
    if (url.compare(rest, 2, "//") != 0) return false;
    // A host must follow: "https:///x" or "http://?q" name none.
    return url.size() > rest + 2 && url[rest + 2] != '/' && url[rest + 2] != '?' && url[rest + 2] != '#';
}

bool isStoreScheme(const std::string& scheme) {
    for (const char* setting : kStoreLinkSettings) {
        const std::string storeScheme = schemeOf(engine::BuildSettings::get(setting));
        if (!storeScheme.empty() && storeScheme != "http" && storeScheme != "https" && storeScheme == scheme) return true;
    }
    return false;
}

}  // namespace

bool isOpenableLink(const std::string& url) {
    if (!plainText(url)) return false;
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    return isWebPage(url, scheme) || isStoreScheme(scheme);
}

std::string linkSchemeForLog(const std::string& url) {
    const std::string scheme = schemeOf(url);
    return scheme.empty() || scheme.size() > 32 ? "?" : scheme;
}

}  // namespace platform::host
