#pragma once

// What the screen shows, as files: screen.txt (the character cells in UTF-8),
// screen.png (an indexed PNG of the picture) and state.json.

#include <filesystem>

#include <nlohmann/json.hpp>

#include "frontends/headless/run_outcome.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

void writePng(const std::filesystem::path& path, const IndexedImage& image);
IndexedImage readPng(const std::filesystem::path& path);

nlohmann::ordered_json stateJson(const DisplaySurface& surface, const RunOutcome& outcome);

// screen.txt, screen.png and state.json in the folder, made if missing.
void writeScreenDump(const std::filesystem::path& folder, const DisplaySurface& surface,
                     const RunOutcome& outcome);

}  // namespace wavesynth
