// The node tree: drawing order, tags, transforms and hit tests, colour cascade, lifecycle and
// changes to the tree from inside lifecycle callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using engine::Node;
using engine::Vec2;

namespace {

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// A node that runs a hook from its lifecycle callbacks.
class HookNode : public Node {
public:
    ZV_CREATE_FUNC(HookNode)
    std::function<void(HookNode*)> onEnterHook, onExitHook;
    void onEnter() override {
        Node::onEnter();
        if (onEnterHook) onEnterHook(this);
    }
    void onExit() override {
        Node::onExit();
        if (onExitHook) onExitHook(this);
    }
};

class NodeTreeTest : public ::testing::Test {
protected:
};

TEST_F(NodeTreeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 1, 3}));
    parent->reorderChild(parent->getChildByTag(1), 5);  // reordering counts as a new arrival
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 4, 3, 1}));
    parent->removeChildByTag(4);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTreeTest, AChildBelongsToOneParentAndIsKeptAliveByIt) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->retain();
    a->addChild(child);
    b->addChild(child);  // refused: already has a parent
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    child->retain();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(child->getReferenceCount(), 2u);  // ours and the parent's
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    a->release();
}

TEST_F(NodeTreeTest, WorldTransformsAndHitTests) {
    Node* root = Node::create();
    root->setPosition(100, 50);
    root->setScale(2);
    Node* box = Node::create();
    box->setContentSize(engine::Size(10, 20));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(10, 10);
    root->addChild(box);
    engine::Rect world = box->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(world.minX(), 100 + 2 * (10 - 5));
    EXPECT_FLOAT_EQ(world.minY(), 50 + 2 * (10 - 10));
    EXPECT_FLOAT_EQ(world.size.width, 20);
    EXPECT_FLOAT_EQ(world.size.height, 40);
    EXPECT_TRUE(box->hitTest(Vec2(111, 51)));
    EXPECT_FALSE(box->hitTest(Vec2(109, 60)));
    Vec2 local = box->convertToNodeSpace(Vec2(120, 90));
    EXPECT_FLOAT_EQ(local.x, 5);
    EXPECT_FLOAT_EQ(local.y, 20);

    // A quarter turn clockwise maps the node's +x axis to the world's -y.
    box->setRotation(90);
    Vec2 right = box->convertToWorldSpace(Vec2(10, 10)) - box->convertToWorldSpace(Vec2(0, 10));
    EXPECT_NEAR(right.x, 0, 1e-4);
    EXPECT_NEAR(right.y, -20, 1e-4);
    EXPECT_TRUE(box->hitTest(box->convertToWorldSpace(Vec2(9, 19))));
}

// A node squashed to nothing (a popup at the start of its scale-up, or a parent at scale 0)
// covers no point of the screen, so no touch may land on it.
TEST_F(NodeTreeTest, ANodeScaledToNothingIsNeverHit) {
    struct Case {
        const char* name;
        float scaleX, scaleY;
        bool onParent;
    };
    const Case cases[] = {
        {"scale 0", 0, 0, false}, {"width 0", 0, 1, false}, {"height 0", 1, 0, false}, {"parent at 0", 0, 0, true}};
    for (const Case& c : cases) {
        Node* parent = Node::create();
        Node* button = Node::create();
        button->setContentSize(engine::Size(200, 100));
        parent->addChild(button);
        (c.onParent ? parent : button)->setScale(c.scaleX, c.scaleY);
        for (Vec2 point : {Vec2(0, 0), Vec2(50, 50), Vec2(150, 90)})
            EXPECT_FALSE(button->hitTest(point)) << c.name << " at " << point.x << "," << point.y;
        (c.onParent ? parent : button)->setScale(1);
        EXPECT_TRUE(button->hitTest(Vec2(50, 50))) << c.name;
    }
}

TEST_F(NodeTreeTest, IgnoringTheAnchorPlacesTheNodeByItsCorner) {
    Node* layer = Node::create();
    layer->setContentSize(engine::Size(100, 100));
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(10, 10);
    EXPECT_FLOAT_EQ(layer->getBoundingBox().minX(), 10);
    layer->setScale(0.5f);  // scales about the centre, still placed by the corner
    EXPECT_FLOAT_EQ(layer->getBoundingBox().minX(), 10 + 25);
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    child->setColor({100, 100, 100});
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{100, 100, 100}));
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{100, 0, 50}));
    Node* late = Node::create();
    parent->addChild(late);  // a child added later takes the cascade at once
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTreeTest, RunningStateFollowsTheSceneAndCallbacksMayEditTheTree) {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    HookNode* spawner = HookNode::create();
    HookNode* doomed = HookNode::create();
    Node* spawned = Node::create();
    spawner->onEnterHook = [&](HookNode* self) {
        self->getParent()->removeChild(doomed);  // a sibling not yet entered
        self->addChild(spawned);
    };
    scene->addChild(spawner);
    scene->addChild(doomed);
    director->runWithScene(scene);
    EXPECT_TRUE(spawner->isRunning());
    EXPECT_TRUE(spawned->isRunning());
    EXPECT_EQ(scene->getChildrenCount(), 1u);

    spawner->onExitHook = [](HookNode* self) { self->removeAllChildren(); };
    engine::Scene* next = engine::Scene::create();
    director->replaceScene(next);
    EXPECT_TRUE(spawner->isRunning());  // the switch happens in the next frame
    director->mainLoop(1.0 / 60);
    EXPECT_EQ(director->getRunningScene(), next);
}

// Leaving the tree runs exit callbacks, and those may take other children (or the leaving node
// itself) out of the same parent before the removal finishes.
TEST_F(NodeTreeTest, ExitCallbacksMayRemoveSiblingsOrThemselvesDuringARemoval) {
    struct Case {
        const char* name;
        bool removeAll;    // remove every child, else only the middle one
        bool removesSelf;  // the middle child's exit takes itself out, else its first sibling
        std::vector<int> left;
    };
    const Case cases[] = {
        {"one child, exit removes a sibling", false, false, {3}},
        {"one child, exit removes itself", false, true, {1, 3}},
        {"all children, exit removes a sibling", true, false, {}},
        {"all children, exit removes itself", true, true, {}},
    };
    auto* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        director->reset();
        engine::Scene* scene = engine::Scene::create();
        Node* first = Node::create();
        HookNode* middle = HookNode::create();
        Node* last = Node::create();
        scene->addChild(first, 0, 1);
        scene->addChild(middle, 0, 2);
        scene->addChild(last, 0, 3);
        director->runWithScene(scene);
        // Only the tree holds them once the frame's pool is drained.
        engine::AutoreleasePool::current().drain();
        bool removesSelf = c.removesSelf;
        middle->onExitHook = [removesSelf](HookNode* self) {
            if (removesSelf) {
                self->removeFromParent();
            } else {
                self->getParent()->removeChildByTag(1);
            }
        };
        if (c.removeAll) {
            scene->removeAllChildren();
        } else {
            scene->removeChild(middle);
        }
        EXPECT_EQ(tagsOf(scene), c.left) << c.name;
        for (const Node* child : scene->getChildren()) {
            EXPECT_EQ(child->getParent(), scene) << c.name;
            EXPECT_TRUE(child->isRunning()) << c.name;
        }
    }
}

TEST_F(NodeTreeTest, FindsDescendantsByName) {
    Node* root = Node::create();
    Node* panel = Node::create();
    Node* border = Node::create();
    border->setName("border");
    panel->addChild(border);
    root->addChild(panel);
    EXPECT_EQ(root->findChildByName("border"), border);
    EXPECT_EQ(root->findChildByName("missing"), nullptr);
}

}  // namespace
