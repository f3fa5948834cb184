#pragma once

// What the page does for the program, in JavaScript (page_library.js): the
// canvas, the keyboard's events, the sound and the button that starts the
// program again. The two waits suspend the program (Asyncify) until the page
// has something for it; the page does nothing meanwhile.

#include <cstdint>

extern "C" {

// Takes the keyboard and the canvas; the palette is 16 red, green, blue triples.
void wavesynthPageStart(const std::uint8_t* paletteRgb);

// The canvas, of that size, shows these pixels (one word a pixel: its red,
// green, blue and alpha bytes) in the band of rows from firstRow on; the
// rows outside it are as shown before.
void wavesynthShowPicture(const std::uint32_t* pixels, int width, int height, int firstRow,
                          int rowCount);
// The typing cursor, a rectangle of the picture in a colour, shown and
// hidden in turn every blinkMs milliseconds; no cursor when the width is 0.
void wavesynthShowCursor(int x, int y, int width, int height, int colourIndex, int blinkMs);

// The next keyboard event the page has, or 0 when it has none: the kind in
// the low bits (the kinds below, restart among them), the modifiers
// held above them. code and key receive the event's code and key (a
// character of text for page::text), NUL-terminated.
int wavesynthTakeEvent(char* code, int codeSize, char* key, int keySize);
// Returns once the page has a keyboard event.
void wavesynthWaitForEvent();

// The screen's text, its rows as lines (screenText), for assistive
// technology.
void wavesynthShowRows(const char* utf8);
// One thing for a screen reader to say, after those before it.
void wavesynthAnnounce(const char* utf8);

// A square-wave tone from now on, replacing one still sounding, at that
// fraction of full scale.
void wavesynthStartTone(int frequencyHz, double seconds, double loudness);
// A tone after the one still sounding.
void wavesynthRingBell(int frequencyHz, double seconds, double loudness);

// A graph was drawn (1), or a new run has drawn none yet (0): the page's
// buttons for its sound and its numbers follow, and the page sounds the
// wave where it is asked to hear each graph.
void wavesynthGraphDrawn(int drawn);

// The program has ended: the page shows its button to start again, and
// wavesynthWaitForRestart returns when it is pressed.
void wavesynthProgramEnded(int exitStatus);
void wavesynthWaitForRestart();
}

namespace wavesynth::page {
inline constexpr int kindMask = 7;
inline constexpr int keyDown = 1;
inline constexpr int keyUp = 2;
inline constexpr int text = 3;
inline constexpr int blur = 4;
// A session opened or a restart asked for: the run ends where it is.
inline constexpr int restart = 5;
inline constexpr int shift = 8;
inline constexpr int ctrl = 16;
inline constexpr int alt = 32;
inline constexpr int altGraph = 64;
inline constexpr int repeat = 128;
}  // namespace wavesynth::page
