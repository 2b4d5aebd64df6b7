// EventService: event list and banner requests, banner cache names.
#include "online/EventService.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace Ovantis {

void EventService::getURL(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // snprintf ends the text within size bytes, so a buffer that is too small receives a shortened
    // address, still terminated.
    std::snprintf(buffer, size, "%s", (Endpoints::events() + "/ovantisgames/events2.php").c_str());
}

std::string EventService::eventListUrl(int eventVersion) {
    std::string param =
        "id=" + Utils::urlEncode(ServiceHost::bundleId()) + "&platform=android&v=" + std::to_string(eventVersion);
    return Endpoints::events() + "/ovantisgames/events2.php?" + param;
}

void EventService::requestEventList(int eventVersion, engine::Ref* target, engine::HttpRequest::Selector selector) {
    std::string url = eventListUrl(eventVersion);
    // Both log lines split the address at its first '?', which eventListUrl always puts in.
    engine::log("Ovantis event url = %s", url.substr(0, url.find('?')).c_str());
    engine::log("Ovantis event param = %s", url.substr(url.find('?') + 1).c_str());
    sendServiceRequest(url, engine::HttpRequest::Type::GET, "", FormHeader::kNone, target, selector, "",
                       kTimeoutSeconds);
}

void EventService::requestBanner(const std::string& url, int slot, engine::Ref* target,
                                 engine::HttpRequest::Selector selector) {
    // The slot travels in the tag because the answer arrives later; slotFromTag reads it back, so
    // "banenrrequest:3" gives 3.
    sendServiceRequest(url, engine::HttpRequest::Type::GET, "", FormHeader::kNone, target, selector,
                       "banenrrequest:" + std::to_string(slot), kTimeoutSeconds);
}

int EventService::slotFromTag(const std::string& tag) {
    size_t colon = tag.find(':');
    // At least one character must follow the colon, so the number parse below never starts on an
    // empty text.
    if (colon == std::string::npos || colon + 1 >= tag.size()) return -1;
    char* end = nullptr;
    long slot = std::strtol(tag.c_str() + colon + 1, &end, 10);
    // The whole rest must be a number from 0 to 1000: "x:12a" and "x:-1" give -1. A number too
    // large for long is returned as the largest long and fails the range test too.
    if (*end != '\0' || slot < 0 || slot > 1000) return -1;
    return static_cast<int>(slot);
}

std::string EventService::cacheFileName(const std::string& url) {
    // Two banners of one file name in different places (/a/pic.png, /b/pic.png) are different
    // pictures: the name carries a hash of the whole address.
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : url) hash = (hash ^ c) * 16777619u;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "event-%08x", static_cast<unsigned>(hash));
    std::string path = url.substr(0, url.find_first_of("?#"));
    size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // The server chooses this name: it must stay one plain file name in the writable directory.
    if (last.empty() || last == "." || last == ".." || last.find('\\') != std::string::npos ||
        last.find('\0') != std::string::npos) {
        return std::string(prefix) + ".jpg";
    }
    return std::string(prefix) + "-" + fitField(last, 200);
}

}  // namespace Ovantis
