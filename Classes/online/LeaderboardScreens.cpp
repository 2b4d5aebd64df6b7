// The leaderboard overlays' shared pieces.
#include "online/LeaderboardScreens.h"

#include "app/Global.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Node.h"

namespace LeaderboardScreens {

std::string leaderboardName(int stageId, bool hard) {
    return std::string(kGameCode) + (hard ? "_hard" : "_") + std::to_string(stageId);
}

void slideTitleIn(engine::Node* title, float delay) {
    if (!title) return;
    const engine::Vec2 place = title->getPosition();
    // A long mission name was shrunk to fit the screen: it settles at that scale, not at 1.
    const float scale = title->getScaleX();
    const float width = Global::getVisibleSize().width;
    title->setPosition(engine::Vec2(1.5f * width, place.y));
    title->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::MoveTo::create(0.2, place), engine::ScaleTo::create(0.2, 0.5f * scale, scale)),
        engine::ScaleTo::create(0.2, scale)));
}

}  // namespace LeaderboardScreens
