// The fixtures of support/session.hpp (compiled with the tests).
#include <gtest/gtest.h>

#include "frontends/headless/replay.hpp"
#include "frontends/headless/state_json.hpp"
#include "pc/key_script.hpp"
#include "support/screen_rows.hpp"
#include "support/session.hpp"

namespace wavesynth::testing {

// Turns a key script into keys, replays them against a session's own surface and state, and reads
// rows, tones and events back for the tests' expectations. A script that does not parse gives no
// keys, so runSession still replays, with an empty list.
std::vector<Key> keys(std::string_view script) {
    auto parsed = parseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        // Records a failure without ending the test, hence the return that follows.
        ADD_FAILURE() << "key script " << error->line << ':' << error->column << ": "
                      << error->message;
        return {};
    }
    // Moves the vector out of the variant, which is why `parsed` is not const.
    return std::get<std::vector<Key>>(std::move(parsed));
}

std::string Session::row(int number) const { return trimmedRow(surface, number); }

int Session::tones() const { return static_cast<int>(outcome.events.count(RunEvent::Type::Tone)); }

std::unique_ptr<Session> runSession(std::string_view script) {
    auto session = std::make_unique<Session>();
    session->outcome = replay(keys(script), session->surface, session->state);
    return session;
}

std::string eventsJson(const RunEvents& events) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    events.forEachRun([&](const RunEvent& event, std::size_t count) {
        // A run of three equal events becomes three entries; no events give "[]".
        for (std::size_t i = 0; i < count; ++i) list.push_back(eventJson(event));
    });
    return list.dump();
}

}  // namespace wavesynth::testing
