#pragma once
// Internal: the memory the simulation library asks for. Its blocks come and go on every step (a
// moving body's broad-phase node, a contact manifold, a pair list that grows); kept for reuse
// instead of being handed back to the heap, a steady step allocates nothing.

#include <cstddef>

namespace Platform::detail {

// Routes the library's allocations through the recycling allocator, once for the process, before
// the library allocates anything; later calls do nothing. Free blocks are kept per thread (every
// engine lives on one thread), so no lock is taken and nothing is shared between engines.
void UseRecyclingBulletMemory();

// Tops this thread's kept blocks that hold `size` bytes up to `blocks` free ones, so that the
// library's first requests of that size take kept blocks instead of the heap. Sizes above the
// largest kept class are not kept: nothing is done for them.
void KeepBulletBlocks(std::size_t size, int blocks);
// How many free blocks that hold `size` bytes this thread keeps; 0 for sizes that are not kept.
int KeptBulletBlocks(std::size_t size);

}  // namespace Platform::detail
