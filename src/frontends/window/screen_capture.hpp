#pragma once

// Print Screen in the window: the screen as it stands saved as a PNG, the
// very picture the runner's screen.png is of the keys read so far.

#include <ctime>
#include <filesystem>
#include <string>

#include "plot/display_surface.hpp"

namespace wavesynth {

// The file's name for a picture saved at that local time, the nth of that
// second from 1: wavesynth-YYYYMMDD-HHMMSS.png, then -2, -3 ... before .png.
std::string capturedName(const std::tm& local, int nth);

struct CaptureResult {
    bool saved = false;
    std::string name;    // the file's name in the folder
    std::string reason;  // why it was not saved
};

// Writes the screen into the folder as an indexed PNG of the 16 standard
// colours (the text screen drawn as the runner draws it), under the first
// name of that time that no file has: the file is made anew, never written
// over. A file that could not be written whole is removed again.
CaptureResult captureScreen(const DisplaySurface& surface, const std::filesystem::path& folder,
                            std::time_t now);

}  // namespace wavesynth
