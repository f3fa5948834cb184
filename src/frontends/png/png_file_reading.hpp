#pragma once

// A dump's picture read back: the 8-bit indexed PNG as its colour indices,
// once its palette is found to be the 16 standard colours.

#include <filesystem>

#include "plot/screen_picture.hpp"

namespace wavesynth {

// Throws std::runtime_error when the file cannot be read or is not an 8-bit
// indexed PNG of those colours.
IndexedImage readPng(const std::filesystem::path& path);

}  // namespace wavesynth
