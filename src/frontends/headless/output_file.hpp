#pragma once

// A file of the runner's beside the screen dump (a sound, a graph's numbers).

#include <filesystem>
#include <string_view>

namespace wavesynth {

// Writes the bytes beside the path and renames them into place, so that the
// path holds the old file or the whole new one; a symbolic link there is
// replaced, not written through. Throws DumpError naming the file and the
// reason.
void writeOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace wavesynth
