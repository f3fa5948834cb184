/*
 * Scans the samples once for their whole-number extremes, then widens both by a margin, with each
 * step checked against the 32-bit range.
 */
#include "model/auto_range.hpp"

namespace wavesynth {

namespace {
std::int32_t checkedInt32(std::int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) raiseFault(FaultKind::Overflow);
    return static_cast<std::int32_t>(value);
}
}  // namespace

PlotRange computeAutoRange(const RunParameters& parameters, const SampleBuffer& samples) {
    std::int32_t high = -20000000;
    std::int32_t low = 20000000;
    const Single lastSample = parameters.recordCount;
    for (Single i = 1; i <= lastSample; i = nextCount(i)) {
        const Extended sample = extend(samples[rowNumber(i)]);
        if (sample > static_cast<Extended>(high)) high = toInt32(sample);
        if (sample < static_cast<Extended>(low)) low = toInt32(sample);
    }
    // Subtracting in 64 bits lets checkedInt32 see an overflow before narrowing. With high 95 and
    // low -10 the distance is 105, the margin 10.5 rounds to the even 10, and the bounds become
    // 105 and -20.
    const std::int32_t distance = checkedInt32(std::int64_t{high} - low);
    const std::int32_t margin = toInt32(static_cast<Extended>(distance) / 10);
    return {checkedInt32(std::int64_t{high} + margin), checkedInt32(std::int64_t{low} - margin)};
}

}  // namespace wavesynth
