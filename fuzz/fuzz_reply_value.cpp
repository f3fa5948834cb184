// The number text both ways. The whole input is a reply as typed: reading it
// either gives a finite double or is a fault. The first four bytes are also
// the bits of a single: its printed text must have the number format's shape
// and stand for the value rounded to 7 digits, and reading it back must give
// the nearest single to that.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dialogue/reply.hpp"
#include "finding.hpp"
#include "model/fault.hpp"
#include "number_text_check.hpp"

using wavesynth::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wavesynth;
    try {
        const double value = replyValue({reinterpret_cast<const char*>(data), size});
        if (!std::isfinite(value)) finding("replyValue gave a value beyond the doubles");
    } catch (const Fault&) {
        // Overflow and Type mismatch are the program's answers to such text.
    }

    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        // The model holds no infinity or NaN: every store of one is a fault.
        if (std::isfinite(value)) {
            if (const auto fault = fuzz::numberTextFault(value)) finding(fault->c_str());
        }
    }
    return 0;
}
