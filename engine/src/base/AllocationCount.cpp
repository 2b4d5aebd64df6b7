// The allocation hook (see AllocationCount.h). In a normal build this file defines the malloc
// family: each call is counted when it comes from the counted thread and then goes to glibc's
// own allocator (`__libc_malloc` and kin), so memory from here and from anywhere else is the same
// memory and any free() takes it. The program exports these names, so the shared libraries it
// loads allocate through them too. Nothing here may allocate, lock or touch thread-local storage
// of a shared library: it runs before and inside everything else.
#include "engine/base/AllocationCount.h"

#include <pthread.h>

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_ALLOCATIONS_BY_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_ALLOCATIONS_BY_SANITIZER 1
#endif

#ifdef ZV_ALLOCATIONS_BY_SANITIZER
// The sanitizers' allocation hooks (gcc ships the runtime without the header declaring them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

// The thread that counts, and its count: written by that thread only, so a plain counter will do;
// another thread reading it sees a figure that is merely late.
std::atomic<pthread_t> countedThread{pthread_self()};
std::atomic<uint64_t> counted{0};

[[maybe_unused]] inline void noteAllocation() {
    if (pthread_equal(pthread_self(), countedThread.load(std::memory_order_relaxed)))
        counted.store(counted.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

}  // namespace

// Named by the engine's link options as undefined, so every program and library linking the
// engine takes this file (and its hook) from the archive even when nothing else calls into it.
extern "C" const int zv_allocation_hook = 1;

#ifdef ZV_ALLOCATIONS_BY_SANITIZER

namespace {
void onSanitizerMalloc(const volatile void*, size_t) { noteAllocation(); }
void onSanitizerFree(const volatile void*) {}
// Installed as the program starts, before any frame.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(onSanitizerMalloc, onSanitizerFree);
}  // namespace

#elif !defined(__EMSCRIPTEN__)  // a page's allocator has no glibc underneath: nothing is counted there

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    noteAllocation();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    // The C library's own checks: a power of two that is a multiple of a pointer's size.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    noteAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p && size) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

#endif

namespace engine::allocations {

void countThisThread() { countedThread.store(pthread_self(), std::memory_order_relaxed); }

uint64_t count() {
    if (!pthread_equal(pthread_self(), countedThread.load(std::memory_order_relaxed))) return 0;
    return counted.load(std::memory_order_relaxed);
}

}  // namespace engine::allocations
