#pragma once

// The key script of a session as it grows, key by key, in memory: what a
// recording of the session holds after each key.

#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/key.hpp"

namespace wavesynth {

// Characters and line breaks stand as themselves, as typed; a run of a key
// that is written by its name is one {Name*N}, rewritten as it grows, in
// pieces of at most maxKeyRepeat.
class RecordedScript {
public:
    // Adds the key; the text from the place returned on is new or rewritten
    // (a run's text only grows, so it covers what stood there).
    std::size_t add(Key key);

    const std::string& text() const { return text_; }
    // Where the last key's text starts: the next key rewrites nothing before it.
    std::size_t lastRunStart() const { return runStart_; }

private:
    std::string text_;
    std::size_t runStart_ = 0;  // where the text of the run being written starts
    Key runKey_;
    std::uint32_t runCount_ = 0;  // 0: no run to extend
};

}  // namespace wavesynth
