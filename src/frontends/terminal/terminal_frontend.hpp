#pragma once

#include <optional>

#include "dialogue/host.hpp"
#include "frontends/audio/tone_player.hpp"

namespace wavesynth {

struct TerminalOptions {
    // The terminal was asked for by name, not taken for want of a display:
    // the message for a missing terminal then speaks of the terminal alone.
    bool required = false;
    // Put around the terminal's host for the run, when given.
    HostWrapper wrapHost;
    // What opens the audio device for the tones, on a thread of its own;
    // none: the terminal's bell rings instead.
    TonesOpening::Opener tones;
    // The fundamental of the wave sounded after each graph's beep (--hear);
    // none, no such sound.
    std::optional<double> hearHz;
};

// Runs the program in the terminal it was started from and returns its exit
// status; 1 with a one-line message when standard input or output is not a
// terminal.
int runInTerminal(const TerminalOptions& options = {});

}  // namespace wavesynth
