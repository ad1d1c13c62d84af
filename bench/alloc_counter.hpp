#pragma once
// Counts heap allocations of the benchmark binary: every form of the global operator new and of
// the C allocator (malloc, calloc, realloc, the aligned forms), which libraries such as the physics
// engine use directly. The replacements live in alloc_counter.cpp; each allocation counts once.
// Counts are kept per thread, so that a background writer's work does not land in a frame of the
// main thread.
#include <cstdint>

namespace Bench {

// Allocations of the calling thread since it started: operator new and C allocator calls.
std::uint64_t AllocationCount();
// The same, split by where they came from.
std::uint64_t NewCount();
std::uint64_t MallocCount();

// While watching is on, every allocation of this thread also calls AllocationSeen, a place for a
// debugger's breakpoint that shows where each one comes from (bench/level_alloc_bench.cpp says how).
void SetAllocationWatch(bool on);
void AllocationSeen();

// Allocations made inside the measured calls only: the benchmark library itself allocates a
// little around its timing loop, which is no concern of the code measured.
class AllocationTally {
  public:
    template <class F>
    void Measure(F&& f) {
        const std::uint64_t before = AllocationCount();
        f();
        count_ += AllocationCount() - before;
    }
    std::uint64_t Count() const { return count_; }

  private:
    std::uint64_t count_ = 0;
};

}  // namespace Bench
