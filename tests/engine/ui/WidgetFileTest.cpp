// UI-widget files: the tree as the file describes it, named lookup, keyframe values at chosen
// times, restarting from 0, looping, and files that can't be read.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Widget.h"

using engine::Node;
using engine::Widget;
using engine::WidgetReader;

namespace {

class WidgetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(ZV_SOURCE_DIR "/tests/data/ui");
        scene = engine::Scene::create();
        director->runWithScene(scene);
        root = WidgetReader::widgetFromFile("panel_pop.json");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
    }
    void advance(int frames) {
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0 / 60);
    }

    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = nullptr;
    Widget* root = nullptr;
};

TEST_F(WidgetFileTest, BuildsTheTreeWithNamesAndProperties) {
    Node* box = engine::findWidget(root, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), engine::Size(400, 300));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(box->getPosition(), engine::Vec2(800, 1000));
    Node* caption = engine::findWidget(root, "caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getParent(), box);
    EXPECT_FALSE(engine::findWidget(root, "badge")->isVisible());
    EXPECT_EQ(engine::findWidget(root, "root"), root);
    EXPECT_EQ(engine::findWidget(root, "absent"), nullptr);
}

TEST_F(WidgetFileTest, ActionSetsKeyframeValuesAtTheirTimes) {
    Node* box = engine::findWidget(root, "box");
    Node* caption = engine::findWidget(root, "caption");
    Node* badge = engine::findWidget(root, "badge");
    engine::WidgetAction* action = root->getAction("Animation0");
    ASSERT_NE(action, nullptr);
    EXPECT_DOUBLE_EQ(action->getDuration(), 1.0);
    ASSERT_TRUE(WidgetReader::playAction("panel_pop.json", "Animation0"));
    EXPECT_FLOAT_EQ(box->getPositionY(), 0);  // the first key shows at once
    advance(15);                              // 0.25 s: half way up, not yet scaling (its first key is at 0.5)
    EXPECT_NEAR(box->getPositionY(), 500, 1e-3);
    EXPECT_FLOAT_EQ(box->getScaleX(), 1);
    EXPECT_NEAR(caption->getOpacity(), 63, 1);
    advance(30);  // 0.75 s: scale eases out from 0 to 1
    EXPECT_NEAR(box->getScaleX(), 0.75f, 1e-3);
    EXPECT_TRUE(badge->isVisible());
    advance(15);  // 1.0 s: the end
    EXPECT_FLOAT_EQ(box->getScaleX(), 1);
    EXPECT_EQ(caption->getOpacity(), 255);
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(WidgetFileTest, PlayingAgainRestartsFromZeroAndLoopsWhenAsked) {
    Node* box = engine::findWidget(root, "box");
    engine::WidgetAction* action = root->getAction("Animation0");
    action->play();
    advance(24);
    action->play(0);
    EXPECT_FLOAT_EQ(box->getPositionY(), 0);
    advance(15);
    EXPECT_NEAR(box->getPositionY(), 500, 1e-3);

    action->setLoop(true);
    action->play(0.5);
    advance(60);  // a whole turn later: back at 0.5 s
    EXPECT_TRUE(action->isPlaying());
    EXPECT_NEAR(box->getPositionY(), 1000, 1e-3);
    EXPECT_NEAR(box->getScaleX(), 0, 1e-3);
    action->stop();
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(WidgetFileTest, RemovingTheTreeStopsItsActionsSafely) {
    engine::WidgetAction* action = root->getAction("Animation0");
    action->setLoop(true);
    action->play();
    advance(3);
    root->removeFromParent();
    EXPECT_FALSE(action->isPlaying());  // the tree's clean-up stopped it
    advance(3);
    EXPECT_EQ(WidgetReader::getAction("panel_pop.json", "Animation0"), nullptr);
}

// An action may animate the tree's own root; the tree still goes when nothing holds it, played
// or not (the newest tree of a file is forgotten only when it is freed).
TEST_F(WidgetFileTest, ATreeWhoseActionAnimatesItsRootIsFreed) {
    for (bool played : {false, true}) {
        SCOPED_TRACE(played ? "played" : "never played");
        Widget* tree = WidgetReader::widgetFromFile("root_fade.json");
        ASSERT_NE(tree, nullptr);
        scene->addChild(tree);
        if (played) {
            ASSERT_TRUE(WidgetReader::playAction("root_fade.json", "FadeIn"));
            advance(10);
            EXPECT_GT(tree->getOpacity(), 0);
        }
        ASSERT_NE(WidgetReader::getAction("root_fade.json", "FadeIn"), nullptr);
        tree->removeFromParent();
        advance(2);
        EXPECT_EQ(WidgetReader::getAction("root_fade.json", "FadeIn"), nullptr);
    }
}

TEST_F(WidgetFileTest, UnreadableFilesGiveNone) {
    EXPECT_EQ(WidgetReader::widgetFromFile("missing.json"), nullptr);
    EXPECT_EQ(WidgetReader::widgetFromFile("walker.json"), nullptr);  // an armature file, not a widget file
    EXPECT_FALSE(WidgetReader::playAction("panel_pop.json", "Animation9"));
}

// Tags and z-orders are whole numbers; a file's out-of-range or fractional ones still give a
// defined, nearest value.
TEST_F(WidgetFileTest, TagsAndZOrdersBeyondTheirRangeSaturate) {
    Widget* extreme = WidgetReader::widgetFromFile("extreme_numbers.json");
    ASSERT_NE(extreme, nullptr);
    struct Case {
        const char* name;
        int tag, z;
    };
    const Case cases[] = {{"high", INT_MAX, INT_MAX}, {"low", INT_MIN, INT_MIN}, {"fraction", 7, -2}};
    for (const Case& c : cases) {
        Node* node = engine::findWidget(extreme, c.name);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->getTag(), c.tag) << c.name;
        EXPECT_EQ(node->getLocalZOrder(), c.z) << c.name;
    }
    // Numbers past float's range are no numbers: the widget keeps the defaults of one without them.
    Node* far = engine::findWidget(extreme, "far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(far->getScaleX(), 1.0f);
    EXPECT_EQ(far->getContentSize().width, 0.0f);
    EXPECT_EQ(far->getRotation(), 0.0f);
}

}  // namespace
