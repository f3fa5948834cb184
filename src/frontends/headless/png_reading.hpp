#pragma once

// A dump's picture read back: the 8-bit indexed PNG as its colour indices
// and its palette.

#include <filesystem>

#include "plot/screen_picture.hpp"

namespace wavesynth {

// Throws std::runtime_error when the file cannot be read or is not an 8-bit
// indexed PNG.
IndexedImage readPng(const std::filesystem::path& path);

}  // namespace wavesynth
