#pragma once

// A record of a session: every key the program reads, written to a file as a
// key script the moment it is read, so that the file holds the session
// however the run ends (Q, Ctrl+C, a fault, a closed window, a crash).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/host.hpp"
#include "frontends/recording/recorded_script.hpp"
#include "pc/key.hpp"

namespace wavesynth {

// Writes keys to a file as a key script, each with a write of its own that
// goes straight to the file (nothing is held back in a buffer). In a
// regular file a run of a named key is one {Name*N}, rewritten in place as
// it grows, so the file is a whole script after every key; where the file
// cannot be rewritten (a pipe, a terminal) each key is written as it comes.
// Characters and line breaks stand as themselves, as typed.
class KeyScriptRecorder {
public:
    // Creates or empties the file; throws std::system_error naming it.
    explicit KeyScriptRecorder(const std::filesystem::path& path);
    // Writes to the open file descriptor, which it then owns.
    explicit KeyScriptRecorder(int fd);
    ~KeyScriptRecorder();
    KeyScriptRecorder(const KeyScriptRecorder&) = delete;
    KeyScriptRecorder& operator=(const KeyScriptRecorder&) = delete;

    void add(Key key);

    // The first write that failed ("No space left on device"), after which
    // nothing more is written: the file holds the keys before it, as a
    // whole script (in a regular file what a failed write left of its key
    // is taken away again).
    const std::optional<std::string>& error() const { return error_; }

private:
    bool write(std::string_view text, std::int64_t at);
    bool cutBackTo(std::int64_t length);
    void writeGrowth(std::string_view oldTail, std::size_t tailAt, std::size_t from);

    int fd_ = -1;
    bool rewritable_ = false;
    std::int64_t start_ = 0;  // where the script starts in the file
    std::int64_t end_ = 0;    // bytes in the file
    RecordedScript script_;   // what the file holds from start_ on, where it is rewritable
    std::optional<std::string> error_;
};

// A Host that passes everything to the host inside it and records each key
// read. Keys the inner host discards unread are never recorded.
class RecordingHost final : public Host {
public:
    RecordingHost(Host& inner, KeyScriptRecorder& recorder) : inner_(inner), recorder_(recorder) {}

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override { inner_.discardTypeAhead(); }
    void startTone(int frequencyHz, double durationTicks) override {
        inner_.startTone(frequencyHz, durationTicks);
    }
    void ringBell() override { inner_.ringBell(); }
    void pause(std::chrono::milliseconds duration) override { inner_.pause(duration); }
    void faultReported(std::string_view message) override { inner_.faultReported(message); }
    void breakPressed() override { inner_.breakPressed(); }
    void graphDrawn(const RunState& state) override { inner_.graphDrawn(state); }

private:
    Host& inner_;
    KeyScriptRecorder& recorder_;
};

}  // namespace wavesynth
