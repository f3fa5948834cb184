#pragma once

namespace wavesynth {

// How the typing cursor is shown while the program waits for a key: not at
// all, or as typing overwrites or inserts (dialogue/cursor_look.hpp draws it).
enum class CursorShape { Hidden, Overwrite, Insert };

}  // namespace wavesynth
