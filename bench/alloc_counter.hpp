#pragma once
// Counts heap allocations made through the global operator new of the benchmark binary (the
// replacement lives in alloc_counter.cpp), so that a benchmark can report allocations per frame
// or per object as a counter.
#include <cstdint>

namespace Bench {

// Calls of any form of operator new since the program started.
std::uint64_t AllocationCount();

// Allocations since the scope began.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace Bench
