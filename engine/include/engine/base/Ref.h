// Reference-counted base object of everything the engine and the game build.
// Objects start with a count of 1; `autorelease` hands that reference to the frame's
// pool, which releases it when the frame ends. The usual two-phase construction:
//
//   Foo* Foo::create() { auto* f = new Foo; if (f->init()) return f->autorelease(), f; delete f; return nullptr; }
//
// ZV_CREATE_FUNC(Foo) writes exactly that for a default `init()`.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

    // For a registry that keeps this object's address (the notification centre, for its
    // observers): once marked, the object's end is announced to the one end listener, so the
    // registry forgets it before the memory is reused. The listener must outlive every Ref.
    using EndListener = void (*)(const Ref* ending);
    static void setEndListener(EndListener listener);
    void announceEnd() const { announceEnd_ = true; }

protected:
    Ref() = default;

private:
    uint32_t referenceCount_ = 1;
    mutable bool announceEnd_ = false;
};

// Retains `incoming` before releasing the old value, so assigning an object to itself is safe.
template <class T> void assignRetained(T*& slot, T* incoming) {
    if (incoming) incoming->retain();
    if (slot) slot->release();
    slot = incoming;
}

// The second half of two-phase creation: an object made with `new` whose init succeeded is
// autoreleased and returned; one whose init failed is deleted and none comes back.
template <class T> T* createWithInit(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

#define ZV_CREATE_FUNC(Type)                                     \
    static Type* create() {                                      \
        auto* object = new Type();                               \
        return ::engine::createWithInit(object, object->init()); \
    }
