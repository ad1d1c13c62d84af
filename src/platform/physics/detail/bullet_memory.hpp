#pragma once
// Internal: the memory the simulation library asks for. Its blocks come and go on every step (a
// moving body's broad-phase node, a contact manifold, a pair list that grows); kept for reuse
// instead of being handed back to the heap, a steady step allocates nothing.

namespace Platform::detail {

// Routes the library's allocations through the recycling allocator, once for the process, before
// the library allocates anything; later calls do nothing. Free blocks are kept per thread (every
// engine lives on one thread), so no lock is taken and nothing is shared between engines.
void UseRecyclingBulletMemory();

}  // namespace Platform::detail
