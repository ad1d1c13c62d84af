/*
 * Checks that medium impacts are counted from the start, but written to the log only once logging
 * is switched on.
 */
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/services/haptics.hpp"

TEST(Haptics, CountsImpactsAndLogsOnlyWhenAsked) {
    Platform::MemorySink log;
    Platform::ScopedLogSink scope(log);
    Platform::Haptics haptics;
    haptics.MediumImpact();
    haptics.MediumImpact();
    EXPECT_EQ(haptics.MediumImpactCount(), 2);
    EXPECT_TRUE(log.Entries().empty());

    // Switching logging on leaves the count alone: 2 + 1 gives 3.
    haptics.SetLogging(true);
    haptics.MediumImpact();
    EXPECT_EQ(haptics.MediumImpactCount(), 3);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "haptic: medium impact"));
}
