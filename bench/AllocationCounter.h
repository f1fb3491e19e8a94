#pragma once

// Counts every allocation of the benchmark program, so a benchmark can report how many its
// measured loop makes. Include it in exactly one file of a benchmark program: it replaces the
// global operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operator new below is malloc-backed, so free() is the matching release; g++
// cannot see that through the replacement and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace ff::bench {
inline std::atomic<long> gAllocations{0};
inline long Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace ff::bench

void* operator new(std::size_t n) {
    ff::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;  // NOLINT(cppcoreguidelines-no-malloc)
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);  // NOLINT(cppcoreguidelines-no-malloc)
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);  // NOLINT(cppcoreguidelines-no-malloc)
}
