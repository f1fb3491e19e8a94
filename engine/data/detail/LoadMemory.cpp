#include "engine/data/detail/LoadMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ff::detail {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLoadBlock(std::size_t bytes, std::size_t& granted) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargePage) {
        if (bytes > static_cast<std::size_t>(-1) - 2 * kLargePage) throw std::bad_alloc();
        const std::size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        // Mapped one large page longer, so that an aligned stretch of `size` lies inside;
        // the ends outside it are given back at once.
        void* mapped =
            mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
        if (aligned > start) munmap(mapped, aligned - start);
        if (const std::uintptr_t tail = start + size + kLargePage - (aligned + size); tail > 0)
            munmap(reinterpret_cast<void*>(aligned + size), tail);
        // Only advice: where large pages are off, this is plain memory.
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        granted = size;
        return reinterpret_cast<void*>(aligned);
    }
#endif
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (block == nullptr) throw std::bad_alloc();
    granted = bytes;
    return block;
}

void FreeLoadBlock(void* block, std::size_t granted) noexcept {
    if (block == nullptr) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (granted >= kLargePage) {
        munmap(block, granted);
        return;
    }
#endif
    std::free(block);
}

}  // namespace ff::detail
