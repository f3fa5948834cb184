/*
 * Saves numbered pictures during a run, then clears older ones that follow the last number. The
 * first failure is kept in failure_, and from then on both steps do nothing.
 */
#include "frontends/headless/graph_pictures.hpp"

#include <cstring>
#include <system_error>

#include "frontends/headless/screen_dump.hpp"

namespace wavesynth {

namespace fs = std::filesystem;

void GraphPictures::write(int graphNumber, const DisplaySurface& surface) {
    if (failure_) return;
    if (written_ == 0) {
        std::error_code madeError;
        fs::create_directories(folder_, madeError);
        if (madeError) {
            failure_ = folder_.string() + ": cannot make the folder: " + madeError.message();
            return;
        }
    }
    try {
        writeScreenPicture(folder_ / fileName(graphNumber), surface, scale_);
        written_ = graphNumber;
    } catch (const DumpError& e) {
        failure_ = e.what();
    }
}

void GraphPictures::finish() {
    if (failure_) return;
    // With written_ at 3 the search starts at graph-4.png and ends at the first gap: a graph-6.png
    // stays if there is no graph-5.png.
    for (int n = written_ + 1;; ++n) {
        const fs::path stale = folder_ / fileName(n);
        std::error_code error;
        // Looks at a link itself, not its target, so a dangling link goes too; a folder of that
        // name ends the search.
        const fs::file_status status = fs::symlink_status(stale, error);
        if (error || !(fs::is_regular_file(status) || fs::is_symlink(status))) return;
        if (!fs::remove(stale, error)) {
            failure_ = stale.string() + ": cannot remove: " + error.message();
            return;
        }
    }
}

}  // namespace wavesynth
