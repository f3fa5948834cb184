// The fixtures of support/session.hpp (compiled with the tests).
#include <gtest/gtest.h>

#include "pc/key_script.hpp"
#include "frontends/headless/replay.hpp"
#include "support/screen_rows.hpp"
#include "support/session.hpp"

namespace wavesynth::testing {

std::vector<Key> keys(std::string_view script) {
    auto parsed = parseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        ADD_FAILURE() << "key script " << error->line << ':' << error->column << ": "
                      << error->message;
        return {};
    }
    return std::get<std::vector<Key>>(std::move(parsed));
}

std::string Session::row(int number) const { return trimmedRow(surface, number); }

int Session::tones() const {
    int n = 0;
    for (const auto& e : outcome.events) n += e["type"] == "tone";
    return n;
}

std::unique_ptr<Session> runSession(std::string_view script) {
    auto session = std::make_unique<Session>();
    session->outcome = replay(keys(script), session->surface, session->state);
    return session;
}

}  // namespace wavesynth::testing
