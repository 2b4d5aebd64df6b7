// Counts the heap allocations of one thread, C (malloc, calloc, realloc, the aligned kinds) and
// C++ (every operator new ends in malloc) alike, including those the libraries the program
// loads make on that thread (libstdc++, the GL driver, ...). The frame report and the benchmarks
// read it to show what a frame allocates; the target for a frame in which nothing changes is 0.
//
// The count is kept by the engine's own allocation hook: in a normal build the program's malloc
// family counts and then hands every call to the C library's allocator unchanged; under the
// address sanitizer (which owns malloc there) the sanitizer's allocation hook counts instead.
// Only the thread named counts, so worker threads (picture decoding, the HTTP client, the GL
// driver's rasterisers) never blur a frame's figure. A program loaded as a shared library (the
// phone library) may find the C library's malloc bound before its own: it then counts nothing.
#pragma once

#include <cstdint>

namespace engine::allocations {

// Makes the calling thread the one whose allocations count (at start: the thread that loaded the
// program). The drivers call it from the thread that runs the frames.
void countThisThread();
// Allocations made so far by the counted thread; 0 when called from any other thread.
uint64_t count();

}  // namespace engine::allocations
