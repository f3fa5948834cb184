// The guards of the entry's conversions and of a component's value, called
// directly: no reply reaches the first two (see beside them), and in a
// session the traces take the synthesis's kept values instead of the third.
#include "model/entry_conversions.hpp"

#include <gtest/gtest.h>

#include "model/synthesis.hpp"
#include "support/fault.hpp"

namespace wavesynth {
namespace {

TEST(EntryConversions, GuardsFaultByTheirKind) {
    EXPECT_FAULT(convertPhase(90, {120, 1, 0, 1}), FaultKind::DivisionByZero);
    EXPECT_FAULT(convertPhase(90, {120, 1, -0.0F, 1}), FaultKind::DivisionByZero);
    EXPECT_EQ(convertPhase(0, {120, 1, 1, 1}), 0);
    EXPECT_FAULT(autoAmplitude(0), FaultKind::DivisionByZero);
    EXPECT_FAULT(autoAmplitude(-0.0F), FaultKind::DivisionByZero);
    EXPECT_EQ(autoAmplitude(-4), 0.5F);  // the root of the magnitude

    // 3e9 radians is beyond 2^31; a cosine is guarded as a sine is, and a
    // row never filled has no angle at all.
    EXPECT_FAULT(componentValue({3e9F, 1, 0, WaveKind::Sine}, 1), FaultKind::IllegalFunctionCall);
    EXPECT_FAULT(componentValue({1, 1, -3e9F, WaveKind::Cosine}, 1),
                 FaultKind::IllegalFunctionCall);
    EXPECT_EQ(componentValue({3e9F, 1, 0, WaveKind::Unset}, 1), 0);
}

}  // namespace
}  // namespace wavesynth
