#pragma once
// Counts heap allocations made through the global operator new of the benchmark binary (the
// replacement lives in alloc_counter.cpp), so that a benchmark can report allocations per frame
// or per object as a counter.
#include <cstdint>

namespace Bench {

// Calls of any form of operator new since the program started.
std::uint64_t AllocationCount();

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
