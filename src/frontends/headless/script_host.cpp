#include "frontends/headless/script_host.hpp"

#include <string>

namespace wavesynth {

Key ScriptHost::nextKey(CursorShape) {
    if (keys_.empty()) throw RunAborted{};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptHost::discardTypeAhead() {
    discarded_ += keys_.size();
    keys_.clear();
}

void ScriptHost::startTone(int frequencyHz, double durationTicks) {
    nlohmann::ordered_json event;
    event["type"] = "tone";
    event["frequency"] = frequencyHz;
    event["ticks"] = durationTicks;
    events_.push_back(std::move(event));
}

void ScriptHost::ringBell() { events_.push_back({{"type", "bell"}}); }

void ScriptHost::pause(std::chrono::milliseconds) {}

void ScriptHost::faultReported(std::string_view message) {
    nlohmann::ordered_json event;
    event["type"] = "fault";
    event["message"] = std::string(message);
    events_.push_back(std::move(event));
}

void ScriptHost::breakPressed() { events_.push_back({{"type", "break"}}); }

}  // namespace wavesynth
