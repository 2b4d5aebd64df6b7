// A pool for the small objects the frame loop walks (actions, timers, action-manager entries):
// blocks of one size class are carved one after another from big chunks, so objects made
// together lie together in memory, and freed blocks are reused by their class. Main thread only,
// like everything that uses it; the chunks live as long as the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace engine::detail {

// Under the address sanitizer every block comes from the global heap, so that a use after free
// of an action or a timer is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolBypassed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolBypassed = true;
#else
constexpr bool kPoolBypassed = false;
#endif
#else
constexpr bool kPoolBypassed = false;
#endif

class SmallPool {
public:
    void* take(size_t size) {
        size_t cls = (size + kGrain - 1) / kGrain;
        if (kPoolBypassed || cls >= kClasses) return ::operator new(size);
        if (!free_[cls].empty()) {
            void* block = free_[cls].back();
            free_[cls].pop_back();
            return block;
        }
        // The free list can hold every block of its class ever carved, so giving one back never
        // grows it: an action dying in a frame in which nothing else changes allocates nothing.
        if (++carved_[cls] > free_[cls].capacity()) free_[cls].reserve(std::max<size_t>(64, 2 * carved_[cls]));
        size_t bytes = cls * kGrain;
        if (left_ < bytes) {
            next_ = static_cast<char*>(::operator new(kChunk));
            left_ = kChunk;
        }
        void* block = next_;
        next_ += bytes;
        left_ -= bytes;
        return block;
    }

    void give(void* block, size_t size) {
        if (!block) return;
        size_t cls = (size + kGrain - 1) / kGrain;
        if (kPoolBypassed || cls >= kClasses) {
            ::operator delete(block);
            return;
        }
        free_[cls].push_back(block);
    }

private:
    static constexpr size_t kGrain = 16;    // keeps doubles and pointers aligned
    static constexpr size_t kClasses = 17;  // blocks up to 256 bytes
    static constexpr size_t kChunk = 64 * 1024;
    std::vector<void*> free_[kClasses];
    size_t carved_[kClasses] = {};
    char* next_ = nullptr;
    size_t left_ = 0;
};

// One pool per kind of object, so that each kind's objects stay together.
template <class Kind> SmallPool& poolFor() {
    static SmallPool* pool = new SmallPool();  // never destroyed: objects may die at exit
    return *pool;
}

}  // namespace engine::detail
