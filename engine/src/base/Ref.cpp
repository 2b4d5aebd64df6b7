// Reference counting and the autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
Ref::EndListener endListener = nullptr;
}

void Ref::setEndListener(EndListener listener) { endListener = listener; }

Ref::~Ref() {
    if (announceEnd_ && endListener) endListener(this);
}

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    // Destructors run by a drain may autorelease again; those are released by the next round.
    // The bound only guards against an object that keeps handing new ones to a dying pool.
    for (int round = 0; round < 64 && !objects_.empty(); ++round) drain();
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may run destructors that autorelease again; those land in objects_ for next time.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
