#pragma once

#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

namespace wavesynth {

// How a run ended, for state.json.
struct RunOutcome {
    std::optional<int> exitStatus;  // nothing while the program waits for a key
    std::size_t keysLeft = 0;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
};

}  // namespace wavesynth
