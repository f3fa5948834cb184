#pragma once

// What the screen shows, as files: screen.txt (the character cells in UTF-8),
// screen.png (an indexed PNG of the picture) and state.json, replaced
// together or not at all.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "frontends/headless/run_outcome.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

// A dump that could not be written: what() names the file and says why, on
// one line.
class DumpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure a test puts into a dump where a full disk or a refusing folder
// would cause one: the Nth step of its kind, counted over the whole dump,
// fails with the error. The files are opened, written, closed and renamed in
// the order screen.txt, screen.png, state.json; a write is one buffer full.
struct DumpFault {
    enum class Step { Open, Write, Close, Rename };
    Step step = Step::Write;
    int ordinal = 1;
    int error = ENOSPC;
};

// screen.txt, screen.png and state.json in the folder, made if missing. Each
// is written beside its final name, and all three are renamed into place
// once all three are complete; a symbolic link at a final name is replaced,
// not written through. On any failure it throws DumpError and the folder
// holds what it held before, its temporary files removed.
//
// screen.png is the picture magnified by the whole factor pictureScale.
void writeScreenDump(const std::filesystem::path& folder, const DisplaySurface& surface,
                     const RunOutcome& outcome, std::optional<DumpFault> fault = std::nullopt,
                     int pictureScale = 1);

// screen.png's picture alone, at the path: written beside it and renamed
// into place, a symbolic link there replaced. On failure it throws
// DumpError and leaves what stood there.
void writeScreenPicture(const std::filesystem::path& path, const DisplaySurface& surface,
                        int pictureScale = 1);

// Another of the runner's files beside the dump (a sound, a graph's
// numbers), written and placed as screen.png's picture alone is.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace wavesynth
