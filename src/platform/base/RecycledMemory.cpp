/*
 * Recycles small memory blocks through free lists, one per 16-byte size class, under one mutex.
 * Give shelves a block and Take hands it out again; shelved blocks do not return to the heap.
 * Other sizes, and all sizes in AddressSanitizer builds, go straight to the heap.
 */
#include "platform/RecycledMemory.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_RECYCLE_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_RECYCLE_MEMORY 0
#endif
#endif
#ifndef ORVO_RECYCLE_MEMORY
#define ORVO_RECYCLE_MEMORY 1
#endif

namespace orvo {

namespace {
constexpr std::size_t kStep = 16;
// kLargest must be a multiple of kStep, or the top sizes would index past `free`.
constexpr std::size_t kClasses = RecycledMemory::kLargest / kStep;

struct FreeBlock {
    FreeBlock* next;
};

// Never destroyed: objects may be freed while the program ends.
struct Shelves {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
};

Shelves& TheShelves() {
    static Shelves* shelves = new Shelves;
    return *shelves;
}

// 1..kClasses for a size that is kept, 0 for one that goes to the heap.
std::size_t ClassOf(std::size_t bytes) {
    if (!ORVO_RECYCLE_MEMORY || bytes == 0 || bytes > RecycledMemory::kLargest) return 0;
    // Rounds up: 16 bytes is class 1, 17 is class 2.
    return (bytes + kStep - 1) / kStep;
}
}  // namespace

void* RecycledMemory::Take(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c == 0) return ::operator new(bytes);
    Shelves& s = TheShelves();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (FreeBlock* b = s.free[c - 1]) {
            s.free[c - 1] = b->next;
            return b;
        }
    }
    // Allocates the full class size, so that the block can later serve any size in its class.
    return ::operator new(c * kStep);
}

// `bytes` must fall in the class the block was taken with, or it lands on the wrong shelf.
void RecycledMemory::Give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    if (c == 0) {
        ::operator delete(block);
        return;
    }
    Shelves& s = TheShelves();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = s.free[c - 1];
    s.free[c - 1] = b;
}

}  // namespace orvo
