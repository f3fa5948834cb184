#pragma once

// Small fixtures for the tests: keys from a key script, and a whole headless
// session with its screen and state to look at afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/run_outcome.hpp"
#include "model/run_state.hpp"
#include "pc/key.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth::testing {

// The keys of a key script; a script that does not parse fails the test.
std::vector<Key> keys(std::string_view script);

struct Session {
    DisplaySurface surface;
    RunState state;
    RunOutcome outcome;

    // One text row as screen.txt shows it, trailing blanks removed.
    std::string row(int number) const;
    // The whole screen as screen.txt shows it.
    std::string text() const { return screenText(surface); }
    bool exited() const { return outcome.exitStatus.has_value(); }
    // The tones sounded (the beep after each graph).
    int tones() const;
};

std::unique_ptr<Session> runSession(std::string_view script);

inline constexpr const char* menuPrompt =
    "A)dd D)elete M)odify R)ecords C)ycles L)ines Q)UIT <redraw>";
// The events as compact JSON, [{"type":"bell"}, ...], each repeat written out.
std::string eventsJson(const RunEvents& events);

// n empty replies.
inline std::string enters(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

}  // namespace wavesynth::testing
