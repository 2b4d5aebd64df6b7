// Notifications: registration order, removal and addition while posting, payload lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"

using engine::NotificationCenter;

namespace {

// Posts to the shared notification centre and reads the outcome from one ordered journal, `calls`.
// The addresses of three ints in the fixture act as observer identities, and their values are not
// used. Callbacks may change the registrations while a post is running, which is where the order
// of events matters. The last test builds a centre of its own instead and follows ownership
// through a shared_ptr count.
class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The centre outlives the fixture, and the callbacks capture the fixture by reference, so
        // an observation left behind could run later on a dead object.
        for (int* t : {&a, &b, &c}) center->removeAllObservers(t);
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    int a = 0, b = 0, c = 0;  // observer identities
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderWithThePayload) {
    int seen = 0;
    center->addObserver(&b, "givecoin", [&](engine::Ref* o) {
        calls.push_back("b");
        seen = dynamic_cast<engine::Integer*>(o)->getValue();
    });
    center->addObserver(&a, "givecoin", [&](engine::Ref*) { calls.push_back("a"); });
    center->addObserver(&c, "other", [&](engine::Ref*) { calls.push_back("c"); });
    center->postNotification("givecoin", engine::Integer::create(50));
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(seen, 50);
}

TEST_F(NotificationCenterTest, RemovalWhilePostingSkipsTheRemovedAndAdditionsWaitForTheNextPost) {
    center->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        // b is registered but has not run yet, so its removal must take effect within this same
        // post. c is added in the same pass and must wait: the first post gives {a}, the second
        // {a, c}.
        center->removeObserver(&b, "n");
        center->addObserver(&c, "n", [&](engine::Ref*) { calls.push_back("c"); });
    });
    center->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    center->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    center->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfAndEveryObservationOfATargetGoes) {
    center->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        // a drops its own observation while its callback is still running, and b behind it must
        // still be reached. The first post adds a and b, the second b alone.
        center->removeObserver(&a, "n");
    });
    center->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    center->addObserver(&b, "m", [&](engine::Ref*) { calls.push_back("bm"); });
    center->postNotification("n");
    center->postNotification("n");
    // b is registered under both n and m, hence 2; the post to m then finds nobody.
    EXPECT_EQ(center->removeAllObservers(&b), 2);
    center->postNotification("m");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationCenterTest, PayloadLivesUntilTheFrameEnds) {
    auto* payload = engine::String::create("ok");
    payload->retain();  // our own hold, to watch the count
    // Draining drops the reference that create left to the pool, so the count starts at exactly
    // our 1 and a later rise comes from the post.
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(payload->getReferenceCount(), 1u);
    center->addObserver(&a, "n", [&](engine::Ref* o) { EXPECT_GE(o->getReferenceCount(), 2u); });
    center->postNotification("n", payload);
    EXPECT_EQ(payload->getReferenceCount(), 2u);  // kept by the frame's pool
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(payload->getReferenceCount(), 1u);
    payload->release();
}

// A centre that goes (the shared one at exit) frees its observations and what their callbacks
// hold, the ones still registered and the ones removed but not yet tidied alike.
TEST(NotificationCenterLifetime, ACentreThatGoesFreesItsObservations) {
    auto held = std::make_shared<int>(0);
    int target = 0, other = 0;
    {
        NotificationCenter local;
        local.addObserver(&target, "n", [held](engine::Ref*) {});
        local.addObserver(&other, "n", [held, &local, &other](engine::Ref*) { local.removeAllObservers(&other); });
        local.postNotification("n");
        EXPECT_FALSE(local.hasObserver(&other, "n"));
        // `held` itself counts 1 and each registered callback's copy adds 1, so 3 before the post
        // and 2 after it.
        EXPECT_EQ(held.use_count(), 2);  // the one still observing
    }
    EXPECT_EQ(held.use_count(), 1);
}

// An engine object that dies still observing is forgotten by every centre, the shared one and
// a local one alike: no post reaches it, and a centre that went before it is not touched.
TEST(NotificationCenterLifetime, AnObserverThatDiesIsForgotten) {
    struct Watcher : engine::Ref {
        explicit Watcher(int* counter) : calls(counter) {}
        void onNote(engine::Ref*) { ++*calls; }
        int* calls;
    };
    NotificationCenter* shared = NotificationCenter::getInstance();
    int calls = 0;
    auto* watcher = new Watcher(&calls);
    shared->addObserver(watcher, &Watcher::onNote, "n");
    shared->addObserver(watcher, "m", [watcher](engine::Ref*) { ++*watcher->calls; });
    shared->postNotification("n");
    ASSERT_EQ(calls, 1);
    watcher->release();
    EXPECT_FALSE(shared->hasObserver(watcher, "n"));
    EXPECT_FALSE(shared->hasObserver(watcher, "m"));
    shared->postNotification("n");
    shared->postNotification("m");
    EXPECT_EQ(calls, 1);

    auto* outlives = new Watcher(&calls);
    {
        NotificationCenter local;
        local.addObserver(outlives, &Watcher::onNote, "n");
    }
    outlives->release();  // under the sanitizers: no read of the centre that went
    EXPECT_EQ(calls, 1);
}

// One that dies while a post runs is not called later in that post.
TEST(NotificationCenterLifetime, AnObserverDyingDuringAPostIsSkipped) {
    struct Watcher : engine::Ref {
        void onNote(engine::Ref*) { ++calls; }
        int calls = 0;
    };
    NotificationCenter* shared = NotificationCenter::getInstance();
    auto* doomed = new Watcher();
    int first = 0;
    shared->addObserver(&first, "n", [&](engine::Ref*) { doomed->release(); });
    shared->addObserver(doomed, &Watcher::onNote, "n");
    shared->postNotification("n");  // under the sanitizers: no call into the freed watcher
    shared->removeAllObservers(&first);
    EXPECT_FALSE(shared->hasObserver(doomed, "n"));
}

}  // namespace
