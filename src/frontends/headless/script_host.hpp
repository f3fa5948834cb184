#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogue/host.hpp"

namespace wavesynth {

// A Host whose keys were all typed ahead before the program started, as a
// key script gives them. Nothing sleeps: a pause or a tone takes no time.
// When the program waits for a key and none is left, the run stops
// (RunAborted). Every tone, bell, fault and break is recorded as an event.
class ScriptHost final : public Host {
public:
    explicit ScriptHost(std::vector<Key> keys) : keys_(keys.begin(), keys.end()) {}

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void faultReported(std::string_view message) override;
    void breakPressed() override;

    // Script keys never read: still queued, or discarded unread.
    std::size_t keysLeft() const { return keys_.size() + discarded_; }
    const nlohmann::ordered_json& events() const { return events_; }

private:
    std::deque<Key> keys_;
    std::size_t discarded_ = 0;
    nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
};

}  // namespace wavesynth
