/*
 * Compares each easing curve with fixed reference values at a quarter, half and three quarters of
 * its run, and checks that every curve starts at 0 and ends at 1.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.hpp"

using Platform::Ease;
using Platform::Evaluate;

namespace {

// Expected outputs for one curve; the name only labels a failure.
struct EaseCase {
    Ease ease;
    const char* name;
    float at25, at50, at75;
};

// Reference values of the standard formulas (back overshoot 1.70158).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.25f, 0.5f, 0.75f},
    {Ease::InSine, "InSine", 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.5f, 0.8535534f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InBack, "InBack", -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f, 0.875f},
    {Ease::OutCubic, "OutCubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f, 0.5625f},
    {Ease::InCubic, "InCubic", 0.015625f, 0.125f, 0.421875f},
    {Ease::InOutCubic, "InOutCubic", 0.0625f, 0.5f, 0.9375f},
    {Ease::InOutBack, "InOutBack", -0.0996818f, 0.5f, 1.0996818f},
};

TEST(Ease, CurvesMatchTheirFormulas) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // For OutQuad at 0.25 the value is 1 - 0.75 * 0.75 = 0.4375. The back curves go below 0 or
        // above 1 between the ends, so results must not be clamped.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at75, 1e-5f);
    }
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, which covers every curve only while InOutBack stays the last
    // enumerator and the values have no gaps.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(Platform::kDefaultEase, Ease::OutQuad);
}

}  // namespace
