#include "platform/physics/detail/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace Platform::detail {

namespace {

// Size classes of the kept blocks, powers of two: the library's lists grow by doubling, and a big
// world's pair list passes 100 kB. Larger blocks go to the heap each time.
constexpr std::size_t kClasses = 16;
constexpr std::array<std::size_t, kClasses> kClassSizes = [] {
    std::array<std::size_t, kClasses> sizes{};
    for (std::size_t i = 0; i < kClasses; ++i) sizes[i] = std::size_t{32} << i;  // 32 B to 1 MB
    return sizes;
}();
// Each block starts with its class, padded so that what follows keeps malloc's alignment.
struct alignas(std::max_align_t) Header {
    int sizeClass;
};
struct FreeBlock {
    FreeBlock* next;
};

int ClassOf(std::size_t size) {
    for (std::size_t i = 0; i < kClassSizes.size(); ++i)
        if (size <= kClassSizes[i]) return static_cast<int>(i);
    return -1;
}

// A thread's kept blocks. Freed with the thread; a block freed after that goes to the heap.
struct FreeLists {
    std::array<FreeBlock*, kClassSizes.size()> heads{};
    ~FreeLists();
};
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsGone = true;
    for (FreeBlock*& head : heads)
        while (head) {
            FreeBlock* next = head->next;
            std::free(reinterpret_cast<Header*>(head) - 1);
            head = next;
        }
}

void* NewBlock(int c) {
    auto* header =
        static_cast<Header*>(std::malloc(sizeof(Header) + kClassSizes[static_cast<std::size_t>(c)]));
    if (!header) return nullptr;
    header->sizeClass = c;
    return header + 1;
}

void* Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c >= 0 && !t_listsGone) {
        FreeBlock*& head = t_lists.heads[static_cast<std::size_t>(c)];
        if (head) {
            FreeBlock* block = head;
            head = block->next;
            return block;
        }
    }
    const std::size_t bytes = c >= 0 ? kClassSizes[static_cast<std::size_t>(c)] : size;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!header) return nullptr;
    header->sizeClass = c;
    return header + 1;
}

void Free(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    const int c = header->sizeClass;
    if (c < 0 || t_listsGone) {
        std::free(header);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = t_lists.heads[static_cast<std::size_t>(c)];
    block->next = head;
    head = block;
}

int CountFree(int c) {
    int n = 0;
    for (const FreeBlock* b = t_lists.heads[static_cast<std::size_t>(c)]; b; b = b->next) ++n;
    return n;
}

}  // namespace

void UseRecyclingBulletMemory() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(&Allocate, &Free); });
}

void KeepBulletBlocks(std::size_t size, int blocks) {
    const int c = ClassOf(size);
    if (c < 0 || t_listsGone) return;
    for (int n = CountFree(c); n < blocks; ++n) {
        void* block = NewBlock(c);
        if (!block) return;
        Free(block);
    }
}

int KeptBulletBlocks(std::size_t size) {
    const int c = ClassOf(size);
    return c < 0 || t_listsGone ? 0 : CountFree(c);
}

}  // namespace Platform::detail
