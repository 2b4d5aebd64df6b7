// Node transforms kept between frames: whatever changes above a node between two frames (a
// grandparent's position, a parent's scale, turn, anchor, size, anchor rule, visibility, a new
// parent, the matrix a caller draws the tree under), the node is drawn where its transform,
// worked out afresh up the tree, puts it. And a node that does not turn is placed exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

struct Tree {
    Node* root;
    Node* grandparent;
    Node* parent;
    Node* other;  // a second branch, for moving the leaf across
    Sprite* leaf;
};

Tree makeTree() {
    Director::getInstance()->setContentScaleFactor(1);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    Texture2D* texture = Texture2D::createWithData(white.data(), Texture2D::PixelFormat::RGBA8888, 4, 4);
    Tree t{Node::create(), Node::create(), Node::create(), Node::create(), Sprite::createWithTexture(texture)};
    t.root->addChild(t.grandparent);
    t.grandparent->addChild(t.parent);
    t.root->addChild(t.other);
    t.parent->addChild(t.leaf);
    t.grandparent->setPosition(10, 20);
    t.parent->setContentSize(Size(30, 40));
    t.parent->setPosition(5, 5);
    t.other->setPosition(-7, 3);
    t.other->setScale(2);
    t.leaf->setPosition(3, 4);
    return t;
}

// The leaf's corners as the renderer got them in the last frame.
std::vector<Vec2> drawnCorners(NullRenderer& renderer, Node* root, const AffineTransform& under) {
    DisplayMetrics metrics;
    metrics.frameSize = metrics.designSize = metrics.visibleSize = Size(100, 100);
    renderer.beginFrame(metrics);
    root->visit(renderer, under, false);
    renderer.endFrame();
    std::vector<Vec2> corners;
    for (const auto& draw : renderer.getLastFrameDraws())
        for (const Quad& q : draw.quads)
            for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) corners.push_back(Vec2(v->x, v->y));
    return corners;
}

// Where the leaf's corners belong, from transforms multiplied up the tree afresh.
std::vector<Vec2> expectedCorners(const Sprite* leaf, const AffineTransform& under) {
    AffineTransform toWorld = leaf->getNodeToWorldTransform().then(under);
    const Quad& q = leaf->getLocalQuad();
    std::vector<Vec2> corners;
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) corners.push_back(toWorld.apply(Vec2(v->x, v->y)));
    return corners;
}

TEST(NodeTransform, ChangesAboveANodeReachItsNextFrame) {
    const AffineTransform identity = AffineTransform::identity();
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        AffineTransform under;  // what the second frame is drawn under
    } cases[] = {
        {"grandparent moves", [](Tree& t) { t.grandparent->setPosition(40, -8); }, identity},
        {"parent scales", [](Tree& t) { t.parent->setScale(1.5f, 0.5f); }, identity},
        {"parent turns", [](Tree& t) { t.parent->setRotation(30); }, identity},
        {"parent's anchor", [](Tree& t) { t.parent->setAnchorPoint(Vec2(0.5f, 1)); }, identity},
        {"parent's size under a centre anchor",
         [](Tree& t) {
             t.parent->setAnchorPoint(Vec2(0.5f, 0.5f));
             t.parent->setContentSize(Size(60, 10));
         },
         identity},
        {"parent placed by its corner",
         [](Tree& t) {
             t.parent->setAnchorPoint(Vec2(0.5f, 0.5f));
             t.parent->setIgnoreAnchorPointForPosition(true);
         },
         identity},
        {"grandparent hidden, moved, shown",
         [](Tree& t) {
             t.grandparent->setVisible(false);
             t.grandparent->setPosition(-30, 12);
         },
         identity},
        {"leaf moves to another parent",
         [](Tree& t) {
             t.leaf->retain();
             t.leaf->removeFromParentAndCleanup(false);
             t.other->addChild(t.leaf);
             t.leaf->release();
         },
         identity},
        {"the tree drawn under another matrix", [](Tree&) {}, AffineTransform{2, 0, 0, 2, 11, -4}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree = makeTree();
        NullRenderer renderer;
        renderer.setRecording(true);
        ASSERT_EQ(drawnCorners(renderer, tree.root, identity), expectedCorners(tree.leaf, identity));
        c.change(tree);
        // A hidden branch skips a frame and comes back in the one after.
        if (!tree.grandparent->isVisible()) {
            drawnCorners(renderer, tree.root, c.under);
            tree.grandparent->setVisible(true);
        }
        std::vector<Vec2> drawn = drawnCorners(renderer, tree.root, c.under);
        std::vector<Vec2> expected = expectedCorners(tree.leaf, c.under);
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-4) << "corner " << i;
            EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-4) << "corner " << i;
        }
    }
}

TEST(NodeTransform, TurnsAreClockwiseAndAnUnturnedNodeIsExact) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(2, 3);
    const AffineTransform plain = node->getNodeToParentTransform();
    EXPECT_EQ(plain, (AffineTransform{2, 0, 0, 3, 90, 35}));
    node->setRotation(90);
    // A quarter turn clockwise: the content's right (+x) points down the screen.
    Vec2 right = node->getNodeToParentTransform().apply(Vec2(10, 5));
    EXPECT_NEAR(right.x, 100, 1e-4);
    EXPECT_NEAR(right.y, 40, 1e-4);
    node->setRotation(0);
    EXPECT_EQ(node->getNodeToParentTransform(), plain);
}

}  // namespace
