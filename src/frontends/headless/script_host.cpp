/*
 * Feeds a fixed queue of keys through one index, next_, and records the program's calls as events;
 * startTone arms the graph notice that the following nextKey delivers.
 */
#include "frontends/headless/script_host.hpp"

namespace wavesynth {

Key ScriptHost::nextKey(CursorShape) {
    if (graphWaiting_) {
        // Cleared before the call, so a further wait without a new tone reports nothing.
        graphWaiting_ = false;
        if (graphShown_) graphShown_(graphsDrawn_);
    }
    if (next_ == keys_.size()) throw RunAborted{};
    return keys_[next_++];
}

void ScriptHost::discardTypeAhead() {
    // With 5 keys and 2 read, 3 are added here, and keysLeft still gives 5 - 5 + 3 = 3.
    discarded_ += keys_.size() - next_;
    next_ = keys_.size();
}

void ScriptHost::startTone(int frequencyHz, double durationTicks) {
    events_.add(RunEvent::tone(frequencyHz, durationTicks));
    ++graphsDrawn_;
    graphWaiting_ = true;
}

void ScriptHost::ringBell() { events_.add(RunEvent::bell()); }

void ScriptHost::pause(std::chrono::milliseconds) {}

void ScriptHost::faultReported(std::string_view message) { events_.add(RunEvent::fault(message)); }

void ScriptHost::breakPressed() { events_.add(RunEvent::breakPressed()); }

void ScriptHost::graphDrawn(const RunState& state) {
    if (lastGraph_) *lastGraph_ = state;
}

}  // namespace wavesynth
