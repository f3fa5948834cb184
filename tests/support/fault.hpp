#pragma once

// Faults checked by their kind: a test that only sees "some fault" would let
// a wrong message through to the fault report.

#include <string>

#include "model/fault.hpp"

namespace wavesynth::testing {

// The message of the fault that `run` raises, or "no fault".
template <typename Run>
std::string faultRaisedBy(Run run) {
    try {
        run();
    } catch (const Fault& fault) {
        return std::string(faultMessage(fault.kind));
    }
    return "no fault";
}

}  // namespace wavesynth::testing

// Expects `statement` to raise the fault of `kind`, and names the one raised
// (or "no fault") where it does not.
#define EXPECT_FAULT(statement, kind)                                  \
    EXPECT_EQ(::wavesynth::testing::faultRaisedBy([&] { statement; }), \
              std::string(::wavesynth::faultMessage(kind)))
