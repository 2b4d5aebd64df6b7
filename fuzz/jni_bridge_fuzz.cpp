// Fuzzing what crosses from the phone's host into the game: Java strings (UTF-16 code units,
// unpaired surrogates included) turned into UTF-8 and back, the bounded copy of a host answer,
// and the engine view's touches, sizes, keys and pause/resume with arbitrary values (NaN and
// infinite coordinates, any finger id, a zero or huge surface) in the order the input gives.
// Converted text is always valid UTF-8 and valid UTF-8 crosses unchanged; a copy always ends in
// NUL within its buffer.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/backend/AndroidGlue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "platform/host/HostText.h"

namespace {

// Whether `text` is well-formed UTF-8 (no surrogates, no overlong forms, at most U+10FFFF).
bool validUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        uint32_t codepoint = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            codepoint = codepoint << 6 | (next & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codepoint < kLeast[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint < 0xE000))
            return false;
        i += length;
    }
    return true;
}

// A screen that claims every touch and lets one go now and then, as buttons and boards do.
class TouchLayer : public engine::Layer {
public:
    ZV_CREATE_FUNC(TouchLayer)
    bool onTouchBegan(engine::Touch* touch) override { return touch->getId() % 3 != 0; }
    void onTouchMoved(engine::Touch* touch) override { (void)touch->getDelta(); }
};

class FuzzApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* scene = engine::Scene::create();
        auto* layer = TouchLayer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->getTouchDispatcher().addTargetedHandler(layer, 0, true);
        layer->retain();  // registered for the life of the process, as the surface is
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

float floatAt(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

int intAt(const uint8_t* p) {
    int value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void playEvents(const uint8_t* data, size_t size) {
    static const bool launched = [] {
        engine::android::setApplicationFactory([] { return new FuzzApplication(); });
        return engine::android::surfaceCreated(720, 1280);
    }();
    if (!launched) std::abort();
    constexpr size_t kEvent = 1 + 4 + 4 + 4;  // kind, id, x, y
    for (size_t at = 0; at + kEvent <= size; at += kEvent) {
        const uint8_t* event = data + at;
        const int id = intAt(event + 1);
        const float x = floatAt(event + 5), y = floatAt(event + 9);
        switch (event[0] % 10) {
            case 0: engine::android::touchBegan(id, x, y); break;
            case 1: engine::android::touchMoved(id, x, y); break;
            case 2: engine::android::touchEnded(id, x, y); break;
            case 3: engine::android::touchCancelled(id, x, y); break;
            case 4: engine::android::surfaceChanged(intAt(event + 5) % 20000, intAt(event + 9) % 20000); break;
            case 5: engine::android::keyDown(id); break;
            case 6: engine::android::pause(); break;
            case 7: engine::android::resume(); break;
            default: engine::android::renderFrame(); break;
        }
    }
    // Every finger lifts, as the host reports when the view goes.
    for (size_t at = 0; at + kEvent <= size; at += kEvent) engine::android::touchCancelled(intAt(data + at + 1), 0, 0);
    engine::android::surfaceChanged(720, 1280);
    engine::android::resume();
    engine::AutoreleasePool::current().drain();
}

void convertText(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Bytes as UTF-8 from the game to the host and back.
    const std::string back = platform::host::utf16ToUtf8(platform::host::utf8ToUtf16(bytes));
    if (!validUtf8(back)) std::abort();
    if (validUtf8(bytes) && back != bytes) std::abort();
    // Bytes as UTF-16 code units from the host.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const std::string fromHost = platform::host::utf16ToUtf8(units);
    if (!validUtf8(fromHost)) std::abort();
    if (platform::host::utf16ToUtf8(platform::host::utf8ToUtf16(fromHost)) != fromHost) std::abort();
    // The bounded copy into a caller's buffer of any size.
    char buffer[64];
    const size_t room = size ? data[0] % (sizeof buffer + 1) : 0;
    std::memset(buffer, 'x', sizeof buffer);
    const size_t copied = platform::host::copyBounded(fromHost, buffer, room);
    if (room > 0 && (copied >= room || buffer[copied] != '\0' || !validUtf8(std::string(buffer, copied))))
        std::abort();
    if (room == 0 && copied != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    if (size == 0) return 0;
    if (data[0] & 1) {
        convertText(data + 1, size - 1);
    } else {
        playEvents(data + 1, size - 1);
    }
    return 0;
}
