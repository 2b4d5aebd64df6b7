// The 3x3 board node of a battle: the stage's starting layout (random cells drawn once per
// stage), the cells' looks and icons, hit-testing and dropping of dragged icons, the hints of
// completed lines with their flickering line effects, the eight line results, and the
// turn-start squeeze and blink effects. Leans on battle/rules for the geometry, the cell under a
// point, the line values and the hints, ChessData and ItemNode for cell content, Global for the
// visible centre, PlayerInfo for the hard-mode look, Shader for the grey blocked squares and
// Sound for the drop sounds.
//
// Positions are design units of the 2048-unit-tall screen; x values of the tables below are
// relative to the visible centre cx, y values are absolute.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "battle/ChessData.h"
#include "battle/ItemNode.h"
#include "battle/rules/LineRules.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

class ChessBoard : public engine::Node {
public:
    // --- Children: tags (the per-cell ones take + cell number) and z-orders ------------------
    static constexpr int kTagBlinkOverlay = 1000;  // z 100, hidden until a blink
    static constexpr int kTagBackPlate = 1010;     // z 0
    static constexpr int kTagBlockedLook = 1029;   // + cell, z 251, grey square of a blocked cell
    static constexpr int kTagEmptyLook = 1038;     // + cell, z 251
    static constexpr int kTagFilledLook = 1047;    // + cell, z 251
    static constexpr int kTagHint = 1056;          // + cell, z 270, cell is part of a lit line
    static constexpr int kTagEmptyGlow = 1065;     // + cell, z 200, pulsing glow of an empty cell
    static constexpr int kTagFilledGlow = 1074;    // + cell, z 200, dim glow of a filled cell
    static constexpr int kTagLineEffect = 2000;    // + line, z 252, highlight of a lit line
    // The icon of a cell has the cell number (0..8) as its tag.
    static constexpr int kZBackPlate = 0;
    static constexpr int kZBlinkOverlay = 100;
    static constexpr int kZGlow = 200;
    static constexpr int kZLook = 251;
    static constexpr int kZLineEffect = 252;
    static constexpr int kZHint = 270;
    static constexpr int kZIcon = 272;

    // Cell centres (x relative to cx, y absolute) and the eight lines in result order; the hit
    // boxes and the line values are those of battle/rules.
    static constexpr const auto& chess_pos = BattleRules::kCellCentres;
    static constexpr const auto& check_case = BattleRules::kLines;

    // The schedule of the line-effect flicker and its period (seconds).
    static constexpr const char* kFlickerKey = "ChessBoard::tick";
    static constexpr float kFlickerInterval = 0.05f;

    ZV_CREATE_FUNC(ChessBoard)
    // Builds every child (hidden where the board starts hidden) at the current visible centre
    // and starts the flicker; the cells start empty with no icons until a layout arrives.
    bool init() override;
    ~ChessBoard() override;
    const char* getClassName() const override { return "ChessBoard"; }
    void describe(engine::NodeDump& dump) const override;

    // Takes a stage's starting layout (nine icon types, 9 = a random cell of earth, lighting,
    // wind or 5element drawn now with lrand48 and kept for the battle), stores it and resets.
    // Any other count of values changes nothing and gives false.
    bool setChessesByArray(const std::vector<int>& layout);
    // Back to the stored layout: new cell content, icons and looks, hints refreshed (a line
    // complete in the layout itself lights at once).
    void reset();
    // The cell (0..8) whose hit box holds the design point, or -1.
    int checkChessPos(const engine::Vec2& point) const;
    // Drops a dragged icon at a design point: placed on an empty or filled cell (the old icon
    // goes, "sound/nudge.mp3"), refused outside the cells, on a blocked cell or for an icon that
    // cannot be dropped ("sound/touch.mp3", board unchanged). The dragged icon leaves its parent
    // when placed. True when placed.
    bool putChess(const engine::Vec2& point, ItemNode* icon);
    // The eight line results in line order: 0 for an incomplete line, else its type.
    std::vector<int> getResult() const;
    // Shows the line effects and cell hints of the lines complete now, hides the others.
    void setChessEffect();
    // The squeeze at the start of a resolution: the cells' icons, looks, hints and glows move
    // 30 units towards the centre in 0.1 s, hold 1.5 s and return in 0.1 s.
    void turnStart();
    // Starts (true) or stops (false) the blink overlay; true when that changed something.
    bool blinkAndShow(bool start);
    // The flicker step, every 0.05 s: each line effect swaps between the texture rectangles of
    // "hint_effect_03.png" and "hint_effect_04.png".
    void tick(float dt);

    // --- Reading the board --------------------------------------------------------------------
    // The content of a cell, none outside 0..8.
    ChessData* getChessData(int cell) const;
    // The icon types of the nine cells.
    BattleRules::Cells getCellTypes() const;
    // The stored layout, random cells already drawn.
    const std::array<int, BattleRules::kCellCount>& getStageLayout() const { return layout_; }
    // The icon of a cell (child tag = cell), none when it has none.
    ItemNode* getIcon(int cell) const;
    // The design position of a cell's centre (cx + x, y).
    engine::Vec2 getCellPosition(int cell) const;
    // Whether the board was built with the hard-mode hint look.
    bool isHardModeLook() const { return hardLook_; }

protected:
    ChessBoard() = default;

private:
    // One frame of a texture, kept for the flicker.
    struct FrameRect {
        engine::Rect rect;
        bool rotated = false;
        engine::Size size;
    };
    static FrameRect frameRectOf(const std::string& frameName);
    engine::Node* cellChild(int baseTag, int cell) const { return getChildByTag(baseTag + cell); }
    void addCellSprites(int cell);
    void addLineEffect(int line);
    void showLooksFor(int cell, int type);
    void bounce(engine::Node* node);
    ItemNode* makeIcon(int type) const;
    void placeIcon(int cell, int type, const engine::Vec2& position);
    void replaceIconKeepingSqueeze(int cell, int type);
    engine::Vec2 squeezedPosition(int cell) const;
    engine::Action* squeezeFrom(int cell, double elapsed) const;
    void refuseDrop(const char* why, const engine::Vec2& point);

    std::array<ChessData*, BattleRules::kCellCount> cells_{};  // retained, never none after init
    std::array<int, BattleRules::kCellCount> layout_{};
    engine::Vec2 centre_;  // visible centre when built
    FrameRect rect03_, rect04_;
    bool hardLook_ = false;
};
