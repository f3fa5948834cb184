#pragma once

// Key scripts: UTF-8 text naming the keys of a headless run, one press per
// character, line break or {NAME}; the format is fixed so that scripts
// written once keep working.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth {

struct KeyScriptError {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in characters (a malformed byte counts as one)
    std::string message;     // one line, no position
};

using KeyScriptResult = std::variant<std::vector<Key>, KeyScriptError>;

// The most presses one {NAME*N} may stand for.
inline constexpr std::uint32_t maxKeyRepeat = 100'000;
// The most keys a script may hold: a few kilobytes of {NAME*N} must not
// expand into gigabytes.
inline constexpr std::size_t maxScriptKeys = 10'000'000;
// The longest text a reader of scripts takes: the most keys a script may
// hold, each written as a character of up to four bytes. A longer file is
// no key script (/dev/zero, a disk image) and is not read to its end.
inline constexpr std::size_t maxScriptBytes = 4 * maxScriptKeys;

// The keys of a script in order, or the first fault in it.
KeyScriptResult parseKeyScript(std::string_view utf8Text);

// The keys of a script, or the one line that refuses it, as every reader of
// scripts says it, after the name the script is shown by: "NAME:3:7: ..."
// for a fault, "NAME: longer than ..." for more than maxScriptBytes.
std::variant<std::vector<Key>, std::string> keysOrRefusal(std::string_view utf8Text,
                                                          std::string_view shownName);

// The text a key script uses for `count` presses of `key` ({Name}, {Name*N}, a plain character, or
// {Chr N}); parsing it gives back exactly those presses. A line break stands for Enter; a run is
// written as {Name*N} where that is shorter than the presses one by one, in pieces of at most
// maxKeyRepeat. Every key a PC keyboard gives has a text; a key no script can name (a character of
// code 0, an extended code of no key) gives an empty text.
std::string keyScriptText(Key key, std::uint32_t count = 1);
// A whole script for the keys, runs of one key written as {Name*N} (where that is
// shorter than the presses one by one).
std::string keyScriptText(const std::vector<Key>& keys);

}  // namespace wavesynth
