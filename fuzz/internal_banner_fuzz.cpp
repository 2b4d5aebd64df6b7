// Fuzzing the internal banner shown before a battle: arbitrary bytes as the entry the event
// layer stored for it (its picture reference and its action, one per line) and as the package
// of the last web banner clicked, then the banner's start, a touch and its close. It sends no
// request; whatever it is told to open goes to the host, which has no handler here.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/SettingsKeys.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "online/InternalBannerScene.h"

namespace {

std::string entryKey(const char* format) {
    char key[64];
    std::snprintf(key, sizeof key, format, Ovantis::InternalBannerScene::kEntry);
    return key;
}

std::string field(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        fuzz::silenceLog();
        fuzz::useScratchFiles(true);
        fuzz::usePhoneScreen();
        return true;
    }();
    (void)prepared;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(entryKey(SettingsKeys::kEventUrlFormat).c_str(), field(text, 0));
    store->setStringForKey(entryKey(SettingsKeys::kEventParamFormat).c_str(), field(text, 1));
    store->setStringForKey(SettingsKeys::kBannerPackageId, field(text, 2));

    Ovantis::InternalBannerScene* banner = Ovantis::InternalBannerScene::create();
    if (!banner) std::abort();
    banner->onEnter();
    banner->onTouchBegan(nullptr);
    banner->close();
    banner->onExit();
    // As when the scene goes: its tick and actions stop, and pictures nobody shows leave the cache.
    banner->cleanup();
    engine::AutoreleasePool::current().drain();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
