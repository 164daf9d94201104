#pragma once
// Memory of the scene's objects, components and life tokens, kept for reuse
// when they go. A level change frees one layout and builds the next out of
// the same kinds of objects, so once the first levels have been played it
// takes nothing from the heap for them. Blocks are sorted by size (in steps
// of 16 bytes up to kLargest); larger ones go straight to the heap. What is
// kept is at most what was alive at once.
//
// Under the address sanitizer every block goes straight to the heap, so a
// use after free is still found.
#include <cstddef>

namespace orvo {

class RecycledMemory {
public:
    static constexpr std::size_t kLargest = 4096;

    static void* Take(std::size_t bytes);
    static void Give(void* block, std::size_t bytes) noexcept;
};

// For the standard containers and std::allocate_shared.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RecycledMemory::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RecycledMemory::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};

}  // namespace orvo
