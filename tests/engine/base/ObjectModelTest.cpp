// The object model: reference counts, the frame's pool, two-phase creation, value containers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"

namespace {

int liveWidgets = 0;

class Widget : public engine::Ref {
public:
    static Widget* create(bool succeed) {
        auto* w = new Widget();
        return engine::createWithInit(w, w->init(succeed));
    }
    ~Widget() override { --liveWidgets; }

private:
    Widget() { ++liveWidgets; }
    bool init(bool succeed) { return succeed; }
};

TEST(ObjectModelTest, FailedInitGivesNoneAndLeavesNothingBehind) {
    liveWidgets = 0;
    EXPECT_EQ(Widget::create(false), nullptr);
    EXPECT_EQ(liveWidgets, 0);
    Widget* w = Widget::create(true);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(w));
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(liveWidgets, 0);  // nobody retained it
}

TEST(ObjectModelTest, RetainedObjectsSurviveTheDrainAndContainersHoldTheirItems) {
    liveWidgets = 0;
    Widget* kept = Widget::create(true);
    kept->retain();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    // A container holds what it keeps until the container itself goes with the drain.
    auto* array = engine::Array::create();
    array->addObject(kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(liveWidgets, 0);
}

// A pool that goes away (the process pool at exit) must not keep what it holds alive, including
// objects handed to it by the destructors it runs.
class Chained : public engine::Ref {
public:
    explicit Chained(engine::AutoreleasePool* handOnTo) : handOnTo_(handOnTo) { ++liveWidgets; }
    ~Chained() override {
        --liveWidgets;
        if (handOnTo_) handOnTo_->add(new Chained(nullptr));
    }

private:
    engine::AutoreleasePool* handOnTo_;
};

TEST(ObjectModelTest, APoolThatGoesReleasesWhatItStillHolds) {
    liveWidgets = 0;
    auto* kept = new Chained(nullptr);
    kept->retain();
    {
        engine::AutoreleasePool pool;
        pool.add(new Chained(&pool));
        pool.add(kept);
        EXPECT_EQ(liveWidgets, 2);
    }
    EXPECT_EQ(liveWidgets, 1);  // only the one with a reference of its own is left
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(liveWidgets, 0);
}

// Texts read as whole numbers from their start; numbers beyond int saturate, never wrap round.
TEST(ObjectModelTest, TextsReadAsNumbersSaturateAtTheIntRange) {
    const std::pair<const char*, int> cases[] = {
        {"12", 12},
        {"-7 apples", -7},
        {"", 0},
        {"abc", 0},
        {"3000000000", INT_MAX},
        {"-3000000000", INT_MIN},
        {"4294967297", INT_MAX},
        {"99999999999999999999999", INT_MAX},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(engine::String::create(text)->intValue(), expected) << text;
}

TEST(ObjectModelTest, DictionaryReplacesAndTypesItsValues) {
    auto* d = engine::Dictionary::create();
    d->setObject(engine::String::create("12"), "id");
    d->setObject(engine::Integer::create(5), "count");
    d->setObject(engine::String::create("012"), "id");
    EXPECT_EQ(d->count(), 2u);
    ASSERT_NE(d->stringForKey("id"), nullptr);
    EXPECT_EQ(d->stringForKey("id")->intValue(), 12);
    EXPECT_EQ(d->stringForKey("count"), nullptr);  // an Integer, not a String
    EXPECT_EQ(d->objectForKey("none"), nullptr);
    d->setObject(engine::Integer::create(1), "b");
    d->setObject(engine::Integer::create(2), "a");
    auto keys = [&] {
        std::vector<std::string> out;
        for (const auto& [key, value] : d->items()) out.push_back(key);
        return out;
    };
    // Keys keep the order they were first set in, a replaced value its key's place.
    EXPECT_EQ(keys(), (std::vector<std::string>{"id", "count", "b", "a"}));
    d->removeObjectForKey("count");
    EXPECT_EQ(d->count(), 3u);
    EXPECT_EQ(keys(), (std::vector<std::string>{"id", "b", "a"}));
    EXPECT_EQ(d->stringForKey("id")->intValue(), 12);
    ASSERT_NE(d->objectForKey("a"), nullptr);
    EXPECT_EQ(static_cast<engine::Integer*>(d->objectForKey("a"))->getValue(), 2);
}

}  // namespace
