#pragma once

// The runner's --graphs: a picture of each graph a session drew, the screen
// at the first wait for a key after the drawing, as graph-1.png,
// graph-2.png, ... in a folder.

#include <filesystem>
#include <optional>
#include <string>

#include "plot/display_surface.hpp"

namespace wavesynth {

class GraphPictures {
public:
    GraphPictures(std::filesystem::path folder, int pictureScale)
        : folder_(std::move(folder)), scale_(pictureScale) {}

    // Writes graph-N.png, each beside its name and renamed into place, the
    // folder made at the first. After a failure it writes no more: the run
    // goes on, and failure() says which file and why.
    void write(int graphNumber, const DisplaySurface& surface);
    // After the run: the pictures of an earlier run past this run's last,
    // graph-(N+1).png on for as long as they follow one another, are
    // removed, so that the folder holds this run's graphs alone.
    void finish();

    int written() const { return written_; }
    const std::optional<std::string>& failure() const { return failure_; }

    static std::string fileName(int graphNumber) {
        return "graph-" + std::to_string(graphNumber) + ".png";
    }

private:
    std::filesystem::path folder_;
    int scale_;
    int written_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace wavesynth
