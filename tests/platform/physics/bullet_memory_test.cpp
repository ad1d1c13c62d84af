/*
 * Checks the stock of memory blocks kept for Bullet's allocator: it can be filled ahead, an
 * aligned allocation draws from it and a free puts the block back. Counts belong to size classes,
 * so sizes of one class share a count. Reserving room in a physics world fills the same stock.
 */
#include "platform/physics/detail/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"

using namespace Platform;
using namespace Platform::detail;

namespace {

// The kept blocks are per thread and outlive a test: each case works from what it finds.
TEST(BulletMemory, KeptBlocksAreHandedOutAndTakenBack) {
    UseRecyclingBulletMemory();
    const int before = KeptBulletBlocks(100);
    const int otherClass = KeptBulletBlocks(200);
    // The second argument is a total to reach, not a number to add: with 2 blocks kept, this asks
    // for 5.
    KeepBulletBlocks(100, before + 3);
    EXPECT_EQ(KeptBulletBlocks(100), before + 3);
    EXPECT_EQ(KeptBulletBlocks(128), before + 3) << "one class holds 65 to 128 bytes";
    EXPECT_EQ(KeptBulletBlocks(200), otherClass);
    KeepBulletBlocks(100, before + 1);
    EXPECT_EQ(KeptBulletBlocks(100), before + 3) << "asking for fewer gives none back";

    // With its alignment padding a 64-byte request takes a block of up to 128 bytes.
    void* block = btAlignedAlloc(64, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KeptBulletBlocks(100), before + 2) << "a kept block is handed out";
    btAlignedFree(block);
    EXPECT_EQ(KeptBulletBlocks(100), before + 3) << "and taken back";
}

TEST(BulletMemory, SizesBeyondTheLargestClassAreNotKept) {
    // 2 << 20 is 2,097,152 bytes, or 2 MiB.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    KeepBulletBlocks(kHuge, 4);
    EXPECT_EQ(KeptBulletBlocks(kHuge), 0);
}

TEST(BulletMemory, ReservingForCollidersKeepsBlocksOfTheirSizes) {
    Engine engine;
    PhysicsWorld world{engine};
    const int before = KeptBulletBlocks(128);
    world.ReserveFor(0, 0);
    EXPECT_EQ(KeptBulletBlocks(128), before);
    // Building on `before` makes the request larger than what is already kept, so blocks left by
    // earlier cases cannot satisfy the checks.
    world.ReserveFor(before + 64, 8);
    EXPECT_EQ(world.colliderCount(), 0) << "room is made, nothing joins";
    EXPECT_GT(KeptBulletBlocks(128), before + 64) << "a collider's shape and proxy each take one";
    EXPECT_GT(KeptBulletBlocks(512), 0);
    EXPECT_GT(KeptBulletBlocks(1024), 0);
}

}  // namespace
