#pragma once

// What wavesynth-replay says and how it ends: its exit statuses and the key
// script read from a file or standard input (its messages are fit for a
// terminal by escapedForTerminal, pc/charset.hpp).

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth {

// The run was carried out and its three files written.
inline constexpr int exitDone = 0;
// The run was carried out (or ran out of memory) but its files could not all
// be written.
inline constexpr int exitNotWritten = 1;
// A usage error, or a script that cannot be read or parsed: nothing was run.
inline constexpr int exitRefused = 2;

// Why a script was refused: one line naming it, with the line and column of
// bad text.
struct ScriptRefusal {
    std::string message;
};

// The keys of the script at a path, or of standard input for "-". Reading
// stops at maxScriptBytes: a longer file is no key script.
std::variant<std::vector<Key>, ScriptRefusal> loadKeyScript(const std::string& name);

}  // namespace wavesynth
