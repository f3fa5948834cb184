#pragma once

#include "plot/screen_picture.hpp"

namespace wavesynth {

// The program's icon, size x size pixels: a small graph as the screen draws
// one, in its colours: black, a dotted green grid, a dashed light-cyan
// component and the thick light-red complex wave over them.
IndexedImage iconPicture(int size);

}  // namespace wavesynth
