// The battle's line, combo, cut-in and hit effects.
#include "battle/AnimationLayer.h"

#include <cstdio>
#include <vector>

#include "app/Global.h"
#include "app/PictureWords.h"
#include "app/Sound.h"
#include "battle/BattleSprites.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Widget.h"

using engine::Vec2;

namespace {

// Turns the numbers of a resolved turn into timed effects on nodes that init builds once and
// hides. playAnimation lays the whole sequence out in advance as delayed actions on this layer,
// which call the show and hide methods when their time comes. fireShoot runs separately with its
// own timer. The two meet in the combo counter: the line sequence shows it, but the end of the hit
// effects hides it.
constexpr const char* kCutIn = "cut_scene_mix";
constexpr const char* kLineAction = "Animation0";
constexpr int kHitTimerTag = 0x4854;

constexpr const char* kArmatureFiles[] = {
    "cut_scene_mix.json",          "partical_sim_02a.ExportJson", "partical_sim_02b.ExportJson",
    "partical_sim_02c.ExportJson", "partical_sim_02d.ExportJson", "partical_sim_02e.ExportJson",
    "partical_sim_02f.ExportJson",
};

std::string lineWidgetFile(int line) {
    char name[64];
    std::snprintf(name, sizeof name, "morvax_partical_sim_item_combo_line%02d.json", line);
    return name;
}

// Where each line widget's origin goes, as an offset from the visible centre's x and a height;
// rows are centred, so only their height is given (`centred`).
struct LinePlace {
    // When set, dx is ignored and x comes from the widget's own width.
    bool centred;
    float dx, y;
};
// Indexed by line, in the same order as the line results; entries 0 to 2 are the rows.
constexpr LinePlace kLinePlaces[BattleRules::kLineCount] = {
    {true, 0, 300},   {true, 0, 0},     {true, 0, -300},  {false, -800, 0},
    {false, -530, 0}, {false, -250, 0}, {false, -800, 0}, {false, -800, 0},
};

}  // namespace

// The names are those of the files in kArmatureFiles without their extension, so a new effect
// needs an entry in both places. Slots that give nullptr are passed over by fireShoot.
const char* AnimationLayer::hitEffectOfSlot(int slot) {
    switch (slot) {
        case BattleRules::ICON_EARTH: return "partical_sim_02a";
        case BattleRules::ICON_LIGHTING: return "partical_sim_02b";
        case BattleRules::ICON_WIND: return "partical_sim_02c";
        case BattleRules::ICON_FIRE: return "partical_sim_02d";
        case BattleRules::ICON_WATER: return "partical_sim_02e";
        case BattleRules::ICON_COCOA: return "partical_sim_02f";
        default: return nullptr;
    }
}

bool AnimationLayer::init() {
    if (!Layer::init()) return false;
    Global::loadGameSprite(this);
    auto* armatures = engine::ArmatureDataManager::getInstance();
    // A file that fails to load is only logged; the battle goes on without that effect.
    for (const char* file : kArmatureFiles)
        if (!armatures->addArmatureFileInfo(file)) engine::log("AnimationLayer: no effect data in %s", file);

    const engine::Size visible = Global::getVisibleSize();
    const float cx = visible.width / 2;
    // The line flashes are placed in screen units, so their container covers the whole screen
    // whatever its shape.
    group_ = engine::TouchGroup::create();
    group_->setContentSize(visible);
    group_->setPosition(cx - visible.width / 2, 0);
    addChild(group_);

    if (engine::Widget* cyclone = engine::WidgetReader::widgetFromFile("morvax_partical_sim_cyclone.json")) {
        cyclone->setScale(0.7f);
        // The position is that of the left edge, and at scale 0.7 half the drawn width is 0.35 of
        // the full width, which centres the swirl.
        cyclone->setPosition(cx - 0.35f * cyclone->getContentSize().width, 850);
        // Nothing plays the swirl; standing still it would only hide the top of the board.
        cyclone->setVisible(false);
        group_->addWidget(cyclone);
    }
    for (int line = 0; line < BattleRules::kLineCount; ++line) {
        engine::Widget* widget = engine::WidgetReader::widgetFromFile(lineWidgetFile(line));
        // The entry in lines_ stays null, so whoever reads lines_ or calls getLineWidget must
        // check for it.
        if (!widget) continue;
        const LinePlace& place = kLinePlaces[line];
        const float x = place.centred ? cx - widget->getContentSize().width / 2 : cx + place.dx;
        widget->setPosition(x, place.y);
        widget->setVisible(false);
        widget->setTag(kTagLineWidget + line);
        group_->addWidget(widget);
        lines_[line] = widget;
    }

    // BattleSprites::frame gives an imageless sprite when the picture is missing, so the title and
    // the digits are used without null checks.
    comboTitle_ = BattleSprites::frame("counter00.png");
    comboTitle_->setPosition(cx + 200, 700);
    comboTitle_->setVisible(false);
    addChild(comboTitle_);
    for (int n = 1; n <= BattleRules::kLineCount; ++n) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "counter0%d.png", n);
        engine::Sprite* digit = BattleSprites::frame(frame);
        digit->setPosition(cx + 200, 900);
        digit->setVisible(false);
        addChild(digit);
        // Digit n sits at index n - 1: "counter01.png" is at 0. getComboDigit takes the number,
        // not the index.
        comboDigits_[n - 1] = digit;
    }
    return true;
}

engine::Widget* AnimationLayer::getLineWidget(int line) const {
    return line >= 0 && line < BattleRules::kLineCount ? lines_[line] : nullptr;
}

// Counts from 1, unlike getLineWidget, which counts from 0.
engine::Sprite* AnimationLayer::getComboDigit(int n) const {
    return n >= 1 && n <= BattleRules::kLineCount ? comboDigits_[n - 1] : nullptr;
}

void AnimationLayer::playAnimation(BattleRules::LineResults lineResults) {
    float t = 0;
    int n = 0;
    for (int line = 0; line < BattleRules::kLineCount; ++line) {
        // A result of 0 is an incomplete line; it takes no time slot, so the completed ones follow
        // each other without gaps.
        if (lineResults[static_cast<size_t>(line)] <= 0) continue;
        // A copy for the callback, which runs later, when n already holds the final total.
        const int count = ++n;
        // Each line hides itself after 0.4 s while the next starts after 0.3 s, so neighbours
        // overlap by 0.1 s.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(t), engine::CallFunc::create([this, line] { playAnimationById(this, line); }),
            engine::CallFunc::create([this, count] { showComboCount(this, count); }),
            engine::DelayTime::create(kLineShown),
            engine::CallFunc::create([this, line] { disableAnimationByIndex(this, line); })));
        t += kLineStep;
    }
    // This is when the last line ends. Three lines start at 0, 0.3 and 0.6 s; t is then 0.9, and
    // the last one is hidden at 0.6 + 0.4 = 1.0 s.
    std::vector<engine::FiniteTimeAction*> finish = {engine::DelayTime::create(t + 0.1f)};
    // With six lines the cut-in starts at 1.9 s and the final clearing waits until 3.9 s.
    if (n >= kCutInLines) {
        finish.push_back(engine::CallFunc::create([this] { playerCutIn(); }));
        finish.push_back(engine::DelayTime::create(kCutInWait));
    }
    finish.push_back(engine::CallFunc::create([this] { disableAllAnimation(); }));
    runAction(engine::Sequence::create(finish));
}

void AnimationLayer::playAnimationById(engine::Node*, int line) {
    engine::Widget* widget = getLineWidget(line);
    // Played before the null check, so a line without a widget is still heard.
    Sound::playSFX(Sound::SFX_DANGER);
    if (!widget) return;
    if (engine::WidgetAction* action = widget->getAction(kLineAction)) action->play();
    widget->setVisible(true);
}

void AnimationLayer::showComboCount(engine::Node*, int n) {
    // One line is a plain hit: the counter speaks from the second line on, as the combo bonus does.
    const bool combo = n >= kFirstCombo;
    comboTitle_->setVisible(combo);
    // Shows digit n and hides the others in one pass, so the previous count needs no separate
    // clearing. With n = 1 all of them are hidden.
    for (int k = 1; k <= BattleRules::kLineCount; ++k) comboDigits_[k - 1]->setVisible(combo && k == n);
}

void AnimationLayer::disableAnimationByIndex(engine::Node*, int line) {
    if (engine::Widget* widget = getLineWidget(line)) widget->setVisible(false);
}

// Clears the line flashes only; the combo counter stays until disableFire.
void AnimationLayer::disableAllAnimation() {
    for (engine::Widget* widget : lines_)
        if (widget) widget->setVisible(false);
}

void AnimationLayer::playerCutIn() {
    Sound::playSFX(Sound::SFX_SPLIT);
    engine::Armature* cutIn = engine::Armature::create(kCutIn);
    PictureWords::dressTree(cutIn);
    if (!cutIn) return;
    const engine::Size visible = Global::getVisibleSize();
    cutIn->setPosition(visible.width / 2, visible.height / 2);
    addChild(cutIn, kZEffect);
    // Played once, then gone: a cut-in left behind would hold its last frame over the board.
    cutIn->getAnimation()->setMovementEventCallback(
        [](engine::Armature* armature, engine::ArmatureAnimation::MovementEvent event, const std::string&) {
            // The callback hears other movement events too; only the completed one may remove the
            // armature.
            if (event == engine::ArmatureAnimation::MovementEvent::COMPLETE)
                armature->runAction(engine::RemoveSelf::create());
        });
    cutIn->getAnimation()->playWithIndex(0, 0);
}

void AnimationLayer::fireShoot(const BattleRules::DamageVector& damage) {
    const engine::Size visible = Global::getVisibleSize();
    for (int slot = 0; slot < BattleRules::kIconTypeCount; ++slot) {
        const char* effect = hitEffectOfSlot(slot);
        // Slots without an effect or without damage are skipped; a burst still showing there from
        // an earlier hit stays until the timer ends.
        if (!effect || damage[static_cast<size_t>(slot)] == 0) continue;
        // Keeps one burst per slot: a repeated hit replaces the old one, so removal by tag in
        // disableFire leaves none behind.
        removeChildByTag(kTagHitEffect + slot);
        engine::Armature* burst = engine::Armature::create(effect);
        if (!burst) continue;
        burst->setPosition(visible.width / 2, visible.height / 2 + 400);
        addChild(burst, kZEffect, kTagHitEffect + slot);
        burst->getAnimation()->playWithIndex(0);
    }
    // A second hit within the time keeps the effects up for the full time after it.
    stopActionByTag(kHitTimerTag);
    engine::Action* timer = engine::Sequence::create(engine::DelayTime::create(kHitShown),
                                                     engine::CallFunc::create([this] { disableFire(); }));
    timer->setTag(kHitTimerTag);
    runAction(timer);
}

// Works whatever is showing, as a slot without a burst has no child to remove. Also ends the
// counter that showComboCount turned on.
void AnimationLayer::disableFire() {
    for (int slot = 0; slot < BattleRules::kIconTypeCount; ++slot) removeChildByTag(kTagHitEffect + slot);
    comboTitle_->setVisible(false);
    for (engine::Sprite* digit : comboDigits_) digit->setVisible(false);
}
