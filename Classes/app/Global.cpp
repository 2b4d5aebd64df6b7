// Shared helpers: the visible area, the sound switch, counted full-screen ads, the promotion stock.
#include "app/Global.h"

#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "app/HostBridge.h"
#include "app/Sound.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"

// Keeps process-wide game values in static members and wraps the engine and host calls behind
// them. Sheet loading has two halves, frames put into the shared cache and a texture batch hung
// under the caller's node; the one-sheet loaders all go through loadSprite. The ad helpers end in
// Ovantis calls, and of these only countedFullscreenAd carries state from call to call, in adsNum.
// The sound switch is read from UserDefault each time, with no copy kept here.
int Global::adsNum = 0;
int Global::adStatus = 0;
int Global::nextLevel = 0;
bool Global::bShowPromotion = true;
engine::Array* Global::promotionItems = nullptr;

const char* const Global::kGameSheets[12] = {"all-1",  "all-2",    "all-3",     "cutscene", "items",       "items2",
                                             "effect", "referral", "new_ui_pk", "bg_1",     "new_mission", "result"};

namespace {
// Initial capacity of the batches made by holdSheetTexture, which puts no sprites into them.
constexpr size_t kSheetBatchCapacity = 29;

void addSheetFrames(const std::string& name) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist");
}

void holdSheetTexture(const std::string& name, engine::Node* node) {
    // Without a node there is nothing to own the batch, so a loader called with none still
    // registers the frames but adds no texture holder.
    if (!node) return;
    if (engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(name + ".png", kSheetBatchCapacity))
        node->addChild(batch);
}
}  // namespace

void Global::loadGameSprite(engine::Node* node) {
    // Every sheet's frames first, then the batches, so frames are usable as soon as any is.
    for (const char* sheet : kGameSheets) addSheetFrames(sheet);
    for (const char* sheet : kGameSheets) holdSheetTexture(sheet, node);
}

void Global::loadSprite(const std::string& name, engine::Node* node) {
    addSheetFrames(name);
    holdSheetTexture(name, node);
}

void Global::loadTitleSprite(engine::Node* node) { loadSprite("BG_preview", node); }
void Global::loadEnemy1(engine::Node* node) { loadSprite("enemy-1", node); }
void Global::loadEnemy2(engine::Node* node) { loadSprite("enemy-2", node); }

engine::Label* Global::createLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, kLabelFont, size);
}

engine::MenuItemSprite* Global::createPictureButton(const std::string& frameName,
                                                    std::function<void(engine::Ref*)> pressed) {
    engine::Sprite* look = PictureWords::frame(frameName);
    // A second sprite of the same frame, because the held look gets its own tint and must not
    // darken the normal one.
    engine::Sprite* held = PictureWords::frame(frameName);
    if (!look || !held) return nullptr;
    held->setColor(engine::Color3B(180, 180, 180));
    return engine::MenuItemSprite::create(look, held, std::move(pressed));
}

void Global::fitLabelToWidth(engine::Label* label, float room) {
    if (!label || room <= 0) return;
    const float natural = label->getContentSize().width;
    // The scale is set outright, so a label that fits goes back to 1 and any scale set earlier is
    // lost. With a room of 250, a text 500 wide gets 0.5 and one 200 wide stays at 1. Since room
    // is above 0 here, an empty label of width 0 never reaches the division.
    label->setScale(natural > room ? room / natural : 1.0f);
}

engine::Label* Global::createDigitLabel(const std::string& text, float size) {
    return engine::Label::createWithTTF(text, kDigitFont, size);
}

engine::Size Global::getVisibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

engine::Vec2 Global::getVisibleCenter() {
    const engine::Size size = getVisibleSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

bool Global::isSoundOn() { return engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsSoundOn, true); }

void Global::setSoundOn(bool on) {
    // Stored before the music calls, so whatever reads isSoundOn during them already sees the new
    // value.
    engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsSoundOn, on);
    if (on) {
        Sound::startBGM();
    } else {
        Sound::changeTo(Sound::STAGE_NONE);
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    }
}

void Global::checkAndShowFullscreenAd() { Ovantis::showFullScreenAds(); }

void Global::countedFullscreenAd() {
    // Starting from 0, five calls raise the count to 5; the sixth finds 5 > 4, asks for the ad and
    // starts over, so ads fall on calls 6, 12 and 18.
    if (adsNum > 4) {
        checkAndShowFullscreenAd();
        adsNum = 0;
    } else {
        ++adsNum;
    }
}

void Global::showVungleVideoAd() {
    // Nothing is granted for watching: this is the plain interstitial, not the rewarded video.
    if (Ovantis::isSupersonicInterstitialReady()) {
        Ovantis::showSupersonicInterstitial();
    } else if (Ovantis::showUnityAvailable()) {
        Ovantis::showUnityAds();
    } else {
        Ovantis::showFullScreenAds();
    }
}

void Global::setPromotionItems(engine::Array* items) {
    if (!items) engine::log("promotion is null");
    // Runs for none as well: the log line above is only a notice, and the previous stock is still
    // replaced.
    engine::assignRetained(promotionItems, items);
}
