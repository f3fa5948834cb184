#pragma once

#include <SDL2/SDL.h>

namespace wavesynth {

// Gives the window the program's icon, the desktop icon's 64 x 64 picture
// (assets/icons/wavesynth-64.png, compiled in); a window without it where
// the picture cannot be read.
void setWindowIcon(SDL_Window* window);

}  // namespace wavesynth
