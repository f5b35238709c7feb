// Counts the heap allocations of a test program, to show that a path
// allocates nothing. Include it in exactly one source file of the program:
// it replaces the global operator new and delete. Allocations made while
// `countingnew::counting` is set add to `countingnew::allocations`.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace countingnew {

inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace countingnew

void* operator new(std::size_t size) {
    return countingnew::Allocate(size);
}
void* operator new[](std::size_t size) {
    return countingnew::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countingnew::AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countingnew::AllocateOrNull(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
