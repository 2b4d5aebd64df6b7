// The board node: children, layout, drops, hints and effects.
#include "battle/ChessBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Global.h"
#include "app/Shader.h"
#include "app/Sound.h"
#include "battle/BattleSprites.h"
#include "engine/base/Log.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/PlayerInfo.h"

using engine::Vec2;

namespace {

// Keeps the nine cells twice, as ChessData and as child nodes found by tag, and changes both
// together. init creates the data and the hidden look, glow, hint and line sprites; reset fills
// the cells from the stored layout, and putChess changes one cell after a drop. Both finish with
// setChessEffect, which reads the types of the whole board and shows the matching hints.
// turnStart, blinkAndShow and tick only move or flash nodes and leave the cell data alone.
constexpr int kCells = BattleRules::kCellCount;
constexpr int kLines = BattleRules::kLineCount;
// A layout value, not an icon type: setChessesByArray swaps it for a random type before storing
// the layout.
constexpr int kRandomCell = 9;
constexpr int kSqueezeActionTag = 0x5155;  // the squeeze of turnStart, one at a time per node
constexpr float kSqueeze = 30;
constexpr double kSqueezeStep = 0.1;  // each of the squeeze's two moves
constexpr double kSqueezeHold = 1.5;

constexpr const char* kEffect03 = "hint_effect_03.png";
constexpr const char* kEffect04 = "hint_effect_04.png";

// Line effects: frame, offset from the visible centre, rotation and scale.
struct LineEffectLook {
    const char* frame;
    float dx, dy;
    float rotation;
    float scale;
};
// Indexed by line: three rows at falling heights, three columns turned by 90 degrees, then the two
// diagonals, stretched by 1.5 for their greater length. The starting frames differ between lines,
// so tick does not show the same frame on all of them at once.
constexpr LineEffectLook kLineEffects[kLines] = {
    {kEffect03, 0, 60, 0, 1},       {kEffect04, 0, -220, 0, 1},      {kEffect03, 0, -510, 0, 1},
    {kEffect04, -280, -220, 90, 1}, {kEffect03, 0, -220, 90, 1},     {kEffect03, 280, -220, 90, 1},
    {kEffect03, 0, -220, 45, 1.5f}, {kEffect04, 0, -220, 135, 1.5f},
};

// Cells count from 0 but the picture names from 1, so cell 0 gives "machine_square_1a.png". The
// pattern must hold exactly one %d.
std::string cellFrame(const char* pattern, int cell) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, cell + 1);
    return name;
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

}  // namespace

// --- Building ------------------------------------------------------------------------------------

bool ChessBoard::init() {
    if (!Node::init()) return false;
    centre_ = Global::getVisibleCenter();
    // Read once, because addCellSprites picks the hint's picture and setChessEffect its animation
    // from this value; the two must agree for the board's whole life.
    hardLook_ = PlayerInfo::hardMode;
    rect03_ = frameRectOf(kEffect03);
    rect04_ = frameRectOf(kEffect04);

    // Every cell gets data before any layout arrives, which lets getCellTypes read all entries
    // without null checks. The board holds a reference to each one until the destructor releases
    // it.
    for (ChessData*& data : cells_) {
        data = ChessData::create();
        data->retain();
    }

    engine::Sprite* plate = BattleSprites::frame("machine2a.png");
    plate->setPosition(centre_.x, 800);
    addChild(plate, kZBackPlate, kTagBackPlate);
    engine::Sprite* overlay = BattleSprites::frame("machine2f.png");
    overlay->setPosition(centre_.x, 800);
    overlay->setVisible(false);
    addChild(overlay, kZBlinkOverlay, kTagBlinkOverlay);

    for (int cell = 0; cell < kCells; ++cell) addCellSprites(cell);
    for (int line = 0; line < kLines; ++line) addLineEffect(line);

    schedule([this](float dt) { tick(dt); }, kFlickerInterval, kFlickerKey);
    return true;
}

ChessBoard::~ChessBoard() {
    for (ChessData* data : cells_)
        if (data) data->release();
}

ChessBoard::FrameRect ChessBoard::frameRectOf(const std::string& frameName) {
    FrameRect out;
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->hasSpriteFrame(frameName)) return out;
    engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
    out.rect = frame->getRect();
    out.rotated = frame->isRotated();
    out.size = frame->getOriginalSize();
    return out;
}

// Creates the looks, the hint and the glows of one cell, all at the same spot and all hidden;
// showLooksFor and setChessEffect decide later what is seen. Each tag is a base plus the cell
// number, which is how cellChild finds the sprite again.
void ChessBoard::addCellSprites(int cell) {
    const Vec2 at = getCellPosition(cell);
    auto add = [&](engine::Sprite* sprite, int z, int baseTag) {
        sprite->setPosition(at);
        sprite->setVisible(false);
        addChild(sprite, z, baseTag + cell);
        return sprite;
    };

    engine::Sprite* blocked =
        add(BattleSprites::frame(cellFrame("machine_square_%da.png", cell)), kZLook, kTagBlockedLook);
    Ovantis::Shader::setShader(blocked, Ovantis::Shader::GRAYSCALE);
    add(BattleSprites::frame(cellFrame("machine_square_%db.png", cell)), kZLook, kTagEmptyLook);
    add(BattleSprites::frame(cellFrame("machine_square_%dd.png", cell)), kZLook, kTagFilledLook);

    const std::string glow = cellFrame("machine_square_%da_glow.png", cell);
    if (hardLook_) {
        engine::Sprite* hint = add(BattleSprites::frame(glow), kZHint, kTagHint);
        hint->setColor(engine::Color3B{255, 255, 36});
        hint->setBlendFunc(engine::BlendFunc::additive());
    } else {
        add(BattleSprites::frame("hint_effect_05.png"), kZHint, kTagHint);
    }

    engine::Sprite* pulse = add(BattleSprites::frame(glow), kZGlow, kTagEmptyGlow);
    pulse->setColor(engine::Color3B{152, 255, 48});
    // Runs from the start and goes on while the sprite is hidden, so showing the glow needs no
    // restart. One round between opacity 100 and 220 takes 0.9 s.
    pulse->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseIn::create(engine::FadeTo::create(0.3, 100), 2.0f),
                                 engine::EaseOut::create(engine::FadeTo::create(0.6, 220), 2.0f))));

    engine::Sprite* dim = add(BattleSprites::frame(glow), kZGlow, kTagFilledGlow);
    dim->setColor(engine::Color3B{150, 150, 150});
}

void ChessBoard::addLineEffect(int line) {
    const LineEffectLook& look = kLineEffects[line];
    engine::Sprite* effect = BattleSprites::frame(look.frame);
    effect->setPosition(centre_.x + look.dx, centre_.y + look.dy);
    effect->setRotation(look.rotation);
    effect->setScale(look.scale);
    effect->setBlendFunc(engine::BlendFunc{engine::blend::SRC_ALPHA, engine::blend::ONE});
    effect->setVisible(false);
    addChild(effect, kZLineEffect, kTagLineEffect + line);
}

// --- Layout and reset ----------------------------------------------------------------------------

bool ChessBoard::setChessesByArray(const std::vector<int>& layout) {
    // The size is checked before anything is stored, so a refused layout leaves both layout_ and
    // the cells as they were.
    if (layout.size() != static_cast<size_t>(kCells)) {
        engine::log("ChessBoard: a layout needs %d values, got %zu; the board stays as it is", kCells, layout.size());
        return false;
    }
    for (int cell = 0; cell < kCells; ++cell) {
        int value = layout[static_cast<size_t>(cell)];
        if (value == kRandomCell) {
            // Gives a type from 1 to 4; a draw of 10 leaves 2 and becomes 3. The result is stored
            // in layout_, so later resets bring back the same icons instead of drawing again.
            value = static_cast<int>(lrand48() % 4 + 1);
        } else if (value < 0 || value > kRandomCell) {
            engine::log("ChessBoard: layout value %d of cell %d is no icon type; the cell starts empty", value, cell);
        }
        layout_[static_cast<size_t>(cell)] = value;
    }
    reset();
    return true;
}

// Returns every cell to the stored layout, undoing all drops. The hints are worked out only after
// the loop, because they depend on the types of all nine cells.
void ChessBoard::reset() {
    for (int cell = 0; cell < kCells; ++cell) {
        ChessData* data = ChessData::create();
        data->setFromLayoutValue(layout_[static_cast<size_t>(cell)]);
        engine::assignRetained(cells_[static_cast<size_t>(cell)], data);
        replaceIconKeepingSqueeze(cell, data->getType());
        showLooksFor(cell, data->getType());
        // setChessEffect leaves a visible hint alone, so hiding it here makes its animation start
        // afresh if the cell still earns one.
        setShown(cellChild(kTagHint, cell), false);
    }
    setChessEffect();
}

// Exactly one of the three looks is shown. A blocked cell gets no glow, since both glows follow
// the empty and filled looks.
void ChessBoard::showLooksFor(int cell, int type) {
    const bool empty = type == BattleRules::ICON_EMPTY;
    const bool blocked = type == BattleRules::ICON_BLOCKED;
    const bool filled = !empty && !blocked;
    setShown(cellChild(kTagEmptyLook, cell), empty);
    setShown(cellChild(kTagEmptyGlow, cell), empty);
    setShown(cellChild(kTagBlockedLook, cell), blocked);
    setShown(cellChild(kTagFilledLook, cell), filled);
    setShown(cellChild(kTagFilledGlow, cell), filled);
}

ItemNode* ChessBoard::makeIcon(int type) const {
    if (ItemNode* icon = ItemNode::create(static_cast<ItemNode::ITEM_TYPE>(type))) return icon;
    // Without its picture the cell still holds an icon of its type, so drops and reads agree.
    ItemNode* blank = ItemNode::create(ItemNode::ITEM_TYPE_EMPTY);
    blank->setItemType(type);
    return blank;
}

void ChessBoard::replaceIconKeepingSqueeze(int cell, int type) {
    // A reset during the turn-start squeeze (the damage lands while the cells are still drawn
    // in) hands the rest of the squeeze to the new icon, so icon and cell move together.
    ItemNode* old = getIcon(cell);
    // The cast gives access to the elapsed time; a missing icon or an icon with no squeeze running
    // both end in null and in plain placement at the cell's home.
    const auto* squeeze = old ? dynamic_cast<engine::ActionInterval*>(old->getActionByTag(kSqueezeActionTag)) : nullptr;
    if (!squeeze) {
        placeIcon(cell, type, getCellPosition(cell));
        return;
    }
    const double elapsed = squeeze->getElapsed();
    placeIcon(cell, type, old->getPosition());
    getIcon(cell)->runAction(squeezeFrom(cell, elapsed));
}

// The cell number is the icon's tag, so the old icon has to go before the new one is added, or
// getIcon could find the wrong one. The position is used before the removal because the caller may
// pass the old icon's own.
void ChessBoard::placeIcon(int cell, int type, const Vec2& position) {
    ItemNode* icon = makeIcon(type);
    icon->setPosition(position);
    removeChildByTag(cell);
    addChild(icon, kZIcon, cell);
}

// --- Hit test and drop ---------------------------------------------------------------------------

int ChessBoard::checkChessPos(const Vec2& point) const { return BattleRules::cellAtPoint(point.x, point.y, centre_.x); }

void ChessBoard::refuseDrop(const char* why, const Vec2& point) {
    engine::log("ChessBoard: drop at (%.1f, %.1f) refused: %s", double(point.x), double(point.y), why);
    Sound::playSFX(Sound::SFX_TOUCH);
}

void ChessBoard::bounce(engine::Node* node) {
    node->runAction(engine::EaseBounceInOut::create(
        engine::Sequence::create(engine::ScaleTo::create(0.2, 0.9f), engine::ScaleTo::create(0.2, 1.0f))));
}

// All checks come before the first change, so a refused drop returns false with the board and the
// dragged icon untouched. A cell that already holds an icon accepts a new one; only blocked cells
// refuse. On success the dragged node is taken from its parent and a fresh icon stands in the
// cell, so callers should not count on the dragged one still existing.
bool ChessBoard::putChess(const Vec2& point, ItemNode* icon) {
    const int cell = checkChessPos(point);
    if (cell < 0) {
        refuseDrop("no cell there", point);
        return false;
    }
    if (!icon) {
        refuseDrop("no icon", point);
        return false;
    }
    ChessData* data = cells_[static_cast<size_t>(cell)];
    if (data->getType() == BattleRules::ICON_BLOCKED) {
        refuseDrop("the cell is blocked", point);
        return false;
    }
    const int dragged = icon->getItemType();
    if (!ItemNode::isDroppableType(dragged)) {
        // An empty or blocked "icon" would leave a filled-looking cell that counts as empty.
        refuseDrop("the icon's type cannot be dropped", point);
        return false;
    }

    setShown(cellChild(kTagEmptyLook, cell), false);
    if (engine::Node* filled = cellChild(kTagFilledLook, cell)) {
        filled->setVisible(true);
        bounce(filled);
    }
    engine::Node* hint = cellChild(kTagHint, cell);
    if (hint && hint->isVisible()) bounce(hint);
    setShown(cellChild(kTagEmptyGlow, cell), false);
    setShown(cellChild(kTagFilledGlow, cell), true);
    Sound::playSFX(Sound::SFX_NUDGE);

    data->setFromDroppedIcon(dragged);

    // The dragged icon may be held by nothing but its parent (or be this cell's own icon).
    icon->retain();
    ItemNode* old = getIcon(cell);
    const Vec2 at = old ? old->getPosition() : getCellPosition(cell);
    // The type is read back from the cell's data rather than from the dragged icon, so picture and
    // data cannot differ.
    ItemNode* fresh = makeIcon(data->getType());
    fresh->setPosition(at);
    removeChildByTag(cell);
    icon->removeFromParent();
    icon->release();
    addChild(fresh, kZIcon, cell);

    setChessEffect();
    return true;
}

// --- Lines ---------------------------------------------------------------------------------------

std::vector<int> ChessBoard::getResult() const {
    const BattleRules::LineResults results = BattleRules::evaluateBoard(getCellTypes());
    return {results.begin(), results.end()};
}

// Brings line effects and cell hints in step with the current types. It must run after every
// change to a cell; a hint that stays valid keeps its running animation, and one no longer earned
// is only hidden.
void ChessBoard::setChessEffect() {
    const BattleRules::Hints hints = BattleRules::evaluateHints(getCellTypes());
    for (int line = 0; line < kLines; ++line)
        setShown(getChildByTag(kTagLineEffect + line), hints.lines[static_cast<size_t>(line)]);
    for (int cell = 0; cell < kCells; ++cell) {
        engine::Node* hint = cellChild(kTagHint, cell);
        if (!hint) continue;
        if (!hints.cells[static_cast<size_t>(cell)]) {
            hint->setVisible(false);
            continue;
        }
        if (hint->isVisible()) continue;
        hint->setVisible(true);
        // A hidden hint may still carry old actions, even a squeeze stopped halfway, so its
        // actions are cleared and it is put back on its cell before the new animation starts.
        hint->stopAllActions();
        hint->setPosition(getCellPosition(cell));
        if (hardLook_) {
            hint->setOpacity(0);
            hint->runAction(engine::FadeTo::create(0.5, 200));
            // In this look the hint uses the same glow picture as the two glows, so it takes their
            // place instead of lying over them.
            setShown(cellChild(kTagEmptyGlow, cell), false);
            setShown(cellChild(kTagFilledGlow, cell), false);
        } else {
            hint->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::ScaleTo::create(0.3, 0.5f), engine::ScaleTo::create(0.3, 1.0f))));
        }
    }
}

// --- Effects -------------------------------------------------------------------------------------

Vec2 ChessBoard::squeezedPosition(int cell) const {
    // Cells run row by row from the top left. Cell 0 moves by (30, -30), right and down; cell 5 is
    // in column 2, row 1 and moves by (-30, 0); cell 4 does not move.
    const int column = cell % 3, row = cell / 3;
    const Vec2 towardsCentre((column == 0   ? kSqueeze
                              : column == 2 ? -kSqueeze
                                            : 0),
                             (row == 0   ? -kSqueeze
                              : row == 2 ? kSqueeze
                                         : 0));
    return getCellPosition(cell) + towardsCentre;
}

// The whole squeeze lasts 1.7 s, and what remains depends on the elapsed time. At 0.05 s the
// inward move has 0.05 s left before the full hold; at 0.6 s the node is set at the inner point,
// waits 1.0 s and moves out; at 1.65 s only 0.05 s of the outward move is left. Past 1.7 s the
// duration is held at 0, so it never turns negative.
engine::Action* ChessBoard::squeezeFrom(int cell, double elapsed) const {
    // In (0.1 s), hold (1.5 s), out (0.1 s), picked up `elapsed` seconds in.
    const Vec2 home = getCellPosition(cell), in = squeezedPosition(cell);
    const double hold = kSqueezeStep + kSqueezeHold;
    engine::Action* squeeze = nullptr;
    if (elapsed < kSqueezeStep) {
        squeeze = engine::Sequence::create(engine::MoveTo::create(kSqueezeStep - elapsed, in),
                                           engine::DelayTime::create(kSqueezeHold),
                                           engine::MoveTo::create(kSqueezeStep, home));
    } else if (elapsed < hold) {
        squeeze = engine::Sequence::create(engine::Place::create(in), engine::DelayTime::create(hold - elapsed),
                                           engine::MoveTo::create(kSqueezeStep, home));
    } else {
        squeeze = engine::MoveTo::create(std::max(0.0, hold + kSqueezeStep - elapsed), home);
    }
    // turnStart stops a running squeeze by this tag, and replaceIconKeepingSqueeze finds it the
    // same way.
    squeeze->setTag(kSqueezeActionTag);
    return squeeze;
}

// The icon, looks, hint and glows of a cell get the same moves at the same moment, so they travel
// as one piece. A node that does not exist, such as an icon before the first reset, is skipped.
void ChessBoard::turnStart() {
    for (int cell = 0; cell < kCells; ++cell) {
        if (squeezedPosition(cell) == getCellPosition(cell)) continue;  // the centre cell stays
        engine::Node* nodes[] = {
            getChildByTag(cell),       cellChild(kTagEmptyLook, cell), cellChild(kTagFilledLook, cell),
            cellChild(kTagHint, cell), cellChild(kTagEmptyGlow, cell), cellChild(kTagFilledGlow, cell)};
        for (engine::Node* node : nodes) {
            if (!node) continue;
            // A squeeze still running is replaced; each one goes to fixed points, so none adds up.
            node->stopActionByTag(kSqueezeActionTag);
            node->runAction(squeezeFrom(cell, 0));
        }
    }
}

// Starting while a blink runs returns false and lets it go on; stopping always hides the overlay
// and returns true. The only other false is a missing overlay. A blink is three flashes in 0.6 s
// and hides itself at the end.
bool ChessBoard::blinkAndShow(bool start) {
    engine::Node* overlay = getChildByTag(kTagBlinkOverlay);
    if (!overlay) return false;
    if (overlay->getNumberOfRunningActions() > 0) {
        if (start) return false;
        // A blink stopped midway may leave the overlay visible, hence the explicit hide after it.
        overlay->stopAllActions();
        overlay->setVisible(false);
        return true;
    }
    if (start) {
        overlay->runAction(
            engine::Sequence::create(engine::Show::create(), engine::Blink::create(0.6, 3), engine::Hide::create()));
        return true;
    }
    overlay->setVisible(false);
    return true;
}

// Swaps each line effect between the two hint frames. The sprite's current rectangle tells which
// one is showing, so no separate state is kept, and hidden effects are swapped as well.
void ChessBoard::tick(float) {
    for (int line = 0; line < kLines; ++line) {
        auto* effect = dynamic_cast<engine::Sprite*>(getChildByTag(kTagLineEffect + line));
        if (!effect) continue;
        const FrameRect& next = effect->getTextureRect() == rect03_.rect ? rect04_ : rect03_;
        effect->setTextureRect(next.rect, next.rotated, next.size);
    }
}

// --- Reading -------------------------------------------------------------------------------------

ChessData* ChessBoard::getChessData(int cell) const {
    // Gives null outside 0 to 8. reset puts new data into every cell, so ask again after it rather
    // than keep the pointer.
    return cell >= 0 && cell < kCells ? cells_[static_cast<size_t>(cell)] : nullptr;
}

BattleRules::Cells ChessBoard::getCellTypes() const {
    BattleRules::Cells types{};
    for (int cell = 0; cell < kCells; ++cell)
        types[static_cast<size_t>(cell)] = cells_[static_cast<size_t>(cell)]->getType();
    return types;
}

ItemNode* ChessBoard::getIcon(int cell) const {
    if (cell < 0 || cell >= kCells) return nullptr;
    return dynamic_cast<ItemNode*>(getChildByTag(cell));
}

// Only x is measured from the visible centre; y is used as it stands in the table. A cell out of
// range gives the centre itself.
Vec2 ChessBoard::getCellPosition(int cell) const {
    if (cell < 0 || cell >= kCells) return centre_;
    const auto& p = chess_pos[static_cast<size_t>(cell)];
    return Vec2(centre_.x + float(p[0]), float(p[1]));
}

void ChessBoard::describe(engine::NodeDump& dump) const {
    Node::describe(dump);
    // Adds the nine types in cell order to the dump as one comma-separated field.
    std::string cells;
    for (int cell = 0; cell < kCells; ++cell) {
        if (cell) cells += ',';
        cells += std::to_string(cells_[static_cast<size_t>(cell)]->getType());
    }
    dump.field("cells", cells);
}
