// The fixtures of support/session.hpp (compiled with the tests).
#include <gtest/gtest.h>

#include "pc/key_script.hpp"
#include "frontends/headless/replay.hpp"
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

std::string Session::row(int number) const {
    const std::string all = text();
    std::size_t begin = 0;
    for (int r = 1; r < number; ++r) begin = all.find('\n', begin) + 1;
    std::string line = all.substr(begin, all.find('\n', begin) - begin);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::unique_ptr<Session> runSession(std::string_view script) {
    auto session = std::make_unique<Session>();
    session->outcome = replay(keys(script), session->surface, session->state);
    return session;
}

}  // namespace wavesynth::testing
