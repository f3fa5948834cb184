#pragma once

// Text rows of a screen as screen.txt shows them, for tests that compare a
// row with a literal.

#include <cstddef>
#include <string>

#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth::testing {

// Row `number` (from 1), all 80 characters, in UTF-8.
inline std::string screenRow(const DisplaySurface& surface, int number) {
    const std::string all = screenText(surface);
    std::size_t begin = 0;
    for (int r = 1; r < number; ++r) begin = all.find('\n', begin) + 1;
    return all.substr(begin, all.find('\n', begin) - begin);
}

// The same row without its trailing blanks.
inline std::string trimmedRow(const DisplaySurface& surface, int number) {
    std::string line = screenRow(surface, number);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace wavesynth::testing
