// Fuzzing the promotion event layer's side of the event server: arbitrary bytes as the event
// list (its entries, their "set:" verbs, "buy:", "shp:" and "url:" actions and picture names),
// then a touch on whatever it shows, an arbitrary banner download for a slot the input names and
// the close; and arbitrary addresses as banner cache names. A cache name never leaves the
// writable directory. Every request goes to a proxy on a closed local port: nothing leaves the
// machine, however the list names its pictures.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/UserDefault.h"
#include "online/EventService.h"
#include "online/OvantisEvent.h"

namespace {

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzz::silenceLog();
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        ::setenv(proxy, "http://127.0.0.1:9", 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    fuzz::useScratchFiles(true);
    fuzz::usePhoneScreen();
}

void checkCacheName(const std::string& url) {
    const std::string name = Ovantis::EventService::cacheFileName(url);
    if (name.empty()) return;  // refused
    if (name.find('/') != std::string::npos || name == "." || name == ".." || name.find('\0') != std::string::npos)
        std::abort();
    (void)Ovantis::EventService::slotFromTag(url);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[0] & 1) {
        checkCacheName(text);
        return 0;
    }
    static const long statuses[] = {200, 200, 500, -1};
    const long status = statuses[data[1] % 4];
    // The list and a banner picture, split at the first NUL.
    const size_t split = text.find('\0');
    const std::string list = text.substr(0, split);
    const std::string picture = split == std::string::npos ? "" : text.substr(split + 1);

    Ovantis::OvantisEvent* layer = Ovantis::OvantisEvent::create();
    if (!layer) std::abort();
    engine::HttpResponse* answer = engine::HttpResponse::create(engine::HttpRequest::create());
    answer->setResponseCode(status);
    answer->setSucceed(status == 200);
    answer->setResponseData(list);
    layer->onHttpRequestEventCompleted(nullptr, answer);
    layer->onTouchBegan(nullptr);

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setTag("banenrrequest:" + std::to_string(static_cast<int>(data[1] >> 2) - 8));
    engine::HttpResponse* banner = engine::HttpResponse::create(request);
    banner->setResponseCode(200);
    banner->setSucceed(true);
    banner->setResponseData(picture);
    layer->onHttpRequestBannerCompleted(nullptr, banner);
    layer->onTouchBegan(nullptr);
    layer->close();

    // As when the scene goes: its tick and actions stop, its requests are dropped, and pictures
    // nobody shows leave the cache.
    layer->cleanup();
    engine::HttpClient::getInstance()->cancelRequestsFor(layer);
    engine::Director::getInstance()->mainLoop(1.0 / 60);
    engine::AutoreleasePool::current().drain();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
