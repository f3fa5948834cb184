#pragma once

// What the screen shows, as files: screen.txt (the character cells in UTF-8),
// screen.png (an indexed PNG of the picture) and state.json.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "plot/display_surface.hpp"

namespace wavesynth {

// The PC code shown in a graphics-mode cell: the code whose glyph's pixels
// are exactly the cell's colour-15 pixels (the lowest other than 0 where
// glyphs coincide), 32 for a cell with none, nothing when no glyph matches.
std::optional<std::uint8_t> cellCharacter(const DisplaySurface& surface, int row, int column);

// One line per text row, each 80 characters and a line feed.
std::string screenText(const DisplaySurface& surface);

// The picture as a person sees it: the raster in the graphics mode, the text
// cells drawn with the font in colour 7 on 0 (640 x 400) in the text mode.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // colour indices, row by row
};
IndexedImage screenImage(const DisplaySurface& surface);

void writePng(const std::filesystem::path& path, const IndexedImage& image);
IndexedImage readPng(const std::filesystem::path& path);

// How a run ended, for state.json.
struct RunOutcome {
    std::optional<int> exitStatus;  // nothing while the program waits for a key
    std::size_t keysLeft = 0;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
};
nlohmann::ordered_json stateJson(const DisplaySurface& surface, const RunOutcome& outcome);

// screen.txt, screen.png and state.json in the folder, made if missing.
void writeScreenDump(const std::filesystem::path& folder, const DisplaySurface& surface,
                     const RunOutcome& outcome);

}  // namespace wavesynth
