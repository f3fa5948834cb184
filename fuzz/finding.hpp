#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace wavesynth::fuzz {

// A broken property: said on standard error, then the abort that makes
// libFuzzer keep the input.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

}  // namespace wavesynth::fuzz
