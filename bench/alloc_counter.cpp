/*
 * Replaces the C and C++ allocation functions of the program it is linked into, so that
 * allocations can be counted. A counted request adds one to a counter of the calling thread,
 * passes Seen, and is then served by the C library under its __libc_ names. News and mallocs are
 * counted apart and AllocationCount adds them up; nothing here resets the counters, so a
 * measurement is the difference between two readings on the same thread.
 */
#include "alloc_counter.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

// The C library's own allocator, under the names it exports beside the public ones: the
// replacements below count a call and hand it on. Operator new goes straight to these, so that
// an allocation through new is not counted a second time as a malloc.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

// Plain integers, constant-initialised: reading them allocates nothing and needs no guard, which
// an allocator's hook must not.
thread_local std::uint64_t t_news = 0;
thread_local std::uint64_t t_mallocs = 0;
thread_local bool t_watch = false;

void Seen() {
    if (!t_watch) return;
    // With the flag down, an allocation made inside AllocationSeen is still counted but does not
    // call it again, which would recurse without end.
    t_watch = false;  // what the breakpoint does may allocate
    Bench::AllocationSeen();
    t_watch = true;
}

void* Allocate(std::size_t size) {
    ++t_news;
    Seen();
    // A request for 0 bytes becomes 1, because operator new must not return null for it. The count
    // above stands even if the allocation then fails.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++t_news;
    Seen();
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = __libc_memalign(a, size ? size : a)) return p;
    throw std::bad_alloc();
}

bool PowerOfTwo(std::size_t a) {
    // The AND clears the lowest set bit: 16 & 15 is 0, while 24 & 23 leaves 16.
    return a != 0 && (a & (a - 1)) == 0;
}

}  // namespace

namespace Bench {

std::uint64_t AllocationCount() {
    return t_news + t_mallocs;
}
std::uint64_t NewCount() {
    return t_news;
}
std::uint64_t MallocCount() {
    return t_mallocs;
}

void SetAllocationWatch(bool on) {
    t_watch = on;
}

// Kept out of line, with an empty asm statement the compiler may not drop, so the call really
// happens and a debugger can break on it.
[[gnu::noinline]] void AllocationSeen() {
    asm volatile("");
}

}  // namespace Bench

extern "C" {

void* malloc(std::size_t size) {
    ++t_mallocs;
    Seen();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    ++t_mallocs;
    Seen();
    return __libc_calloc(n, size);
}
// A resize counts as an allocation, a release through realloc(p, 0) does not.
void* realloc(void* p, std::size_t size) {
    // The comma puts the count and Seen under the same condition. realloc(nullptr, 0) is counted,
    // as it acts like malloc(0).
    if (size != 0 || !p) ++t_mallocs, Seen();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++t_mallocs;
    Seen();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++t_mallocs;
    Seen();
    // Straight to the C library: going through memalign above would count the call twice.
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    // Refused before counting: on a 64-bit platform 4 and 24 fail and 16 passes. Errors are
    // returned, and *out is written only on success.
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return 22;  // EINVAL
    ++t_mallocs;
    Seen();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}

}  // extern "C"

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // Allocate throws when memory runs out; this form must report that as null, and an
        // exception leaving a noexcept function would end the program.
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Releases are not counted. The delete forms ignore size and alignment because the C library's
// free takes blocks from __libc_memalign as well as from __libc_malloc.
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
