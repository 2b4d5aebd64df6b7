// Shared set-up of the board tests: a running scene on a 1152 x 2048 design screen (visible
// centre (576, 1024)), blank sprite frames under every name the board and its icons load (the
// two line-effect frames on different rectangles of one small texture, so the flicker can be
// seen), and the board driven frame by frame through the director at 1/60 s. The settings store
// starts empty (sound on) and the audio engine on its recording null backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Sound.h"
#include "battle/ChessBoard.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "game/data/GameDataFixture.h"
#include "profile/PlayerInfo.h"

namespace boardtest {

constexpr double kFrame = 1.0 / 60;
constexpr float kCx = 576;
constexpr float kCy = 1024;
const std::string kTouch = "effect sound/touch.mp3";
const std::string kNudge = "effect sound/nudge.mp3";

inline const engine::Rect kRect03(0, 0, 32, 4);
inline const engine::Rect kRect04(0, 4, 32, 4);

inline std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// Every frame name the board and the icons use.
inline std::vector<std::string> boardFrameNames() {
    std::vector<std::string> names = {"machine2a.png",     "machine2f.png", "hint_effect_05.png", "icon_earth.png",
                                      "icon_lighting.png", "icon_wind.png", "icon_5element.png",  "icon_cocoa.png",
                                      "icon_fire.png",     "icon_water.png"};
    for (int cell = 1; cell <= 9; ++cell)
        for (const char* pattern : {"machine_square_%da.png", "machine_square_%db.png", "machine_square_%dd.png",
                                    "machine_square_%da_glow.png"})
            names.push_back(numbered(pattern, cell));
    return names;
}

// Blank frames on one 32 x 16 texture; the line-effect frames take the rectangles above.
inline void loadBoardFrames() {
    std::vector<uint8_t> white(32 * 16 * 4, 255);
    engine::Texture2D* texture =
        engine::Texture2D::createWithData(white.data(), engine::Texture2D::PixelFormat::RGBA8888, 32, 16);
    ASSERT_NE(texture, nullptr);
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : boardFrameNames())
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 8, 16, 8)), name);
    cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, kRect03), "hint_effect_03.png");
    cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, kRect04), "hint_effect_04.png");
}

inline void unloadBoardFrames() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : boardFrameNames()) cache->removeSpriteFrameByName(name);
    cache->removeSpriteFrameByName("hint_effect_03.png");
    cache->removeSpriteFrameByName("hint_effect_04.png");
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadBoardFrames();
        director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1080, 1920));
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }

    // A board in the running scene, built in the current mode.
    ChessBoard* makeBoard() {
        ChessBoard* made = ChessBoard::create();
        if (made) scene->addChild(made);
        return made;
    }
    // A board holding `layout`, with the audio requests forgotten.
    ChessBoard* boardWith(const std::vector<int>& layout) {
        ChessBoard* made = makeBoard();
        EXPECT_TRUE(made && made->setChessesByArray(layout));
        audio()->clearRequests();
        return made;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director->mainLoop(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A dragged icon held by a stand-in queue in the scene, as the battle layer holds them.
    ItemNode* dragged(int type) {
        ItemNode* icon = ItemNode::create(static_cast<ItemNode::ITEM_TYPE>(type));
        if (icon) scene->addChild(icon, 2000);
        return icon;
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static engine::Sprite* sprite(ChessBoard* b, int tag) {
        return dynamic_cast<engine::Sprite*>(b->getChildByTag(tag));
    }
    static bool shown(ChessBoard* b, int tag) {
        engine::Node* n = b->getChildByTag(tag);
        return n && n->isVisible();
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace boardtest
