// The tutorial's step table and the building of a step's record. Every coordinate of the table
// is a linear form of the visible width and height (vw/2 - 450, vh - 120, 0.2 vw, ...), worked
// out when the step is shown, so the script fits any screen shape.
#include "tutorial/TutorialData.h"

#include <cstdio>

#include "app/Global.h"
#include "battle/BottomRow.h"
#include "battle/CountdownBar.h"
#include "battle/rules/LineRules.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "text/StaticData.h"

namespace {

// w * vw + h * vh + c.
// With `row`, c is a distance along the battle's bottom row, which narrow screens draw scaled.
struct Span {
    float w = 0, h = 0, c = 0;
    bool row = false;
    // midX(-450) on a screen 1080 wide gives 540 - 450 = 90. With row set only c is scaled, not
    // the share of the screen: if the row's scale were 0.8, rowX(-450) would give 540 - 360 = 180.
    float at(const engine::Size& visible) const {
        return w * visible.width + h * visible.height + (row ? c * BottomRow::scaleFor(visible.width) : c);
    }
};
constexpr Span fixed(float c) { return {0, 0, c}; }
constexpr Span midX(float c) { return {0.5f, 0, c}; }        // vw/2 + c
constexpr Span midY(float c) { return {0, 0.5f, c}; }        // vh/2 + c
constexpr Span rowX(float c) { return {0.5f, 0, c, true}; }  // c along the battle's bottom row from vw/2
constexpr Span ofWidth(float f, float c = 0) { return {f, 0, c}; }
constexpr Span ofHeight(float f, float c = 0) { return {0, f, c}; }

struct SpanRect {
    Span x, y, width, height;
};
struct BoxEntry {
    bool present = false;
    float width = 0, height = 0;
    Span x, y;
};
struct ArrowEntry {
    bool present = false;
    Span x, y;
    // Step 11 uses 180 because its arrow stands below its frame, at vh - 350 against vh - 120, and
    // has to be turned round.
    float rotation = 0;
};
using Kind = TutorialData::Gesture::Kind;
// What the step shows the player to do. A tap with `onBox` lands on the speech box: the step
// points at nothing and any tap moves it on.
struct GestureEntry {
    Kind kind = Kind::None;
    Span fromX, fromY, toX, toY;
    bool onBox = false;
    int dropCell = -1;
};
struct StepEntry {
    TutorialData::TUTORIAL_INDEX index;
    int text;  // the number of the step's text key, or -1 for none
    SpanRect pass;
    BoxEntry box, box2;
    ArrowEntry arrow;
    Span textY;
    TutorialData::TUTORIAL_INDEX onTap;  // kNoStep: only a game event leaves the step
    GestureEntry gesture = {};
    Span textX = {0.5f, 0, 0};
};

constexpr int kNone = -1;
constexpr TutorialData::TUTORIAL_INDEX kEvent = TutorialData::kNoStep;
constexpr SpanRect kCorner = {fixed(0), fixed(0), fixed(1), fixed(1)};
constexpr SpanRect kNothing = {fixed(0), fixed(0), fixed(0), fixed(0)};
constexpr SpanRect kEverything = {fixed(0), fixed(0), ofWidth(1), ofHeight(1)};
constexpr SpanRect kLeftHalf = {fixed(0), fixed(0), ofWidth(0.5f), ofHeight(1)};
constexpr SpanRect kMissionRow = {midX(-532), fixed(1540), fixed(894), fixed(380)};
constexpr BoxEntry kNoBox = {};
constexpr ArrowEntry kNoArrow = {};
constexpr BoxEntry box(float width, float height, Span x, Span y) { return {true, width, height, x, y}; }
constexpr ArrowEntry arrow(Span x, Span y, float rotation = 0) { return {true, x, y, rotation}; }
constexpr BoxEntry kLeftItemBox = box(250, 250, rowX(-450), fixed(320));

constexpr GestureEntry kWait = {};
constexpr GestureEntry kTapBox = {Kind::Tap, {}, {}, {}, {}, true};
constexpr GestureEntry tapAt(Span x, Span y) { return {Kind::Tap, x, y, x, y}; }
constexpr GestureEntry drag(Span fromX, Span fromY, Span toX, Span toY) { return {Kind::Drag, fromX, fromY, toX, toY}; }
// A drag of a queue's current icon (left: side -1, right: +1) onto a board cell.
constexpr GestureEntry dragIconToCell(float side, int cell) {
    const auto& centre = BattleRules::kCellCentres[static_cast<size_t>(cell)];
    return {Kind::Drag,  rowX(side * BottomRow::kQueueDx), fixed(BottomRow::kQueueY), midX(float(centre[0])),
            fixed(float(centre[1])), false, cell};
}
constexpr GestureEntry kTapLeftItem = tapAt(rowX(-BottomRow::kItemDx), fixed(BottomRow::kItemY));
// The player bar's buttons: equipment, status, shop (the middle of the pass rectangles below).
constexpr GestureEntry kTapEquipment = tapAt(ofWidth(0.3f), fixed(95));
constexpr GestureEntry kTapStatus = tapAt(ofWidth(0.5f), fixed(95));
constexpr GestureEntry kTapShop = tapAt(ofWidth(0.7f), fixed(150));
// The next mission's row, under the arrow.
constexpr GestureEntry kTapNextMission = tapAt(midX(0), fixed(1540 + 380 / 2));

// Each queue's waiting icons, the next one and the one after it.
constexpr float kWaitingMidDx = (BottomRow::kNextDx + BottomRow::kAfterDx) / 2;
constexpr BoxEntry kWaitingIconsLeft = box(300, 160, rowX(-kWaitingMidDx), fixed(100));
constexpr BoxEntry kWaitingIconsRight = box(300, 160, rowX(kWaitingMidDx), fixed(100));
// The countdown gauge, framed whole (plate and clock badge).
constexpr BoxEntry kCountdownBox =
    box(CountdownBar::kWidth + 40, CountdownBar::kHeight + 50, fixed(CountdownBar::kHomeX + CountdownBar::kWidth / 2),
        fixed(CountdownBar::kHomeY + CountdownBar::kHeight / 2));
// The speech box of a step over the enemy's view, clear of the board and the bottom row.
constexpr Span kAboveBoard = fixed(1560);

constexpr StepEntry kSteps[] = {
    // The first battle: the board, the turns, the queues, two drops.
    {0, 0, kCorner, kNoBox, kNoBox, kNoArrow, midY(0), 41, kTapBox},
    {41, 37, kCorner, kNoBox, kNoBox, kNoArrow, kAboveBoard, 42, kTapBox},
    {42, 38, kCorner, kNoBox, kNoBox, kNoArrow, kAboveBoard, 1, kTapBox},
    {1, 1, kCorner, box(180, 120, midX(0), fixed(305)), kNoBox, arrow(midX(0), fixed(445)), midY(-200), 43,
     tapAt(midX(0), fixed(305))},
    {43, 39, kCorner, box(180, 120, midX(0), fixed(305)), kNoBox, kNoArrow, midY(-200), 2, tapAt(midX(0), fixed(305))},
    {2, 2, kNothing, box(566, 325, midX(0), fixed(155)), kNoBox, arrow(midX(0), fixed(480)), midY(-200), 44,
     tapAt(midX(0), fixed(155))},
    {44, 40, kCorner, kWaitingIconsLeft, kWaitingIconsRight, kNoArrow, midY(0), 4, kTapBox},
    {4, 4, kLeftHalf, kNoBox, kNoBox, kNoArrow, midY(300), kEvent, dragIconToCell(-1, 3)},
    // Shown while the countdown runs; the gauge stands at the left edge, so the box keeps right of it.
    {6, 5, kNothing, kCountdownBox, kNoBox, kNoArrow, fixed(1400), kEvent, kWait, midX(90)},
    {9, 9, kLeftHalf, kNoBox, kNoBox, kNoArrow, midY(300), kEvent, dragIconToCell(-1, 4)},
    {10, 10, kNothing, kNoBox, kNoBox, kNoArrow, fixed(1480), 31, kTapBox},
    {31, kNone, kEverything, kNoBox, kNoBox, kNoArrow, fixed(0), kEvent},
    // The third battle: the weakness badge, the middle cell, a drop from the right.
    {11, 34, kNothing, box(280, 210, ofWidth(1, -170), ofHeight(1, -120)), kNoBox,
     arrow(ofWidth(1, -170), ofHeight(1, -350), 180), midY(0), 40, tapAt(ofWidth(1, -170), ofHeight(1, -120))},
    {40, 36, kNothing, box(270, 270, midX(0), fixed(800)), kNoBox, kNoArrow, kAboveBoard, 12, kTapBox},
    {12, 35, {midX(0), fixed(0), ofWidth(0.5f), ofHeight(1)}, kNoBox, kNoBox, kNoArrow, midY(300), kEvent,
     dragIconToCell(1, 4)},
    // The second battle: the left item's power.
    {7, 29, kNothing, kLeftItemBox, kNoBox, arrow(rowX(-450), fixed(500)), midY(0), 8, kTapLeftItem},
    {8, 30, kEverything, kLeftItemBox, kNoBox, arrow(rowX(-450), fixed(500)), midY(0), kEvent, kTapLeftItem},
    {35, 31, kCorner, kNoBox, kNoBox, kNoArrow, fixed(1400), 36, kTapBox},
    {36, 32, kCorner, kNoBox, kNoBox, kNoArrow, midY(0), 10, kTapBox},
    {16, 16, kEverything, box(600, 650, midX(-200), fixed(1160)), kNoBox, arrow(midX(-180), fixed(1420)), fixed(650),
     kEvent},
    // Stage selection and the menus.
    {32, 27, kCorner, kNoBox, kNoBox, kNoArrow, midY(0), 33, kTapBox},
    {33, 28, kMissionRow, kNoBox, kNoBox, arrow(midX(0), fixed(1920)), midY(0), kEvent, kTapNextMission},
    {37, 33, kMissionRow, kNoBox, kNoBox, arrow(midX(0), fixed(1920)), midY(0), kEvent, kTapNextMission},
    {17, 17, {ofWidth(0.2f), fixed(0), ofWidth(0.2f), fixed(190)}, kNoBox, kNoBox, arrow(ofWidth(0.3f), fixed(300)),
     fixed(700), kEvent, kTapEquipment},
    {18, 18, {fixed(0), fixed(200), ofWidth(1), ofHeight(1)}, kNoBox, kNoBox, kNoArrow, fixed(550), kEvent,
     drag(midX(520), ofHeight(1, -300), ofWidth(1, -200), fixed(280))},
    {19, 19, {ofWidth(0.4f), fixed(0), ofWidth(0.2f), fixed(190)}, kNoBox, kNoBox, arrow(ofWidth(0.5f), fixed(300)),
     fixed(650), kEvent, kTapStatus},
    {21, 21, {ofWidth(0.6f), fixed(0), ofWidth(0.2f), fixed(300)}, kNoBox, kNoBox, arrow(ofWidth(0.7f), fixed(300)),
     fixed(650), kEvent, kTapShop},
    {23, 23, {midX(-575), fixed(1500), fixed(250), fixed(250)}, box(250, 250, midX(-450), fixed(1625)), kNoBox,
     kNoArrow, fixed(900), kEvent, tapAt(midX(-450), fixed(1625))},
    {24, 24, kNothing, box(300, 150, midX(430), fixed(1885)), kNoBox, kNoArrow, fixed(900), 25,
     tapAt(midX(430), fixed(1885))},
    {25, 25, kNothing, kNoBox, kNoBox, kNoArrow, fixed(750), 26, kTapBox},
    {26, kNone, kEverything, kNoBox, kNoBox, kNoArrow, fixed(0), kEvent},
};

// Null for an index not in the table; getTutorialDataByIndex turns that into a record that passes
// touches, and tapTransition into kNoStep.
const StepEntry* entryFor(TutorialData::TUTORIAL_INDEX index) {
    for (const StepEntry& entry : kSteps)
        if (entry.index == index) return &entry;
    return nullptr;
}

// A highlight frame sized and placed by the step, blinking for ever.
engine::Scale9Sprite* makeBox(const BoxEntry& entry, const engine::Size& visible) {
    if (!entry.present) return nullptr;
    engine::Scale9Sprite* box =
        engine::Scale9Sprite::createWithSpriteFrameName(TutorialData::kHighlightFrame, engine::Rect(37, 37, 47, 248));
    // A missing frame only costs the step its highlight, since TutorialLayer checks each picture
    // before adding it.
    if (!box) return nullptr;
    // Resizing through the preferred size stretches the inner part and keeps the border's
    // thickness, which plain scaling would not; TutorialLayer::scaleTargetsAbout resizes the frame
    // the same way.
    box->setPreferredSize(engine::Size(entry.width, entry.height));
    box->setPosition(engine::Vec2(entry.x.at(visible), entry.y.at(visible)));
    box->runAction(engine::RepeatForever::create(engine::Blink::create(TutorialData::kBlinkSeconds, 1)));
    return box;
}

// The arrow, jumping on the spot for ever.
engine::Sprite* makeArrow(const ArrowEntry& entry, const engine::Size& visible) {
    if (!entry.present) return nullptr;
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName(TutorialData::kArrowFrame);
    if (!arrow) return nullptr;
    arrow->setPosition(engine::Vec2(entry.x.at(visible), entry.y.at(visible)));
    arrow->setRotation(entry.rotation);
    // The jump has a zero offset and so ends where it began; repeated for ever, it does not drift
    // away from the target.
    arrow->runAction(engine::RepeatForever::create(
        engine::JumpBy::create(TutorialData::kJumpSeconds, engine::Vec2(), TutorialData::kJumpHeight, 1)));
    return arrow;
}

}  // namespace

// Copies the text, so the caller may pass the address of a local string, as getTutorialDataByIndex
// does.
TutorialData* TutorialData::create(const engine::Rect& touchEnableRect, engine::Sprite* arrow,
                                   engine::Scale9Sprite* highlightBox, engine::Scale9Sprite* highlightBox2,
                                   const std::string* text, int textBoxPosY, TUTORIAL_INDEX index) {
    auto* data = new TutorialData();
    data->touchEnableRect_ = touchEnableRect;
    data->arrow_ = arrow;
    data->highlightBox_ = highlightBox;
    data->highlightBox2_ = highlightBox2;
    // Kept apart from text_ so that an empty text differs from no text: a step whose key is
    // missing from the table still gets its speech box, only blank.
    data->hasText_ = text != nullptr;
    if (text) data->text_ = *text;
    data->textBoxPosY_ = textBoxPosY;
    data->index_ = index;
    return engine::createWithInit(data, true);
}

// Works out the positions from the visible size at the time of the call. An existing record does
// not follow a later change of size; the step has to be requested again.
TutorialData* TutorialData::getTutorialDataByIndex(TUTORIAL_INDEX index) {
    const engine::Size visible = Global::getVisibleSize();
    const StepEntry* entry = entryFor(index);
    if (!entry)
        return create(engine::Rect(0, 0, visible.width, visible.height), nullptr, nullptr, nullptr, nullptr, 0, index);

    // For step 40 on a screen 1080 wide this gives x = 216, width = 216 and height = 190, so
    // touches from 216 to 432 along the bottom edge pass.
    const engine::Rect pass(entry->pass.x.at(visible), entry->pass.y.at(visible), entry->pass.width.at(visible),
                            entry->pass.height.at(visible));
    std::string text;
    if (entry->text != kNone) {
        char key[32];
        // Two digits with a leading zero: text 4 becomes "tutorial_text_04" and text 37
        // "tutorial_text_37". With the terminator that is 17 bytes, well within the 32 of the
        // buffer.
        std::snprintf(key, sizeof key, "%s%02d", kTextKeyPrefix, entry->text);
        text = StaticData::stringFromKey(key);
    }
    // The text height loses its fraction: midY(-361) on a screen 1921 high is 599.5 and is stored
    // as 599.
    return create(pass, makeArrow(entry->arrow, visible), makeBox(entry->box, visible), makeBox(entry->box2, visible),
                  entry->text != kNone ? &text : nullptr, static_cast<int>(entry->textY.at(visible)), index);
}

// Reads the table without building a record, so asking costs no sprites: step 1 gives 43, step 4
// gives kNoStep. An unknown index gives kNoStep too, so a tap cannot leave such a step.
TutorialData::TUTORIAL_INDEX TutorialData::tapTransition(TUTORIAL_INDEX index) {
    const StepEntry* entry = entryFor(index);
    return entry ? entry->onTap : kNoStep;
}

TutorialData::Gesture TutorialData::gestureOf(TUTORIAL_INDEX index, const engine::Size& visible) {
    const StepEntry* entry = entryFor(index);
    if (!entry || entry->gesture.kind == Kind::None) return {};
    const GestureEntry& g = entry->gesture;
    if (g.onBox) {
        const engine::Vec2 box(entry->textX.at(visible), entry->textY.at(visible));
        return {Kind::Tap, box, box};
    }
    return {g.kind, engine::Vec2(g.fromX.at(visible), g.fromY.at(visible)),
            engine::Vec2(g.toX.at(visible), g.toY.at(visible))};
}

int TutorialData::dropCellOf(TUTORIAL_INDEX index) {
    const StepEntry* entry = entryFor(index);
    return entry ? entry->gesture.dropCell : -1;
}

float TutorialData::textBoxPosXOf(TUTORIAL_INDEX index, const engine::Size& visible) {
    const StepEntry* entry = entryFor(index);
    return entry ? entry->textX.at(visible) : visible.width / 2;
}
