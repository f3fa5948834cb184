/*
 * Folds each event equal to the one before it into that one's count, and turns stored runs back
 * into events whose messages are views of the text kept here.
 */
#include "frontends/headless/run_outcome.hpp"

#include <limits>

namespace wavesynth {

void RunEvents::add(const RunEvent& event) {
    ++size_;
    // A full count starts a new run instead of wrapping to 0. Faults compare by text, since
    // eventOf looks the stored message up.
    if (!runs_.empty() && runs_.back().count < std::numeric_limits<std::uint32_t>::max() &&
        eventOf(runs_.back()) == event) {
        ++runs_.back().count;
        return;
    }
    std::uint32_t message = 0;
    if (event.type == RunEvent::Type::Fault) {
        message = static_cast<std::uint32_t>(messages_.size());
        messages_.emplace_back(event.message);
    }
    runs_.push_back({event.durationTicks, event.frequencyHz, 1, message, event.type});
}

std::size_t RunEvents::count(RunEvent::Type type) const {
    std::size_t n = 0;
    for (const Run& run : runs_)
        if (run.type == type) n += run.count;
    return n;
}

RunEvent RunEvents::eventOf(const Run& run) const {
    RunEvent event{run.type, run.frequencyHz, run.durationTicks, {}};
    if (run.type == RunEvent::Type::Fault) event.message = messages_[run.message];
    return event;
}

}  // namespace wavesynth
