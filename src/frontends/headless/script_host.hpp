#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "dialogue/host.hpp"
#include "frontends/headless/run_outcome.hpp"
#include "model/run_state.hpp"

namespace wavesynth {

// A Host whose keys were all typed ahead before the program started, as a
// key script gives them. Nothing sleeps: a pause or a tone takes no time.
// When the program waits for a key and none is left, the run stops
// (RunAborted). Every tone, bell, fault and break is recorded as an event.
//
// The program beeps once after each graph it draws, and at no other time:
// the first wait for a key after a tone is that graph on the screen, which
// graphShown (when given) is told of with the graph's number from 1, before
// the wait takes its key or stops the run.
class ScriptHost final : public Host {
public:
    using GraphShown = std::function<void(int graphNumber)>;

    explicit ScriptHost(std::vector<Key> keys, GraphShown graphShown = {})
        : keys_(std::move(keys)), graphShown_(std::move(graphShown)) {}

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void faultReported(std::string_view message) override;
    void breakPressed() override;
    void graphDrawn(const RunState& state) override;

    // Keeps a copy of the state of each graph drawn, the last in lastGraph.
    void keepGraphs(std::optional<RunState>* lastGraph) { lastGraph_ = lastGraph; }

    // Script keys never read: still queued, or discarded unread.
    std::size_t keysLeft() const { return keys_.size() - next_ + discarded_; }
    const RunEvents& events() const { return events_; }
    RunEvents takeEvents() { return std::move(events_); }

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    std::size_t discarded_ = 0;
    RunEvents events_;
    GraphShown graphShown_;
    int graphsDrawn_ = 0;
    bool graphWaiting_ = false;  // drawn, and no key waited for since
    std::optional<RunState>* lastGraph_ = nullptr;
};

}  // namespace wavesynth
