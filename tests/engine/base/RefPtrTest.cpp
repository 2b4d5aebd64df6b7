// Owning handles: the reference counts RefPtr and Vector leave behind across copies, moves,
// resets and erasures, and that an object is freed exactly when its last holder lets go.
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/RefPtr.h"

namespace {

// Counts destructions so a test sees the moment an object goes.
class Counted : public engine::Ref {
public:
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }

private:
    int* destroyed_;
};

class Derived : public Counted {
public:
    using Counted::Counted;
};

TEST(RefPtr, CountsAcrossCopyMoveAndReset) {
    int destroyed = 0;
    auto* object = new Counted(&destroyed);  // count 1: the test's own reference
    {
        engine::RefPtr<Counted> first(object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        engine::RefPtr<Counted> copy = first;
        EXPECT_EQ(object->getReferenceCount(), 3u);
        engine::RefPtr<Counted> moved = std::move(copy);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        EXPECT_EQ(copy.get(), nullptr);
        engine::RefPtr<Counted>& same = moved;
        moved = same;  // self-assignment keeps the count
        EXPECT_EQ(object->getReferenceCount(), 3u);
        moved.reset(object);  // resetting to the object held keeps it alive and counted once
        EXPECT_EQ(object->getReferenceCount(), 3u);
        moved.reset();
        EXPECT_EQ(object->getReferenceCount(), 2u);
        first = nullptr;
        EXPECT_EQ(object->getReferenceCount(), 1u);
        first = object;
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtr, LastHolderFreesAndBaseHandlesTakeDerived) {
    int destroyed = 0;
    engine::RefPtr<Counted> base;
    {
        auto* object = new Derived(&destroyed);
        engine::RefPtr<Derived> derived(object);
        object->release();  // the handle is the only holder now
        base = derived;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        engine::RefPtr<Counted> other;
        other = std::move(base);
        base = std::move(other);
    }
    EXPECT_EQ(destroyed, 0);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->getReferenceCount(), 1u);
    base = nullptr;
    EXPECT_EQ(destroyed, 1);

    // An adopted object's first reference is the handle's: no count is added, and the handle frees it.
    auto adopted = engine::RefPtr<Counted>::adopt(new Counted(&destroyed));
    EXPECT_EQ(adopted->getReferenceCount(), 1u);
    adopted = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST(Vector, RetainsWhileHeldAndReleasesOnEveryWayOut) {
    int destroyed = 0;
    auto* a = new Counted(&destroyed);
    auto* b = new Counted(&destroyed);
    auto* c = new Counted(&destroyed);
    {
        engine::Vector<Counted*> list{a, b};
        list.pushBack(nullptr);  // never held
        list.insert(1, c);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list.at(1), c);
        EXPECT_EQ(list.at(7), nullptr);
        EXPECT_EQ(a->getReferenceCount(), 2u);

        engine::Vector<Counted*> copy = list;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        engine::Vector<Counted*> moved = std::move(copy);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(a->getReferenceCount(), 3u);

        EXPECT_TRUE(moved.eraseObject(c));
        EXPECT_FALSE(moved.eraseObject(c));
        EXPECT_EQ(c->getReferenceCount(), 2u);
        moved.erase(9);  // past the end: nothing
        moved.popBack();
        EXPECT_EQ(b->getReferenceCount(), 2u);
        moved = list;  // assigning drops what was held and takes the other's
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        moved.clear();
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    for (Counted* object : {a, b, c}) {
        EXPECT_EQ(object->getReferenceCount(), 1u);
        object->release();
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(Vector, IteratesInOrder) {
    int destroyed = 0;
    engine::Vector<Counted*> list;
    Counted* made[3];
    for (Counted*& object : made) {
        object = new Counted(&destroyed);
        list.pushBack(object);
        object->release();
    }
    int index = 0;
    for (Counted* object : list) EXPECT_EQ(object, made[index++]);
    EXPECT_EQ(list.front(), made[0]);
    EXPECT_EQ(list.back(), made[2]);
    EXPECT_TRUE(list.contains(made[1]));
    list.clear();
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
