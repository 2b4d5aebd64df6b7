// What the board shows: every child with its tag, z-order, frame, place and look in both
// modes, the hint animations, the line-effect flicker every 0.05 s, the blink overlay and the
// turn-start squeeze, all driven through the director's frames on virtual time.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "app/Shader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using boardtest::BoardTest;
using boardtest::kCx;
using boardtest::kCy;
using boardtest::kRect03;
using boardtest::kRect04;
using boardtest::numbered;
using engine::BlendFunc;
using engine::Color3B;
using engine::Vec2;

// Nine zeros, one per cell. Cells count row by row from the top left, so 0 is the top left corner,
// 4 the centre and 8 the bottom right corner; a 0 leaves the cell empty.
const std::vector<int> kEmpty(9, 0);
const BlendFunc kNormalBlend = BlendFunc::alphaPremultiplied();
// Adds the picture's colour, weighted by its alpha, to what lies beneath. The lit-board test also
// counts line quads by this blend alone, so another board piece drawn with the same pair would be
// counted as a line.
const BlendFunc kLineBlend{engine::blend::SRC_ALPHA, engine::blend::ONE};

// Filled by position in the braces of expectedChildren, so a new or moved field has to be matched
// in each of the entries there.
struct ChildLook {
    int tag, z;
    std::string frame;
    Vec2 position;
    bool visible;
    Color3B color;
    BlendFunc blend;
    float rotation, scale;
};

// Looks the child up by tag and compares the full look. The ASSERT leaves only this helper, so
// after one missing child the caller's loop still goes on to the next; "what" names the child in
// each message.
void expectChild(ChessBoard* board, const ChildLook& want, const std::string& what) {
    // The cast gives null both for an absent tag and for a child that is no sprite, so one check
    // covers the two cases.
    auto* sprite = dynamic_cast<engine::Sprite*>(board->getChildByTag(want.tag));
    ASSERT_NE(sprite, nullptr) << what;
    EXPECT_EQ(sprite->getLocalZOrder(), want.z) << what;
    EXPECT_EQ(sprite->getSpriteFrameName(), want.frame) << what;
    EXPECT_FLOAT_EQ(sprite->getPositionX(), want.position.x) << what;
    EXPECT_FLOAT_EQ(sprite->getPositionY(), want.position.y) << what;
    EXPECT_EQ(sprite->isVisible(), want.visible) << what;
    EXPECT_EQ(sprite->getColor(), want.color) << what;
    EXPECT_EQ(sprite->getBlendFunc(), want.blend) << what;
    EXPECT_FLOAT_EQ(sprite->getRotation(), want.rotation) << what;
    EXPECT_FLOAT_EQ(sprite->getScale(), want.scale) << what;
}

// The whole composition of a freshly built board.
std::vector<ChildLook> expectedChildren(bool hard) {
    // The cells do not form an even grid: the corners stand 275 to the side and 270 up or down
    // from the centre at 800, while the middle ones stand 300 away, which gives the board a
    // slightly round outline.
    const Color3B white = Color3B::white();
    const Vec2 cells[9] = {{kCx - 275, 1070}, {kCx, 1100},      {kCx + 275, 1070}, {kCx - 300, 800}, {kCx, 800},
                           {kCx + 300, 800},  {kCx - 275, 530}, {kCx, 500},        {kCx + 275, 530}};
    // The machine plate at z 0 is the one child visible on a fresh board; every other entry below
    // is expected hidden. In all there are 2 + 9 * 6 + 8 = 64 children.
    std::vector<ChildLook> out = {
        {1010, 0, "machine2a.png", {kCx, 800}, true, white, kNormalBlend, 0, 1},
        {1000, 100, "machine2f.png", {kCx, 800}, false, white, kNormalBlend, 0, 1},
    };
    // Each kind of piece owns a run of nine tags, base plus cell, and the runs follow on without a
    // gap: 1029 to 1037, 1038 to 1046, and so on up to 1082. The centre, cell 4, therefore has
    // tags 1033, 1042, 1051, 1060, 1069 and 1078. Picture names count from 1, so cell 4 uses
    // number 5.
    for (int cell = 0; cell < 9; ++cell) {
        const std::string glow = numbered("machine_square_%da_glow.png", cell + 1);
        out.push_back({1029 + cell, 251, numbered("machine_square_%da.png", cell + 1), cells[cell], false, white,
                       kNormalBlend, 0, 1});
        out.push_back({1038 + cell, 251, numbered("machine_square_%db.png", cell + 1), cells[cell], false, white,
                       kNormalBlend, 0, 1});
        out.push_back({1047 + cell, 251, numbered("machine_square_%dd.png", cell + 1), cells[cell], false, white,
                       kNormalBlend, 0, 1});
        // The hint is the only piece that differs between the modes: hard mode reuses the cell's
        // glow picture, tinted yellow and additive, where normal mode shows one common picture for
        // all cells.
        if (hard)
            out.push_back(
                {1056 + cell, 270, glow, cells[cell], false, Color3B{255, 255, 36}, BlendFunc::additive(), 0, 1});
        else
            out.push_back({1056 + cell, 270, "hint_effect_05.png", cells[cell], false, white, kNormalBlend, 0, 1});
        // These two pieces and the hard hint share a picture, so only tag, z-order, tint and blend
        // tell them apart.
        out.push_back({1065 + cell, 200, glow, cells[cell], false, Color3B{152, 255, 48}, kNormalBlend, 0, 1});
        out.push_back({1074 + cell, 200, glow, cells[cell], false, Color3B{150, 150, 150}, kNormalBlend, 0, 1});
    }
    // The order is the line index: 0 to 2 are the rows from the top, 3 to 5 the columns from the
    // left, 6 and 7 the diagonals. Columns are row pictures turned by 90 degrees; diagonals are
    // stretched to 1.5 because they span a longer way.
    const struct {
        const char* frame;
        float x, y, rotation, scale;
    } lines[8] = {
        {"hint_effect_03.png", kCx, kCy + 60, 0, 1},      {"hint_effect_04.png", kCx, kCy - 220, 0, 1},
        {"hint_effect_03.png", kCx, kCy - 510, 0, 1},     {"hint_effect_04.png", kCx - 280, kCy - 220, 90, 1},
        {"hint_effect_03.png", kCx, kCy - 220, 90, 1},    {"hint_effect_03.png", kCx + 280, kCy - 220, 90, 1},
        {"hint_effect_03.png", kCx, kCy - 220, 45, 1.5f}, {"hint_effect_04.png", kCx, kCy - 220, 135, 1.5f},
    };
    // z 252 puts the lines just above the cell looks at 251 and still below the hints at 270.
    for (int line = 0; line < 8; ++line)
        out.push_back({2000 + line,
                       252,
                       lines[line].frame,
                       {lines[line].x, lines[line].y},
                       false,
                       white,
                       kLineBlend,
                       lines[line].rotation,
                       lines[line].scale});
    return out;
}

// Compares a fresh board with expectedChildren, once for each mode.
TEST_F(BoardTest, EveryChildInBothModes) {
    for (bool hard : {false, true}) {
        // The mode is set before the board is built, since the board takes its look from it.
        PlayerInfo::hardMode = hard;
        ChessBoard* board = makeBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->isHardModeLook(), hard);
        const std::vector<ChildLook> want = expectedChildren(hard);
        // The loop below finds missing or wrong children; only this count finds one too many.
        EXPECT_EQ(board->getChildrenCount(), want.size());
        for (const ChildLook& child : want)
            expectChild(board, child, (hard ? "hard tag " : "tag ") + std::to_string(child.tag));
        // The blocked squares draw grey; nothing else changes program.
        for (int cell = 0; cell < 9; ++cell) {
            // Programs are compared by address, so the blocked look has to use the shared grey
            // program itself and not an equal copy. A null program means the sprite has no program
            // of its own.
            auto* blocked = sprite(board, 1029 + cell);
            ASSERT_NE(blocked->getGLProgram(), nullptr);
            EXPECT_EQ(blocked->getGLProgram(), Ovantis::Shader::getShader(Ovantis::Shader::GRAYSCALE));
            EXPECT_EQ(sprite(board, 1038 + cell)->getGLProgram(), nullptr);
        }
        board->removeFromParent();
    }
}

TEST_F(BoardTest, ALitBoardDrawsItsLooksWithTheirProgramsAndBlends) {
    engine::NullRenderer renderer;
    renderer.setRecording(true);
    director->setRenderer(&renderer);
    ChessBoard* board = boardWith({1, 1, 1, 0, 6, 0, 0, 0, 0});
    frames(1);
    // The renderer is a local of this test, so the director has to let go of it before it is
    // destroyed. The recorded draws stay readable until then.
    director->setRenderer(nullptr);

    const auto& draws = renderer.getLastFrameDraws();
    ASSERT_FALSE(draws.empty());
    const engine::GLProgram* grey = Ovantis::Shader::getShader(Ovantis::Shader::GRAYSCALE);
    size_t greyQuads = 0, lineQuads = 0;
    // Quads are counted, not draws, because one draw can hold several quads.
    for (const auto& draw : draws) {
        if (draw.program == grey) greyQuads += draw.quads.size();
        if (draw.blend == kLineBlend) lineQuads += draw.quads.size();
    }
    EXPECT_EQ(greyQuads, 1u);  // the one blocked cell
    EXPECT_EQ(lineQuads, 1u);  // the one lit line
    // The back plate is drawn first, under everything.
    const engine::Vec2 plateCentre(kCx, 800);
    // The middle of a quad is halfway between its bottom left and top right corners, which has to
    // be the plate's own position.
    const engine::Quad& first = draws.front().quads.front();
    EXPECT_FLOAT_EQ((first.bl.x + first.tr.x) / 2, plateCentre.x);
    EXPECT_FLOAT_EQ((first.bl.y + first.tr.y) / 2, plateCentre.y);
    EXPECT_TRUE(board->isRunning());
}

// The rules of the board must not depend on its pictures: with the frames unloaded, the line still
// lights, the icon still exists and the result is still worked out.
TEST_F(BoardTest, BoardWithoutItsPicturesStillWorks) {
    boardtest::unloadBoardFrames();
    // Capturing starts before the board is built, because the missing picture is logged during the
    // build.
    fixtures::LogCapture log;
    ChessBoard* board = boardWith({1, 1, 1, 0, 6, 0, 0, 0, 0});
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(log.contains("machine2a.png"));
    EXPECT_TRUE(shown(board, ChessBoard::kTagLineEffect + 0));
    ASSERT_NE(board->getIcon(0), nullptr);
    EXPECT_EQ(board->getIcon(0)->getItemType(), 1);
    EXPECT_EQ(board->getResult()[0], 1);
    frames(10);  // the flicker has nothing to swap and does no harm
    // Puts the frames back for whatever runs next in the same process.
    boardtest::loadBoardFrames();
}

// The pulse takes 0.6 s for a full turn, from scale 1 to 0.5 and back, so samples at 0.3, 0.6 and
// 0.9 s land on low, high and low again.
TEST_F(BoardTest, NormalHintPulsesAndTheEmptyGlowBreathes) {
    ChessBoard* board = boardWith({7, 7, 7, 0, 0, 0, 0, 0, 0});
    engine::Node* hint = board->getChildByTag(ChessBoard::kTagHint + 0);
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getOpacity(), 255);
    seconds(0.3);
    EXPECT_NEAR(hint->getScale(), 0.5f, 0.01f);
    seconds(0.3);
    EXPECT_NEAR(hint->getScale(), 1.0f, 0.01f);
    seconds(0.3);
    EXPECT_NEAR(hint->getScale(), 0.5f, 0.01f);  // for ever
    // The filled cells keep their dim glow under a normal hint.
    EXPECT_TRUE(shown(board, ChessBoard::kTagFilledGlow + 0));

    engine::Node* glow = board->getChildByTag(ChessBoard::kTagEmptyGlow + 3);
    ASSERT_TRUE(glow->isVisible());
    board->reset();  // a fresh cycle is not guaranteed to start at once; sample a full period
    // The starting values are the wrong way round on purpose, so the first sample replaces both.
    // Sixty frames are one second; the tolerance of 3 allows for frames that fall just beside the
    // turning points.
    int low = 255, high = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        low = std::min<int>(low, glow->getOpacity());
        high = std::max<int>(high, glow->getOpacity());
    }
    EXPECT_NEAR(low, 100, 3);
    EXPECT_NEAR(high, 220, 3);
}

// In hard mode the hint fades in from 0 to 200 and keeps its scale, where the normal one pulses at
// full opacity. It also takes the place of both glows on the lit cells, while the filled look
// stays.
TEST_F(BoardTest, HardHintFadesInAndHidesTheCellGlows) {
    PlayerInfo::hardMode = true;
    ChessBoard* board = boardWith({0, 0, 0, 0, 0, 0, 1, 1, 1});
    for (int cell : {6, 7, 8}) {
        engine::Node* hint = board->getChildByTag(ChessBoard::kTagHint + cell);
        ASSERT_TRUE(hint->isVisible()) << cell;
        EXPECT_EQ(hint->getOpacity(), 0) << cell;
        EXPECT_FALSE(shown(board, ChessBoard::kTagFilledGlow + cell)) << cell;
        EXPECT_FALSE(shown(board, ChessBoard::kTagEmptyGlow + cell)) << cell;
        EXPECT_TRUE(shown(board, ChessBoard::kTagFilledLook + cell)) << cell;
    }
    seconds(0.6);
    for (int cell : {6, 7, 8}) {
        EXPECT_EQ(board->getChildByTag(ChessBoard::kTagHint + cell)->getOpacity(), 200) << cell;
        EXPECT_FLOAT_EQ(board->getChildByTag(ChessBoard::kTagHint + cell)->getScale(), 1.0f) << cell;
    }
    // Cells outside the line keep their glow.
    EXPECT_TRUE(shown(board, ChessBoard::kTagEmptyGlow + 0));
}

TEST_F(BoardTest, AHintAlreadyShownIsLeftAlone) {
    ChessBoard* board = boardWith({2, 2, 2, 0, 0, 0, 0, 0, 0});
    engine::Node* hint = board->getChildByTag(ChessBoard::kTagHint + 0);
    seconds(0.15);
    const float midPulse = hint->getScale();
    // Makes sure the pulse is well away from its starting scale of 1; otherwise the comparison
    // below could not tell a running pulse from a restarted one.
    ASSERT_LT(midPulse, 0.9f);
    // A drop elsewhere refreshes the hints; the pulse runs on without a restart.
    ASSERT_TRUE(board->putChess(board->getCellPosition(8), dragged(3)));
    // No frame passes between the two readings, so the scale has to be exactly the same.
    EXPECT_FLOAT_EQ(hint->getScale(), midPulse);
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(BoardTest, DropOnALitCellBouncesItsHint) {
    ChessBoard* board = boardWith({2, 2, 2, 0, 0, 0, 0, 0, 0});
    engine::Node* hint = board->getChildByTag(ChessBoard::kTagHint + 1);
    ASSERT_EQ(hint->getNumberOfRunningActions(), 1u);
    ASSERT_TRUE(board->putChess(board->getCellPosition(1), dragged(4)));
    // The bounce runs beside the pulse instead of replacing it: one action before the drop, two
    // after. The hint of cell 4, outside the lit row, stays idle.
    EXPECT_EQ(hint->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(board->getChildByTag(ChessBoard::kTagHint + 4)->getNumberOfRunningActions(), 0u);
}

// Two effects that start on different pictures are watched together, so they must swap on the same
// frame and always show opposite rectangles.
TEST_F(BoardTest, LineEffectsSwapTheirRectanglesEveryTwentiethOfASecond) {
    ChessBoard* board = boardWith(kEmpty);
    engine::Sprite* line0 = sprite(board, ChessBoard::kTagLineEffect + 0);  // starts on 03
    engine::Sprite* line1 = sprite(board, ChessBoard::kTagLineEffect + 1);  // starts on 04
    ASSERT_EQ(line0->getTextureRect(), kRect03);
    ASSERT_EQ(line1->getTextureRect(), kRect04);
    // 0.05 s is three frames of 1/60 s: the swap lands on frames 3, 6, 9, ...
    for (int frame = 1; frame <= 12; ++frame) {
        frames(1);
        // Whole-number division counts the swaps so far, and an odd count means swapped. Frames 3
        // to 5 give 1 (swapped), 6 to 8 give 2 (back), 9 to 11 give 3 (swapped) and 12 gives 4, so
        // the loop ends on the starting rectangle.
        const bool swapped = (frame / 3) % 2 == 1;
        EXPECT_EQ(line0->getTextureRect(), swapped ? kRect04 : kRect03) << "frame " << frame;
        EXPECT_EQ(line1->getTextureRect(), swapped ? kRect03 : kRect04) << "frame " << frame;
    }
    // Hidden or shown, every effect flickers, the frame names stay as built.
    EXPECT_FALSE(line0->isVisible());
    EXPECT_EQ(line0->getSpriteFrameName(), "hint_effect_03.png");
    // A paused board holds still.
    board->pause();
    frames(6);
    EXPECT_EQ(line0->getTextureRect(), kRect03);
}

// The return value says whether the call was accepted: a stop is accepted even when idle, and only
// a start during a running blink is turned down.
TEST_F(BoardTest, BlinkStartsOnceStopsAndEndsHidden) {
    ChessBoard* board = boardWith(kEmpty);
    engine::Node* overlay = board->getChildByTag(ChessBoard::kTagBlinkOverlay);
    EXPECT_TRUE(board->blinkAndShow(false));  // idle stop: hidden
    EXPECT_FALSE(overlay->isVisible());

    EXPECT_TRUE(board->blinkAndShow(true));
    EXPECT_FALSE(board->blinkAndShow(true));  // already blinking
    frames(1);
    EXPECT_GT(overlay->getNumberOfRunningActions(), 0u);
    // Over 0.6 s it is seen and not seen three times, then hidden and idle.
    int changes = 0;
    // Three times on and off make six changes, but the first may already have happened in the
    // frame before this reading, so five are enough. The 45 frames last 0.75 s, leaving room after
    // the 0.6 s blink to see it idle.
    bool last = overlay->isVisible();
    for (int i = 0; i < 45; ++i) {
        frames(1);
        if (overlay->isVisible() != last) ++changes, last = overlay->isVisible();
    }
    EXPECT_GE(changes, 5);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);

    // A stop in the middle ends it hidden at once.
    EXPECT_TRUE(board->blinkAndShow(true));
    frames(5);
    EXPECT_TRUE(board->blinkAndShow(false));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);
    // A further second shows that no leftover action brings the overlay back; the start after it
    // proves that a stopped blink can begin again.
    frames(60);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(board->blinkAndShow(true));
}

// Follows one squeeze at three moments: 0.2 s after the start the pieces are fully in, at 1.2 s
// they are still held there, and by 1.8 s they are home.
TEST_F(BoardTest, TurnStartSqueezesTowardsTheCentreAndBack) {
    ChessBoard* board = boardWith({1, 0, 6, 0, 2, 0, 0, 3, 0});
    board->turnStart();
    seconds(0.2);
    // Each cell moves 30 towards the centre on every axis where it is off it: the top left corner
    // goes right and down, the top middle only down, and the centre stays.
    const struct {
        int cell;
        Vec2 by;
    } moves[] = {{0, {30, -30}}, {1, {0, -30}}, {2, {-30, -30}}, {3, {30, 0}},  {4, {0, 0}},
                 {5, {-30, 0}},  {6, {30, 30}}, {7, {0, 30}},    {8, {-30, 30}}};
    for (const auto& m : moves) {
        const Vec2 home = board->getCellPosition(m.cell);
        const Vec2 squeezed = home + m.by;
        // The -1 stands for the icon, whose tag is the bare cell index; the others add the cell to
        // their base. For cell 7 the icon has tag 7. Empty cells need such a node too, or the
        // check for null fails.
        for (int base : {-1, ChessBoard::kTagEmptyLook, ChessBoard::kTagFilledLook, ChessBoard::kTagHint,
                         ChessBoard::kTagEmptyGlow, ChessBoard::kTagFilledGlow}) {
            engine::Node* node = board->getChildByTag(base < 0 ? m.cell : base + m.cell);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getPosition(), squeezed) << "cell " << m.cell << " tag base " << base;
        }
        // The blocked look takes no part in the squeeze and stays at the cell's resting place.
        EXPECT_EQ(board->getChildByTag(ChessBoard::kTagBlockedLook + m.cell)->getPosition(), home) << m.cell;
    }
    seconds(1.0);
    EXPECT_EQ(board->getIcon(0)->getPosition(), board->getCellPosition(0) + Vec2(30, -30));
    seconds(0.6);
    for (int cell = 0; cell < 9; ++cell) {
        EXPECT_EQ(board->getIcon(cell)->getPosition(), board->getCellPosition(cell)) << cell;
        EXPECT_EQ(board->getChildByTag(ChessBoard::kTagFilledLook + cell)->getPosition(), board->getCellPosition(cell));
    }
}

// The second start comes while the pieces are still moving in. Their target must be reckoned from
// the cell's resting place, not from where they are, or the offset would pass 30 and they would
// not come home.
TEST_F(BoardTest, SqueezeTwiceInARowStillComesHome) {
    ChessBoard* board = boardWith({1, 0, 0, 0, 0, 0, 0, 0, 0});
    board->turnStart();
    seconds(0.05);
    board->turnStart();
    seconds(0.2);
    EXPECT_EQ(board->getIcon(0)->getPosition(), board->getCellPosition(0) + Vec2(30, -30));
    seconds(1.6);
    EXPECT_EQ(board->getIcon(0)->getPosition(), board->getCellPosition(0));
    EXPECT_EQ(board->getChildByTag(ChessBoard::kTagEmptyLook + 0)->getPosition(), board->getCellPosition(0));
}

TEST_F(BoardTest, AResetDuringTheSqueezeKeepsEveryIconWithItsCell) {
    // The battle resets the board when the damage lands, often before the squeeze is over.
    ChessBoard* board = boardWith({1, 0, 0, 0, 0, 0, 0, 0, 2});
    // The resets fall on the way in, during the hold and near the end of the squeeze.
    for (double resetAt : {0.05, 0.6, 1.65}) {
        board->turnStart();
        seconds(resetAt);
        board->reset();
        // These waits add up, so the checks fall 0, 0.05, 0.55, 1.55 and 3.55 s after the reset.
        // The first comes before any frame has passed.
        for (double later : {0.0, 0.05, 0.5, 1.0, 2.0}) {
            if (later > 0) seconds(later);
            for (int cell : {0, 8}) {
                // The icon is compared with its cell's filled look and not with a fixed point,
                // because both may still be moving; what counts is that they move together. Only
                // after the last wait must the icon be home.
                const Vec2 look = board->getChildByTag(ChessBoard::kTagFilledLook + cell)->getPosition();
                EXPECT_NEAR(board->getIcon(cell)->getPositionX(), look.x, 0.01f) << resetAt << " " << later;
                EXPECT_NEAR(board->getIcon(cell)->getPositionY(), look.y, 0.01f) << resetAt << " " << later;
            }
        }
        EXPECT_EQ(board->getIcon(0)->getPosition(), board->getCellPosition(0));
    }
}

}  // namespace
