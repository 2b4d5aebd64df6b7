// The language screen's layout and its row presses.
#include "text/LanguageScene.h"

#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "text/StaticData.h"

namespace {
// Row texts from the top row down.
constexpr const char* kRowKeys[5] = {"info_english", "language_vn", "info_malaysia", "info_thai", "info_bahasa"};

struct RowLanguage {
    const char* pushCode;
    int index;
};
// By row tag 1-5.
constexpr RowLanguage kRowLanguages[5] = {
    {"EN", StaticData::ENGLISH}, {"VN", StaticData::VIETNAMESE}, {"ML", StaticData::MALAY},
    {"TH", StaticData::THAI},    {"ID", StaticData::BAHASA},
};

// The framed button look; a plain node of the same size when the frame is not loaded, so the
// row can still be pressed.
engine::Node* buttonLook() {
    engine::Scale9Sprite* frame =
        engine::Scale9Sprite::createWithSpriteFrameName("mission_box.png", engine::Rect(50, 0, 51, 237));
    engine::Node* look = frame ? static_cast<engine::Node*>(frame) : engine::Node::create();
    look->setContentSize(engine::Size(Language::kButtonWidth, Language::kButtonHeight));
    return look;
}
}  // namespace

bool Language::init() {
    if (!engine::Layer::init()) return false;
    Global::loadGameSprite(this);
    const engine::Vec2 centre = Global::getVisibleCenter();

    if (engine::Sprite* background = engine::Sprite::create("bg.jpg")) {
        background->setPosition(centre);
        addChild(background);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
    for (int row = 0; row < 5; ++row) {
        const int tag = row + 1;
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            buttonLook(), buttonLook(), [this, tag](engine::Ref*) { onLanguageChosen(tag); });
        item->setTag(tag);
        item->setPosition(centre.x, kRowY[row]);
        if (engine::Label* label = Global::createLabel(StaticData::stringFromKey(kRowKeys[row]), kLabelSize)) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(kButtonWidth / 2, kButtonHeight / 2);
            // A long name shrinks to stay inside its button.
            Global::fitLabelToWidth(label, kButtonWidth - 2 * kLabelMargin);
            item->addChild(label, 1);
        }
        menu->addChild(item);
    }
    return true;
}

void Language::onLanguageChosen(int tag) {
    if (tag >= 1 && tag <= 5) {
        const RowLanguage& language = kRowLanguages[tag - 1];
        Ovantis::setPushLanguage(language.pushCode);
        StaticData::sharedStaticData()->ChangeLanguage(language.index);
        // The choice is the player's: make it durable now rather than at the next save, and with
        // it that the first start's language choice is done.
        engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::kFirstLang, 1);
        engine::UserDefault::getInstance()->flush();
    } else {
        engine::log("language row %d is not a language", tag);
    }

    if (!Screens::isRunning(ScreenId::Title)) Screens::show(ScreenId::Title);
}

LanguageScene* LanguageScene::scene() { return LanguageScene::create(); }

bool LanguageScene::init() {
    if (!engine::Scene::init()) return false;
    Language* layer = Language::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}
