#include "frontends/headless/state_json.hpp"

#include <string>
#include <string_view>

namespace wavesynth {

namespace {

void put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

// Text of a value nested two levels deep: every line after the first moved
// right by the four blanks of those levels.
std::string nested(const std::string& text) {
    std::string result;
    for (const char c : text) {
        result += c;
        if (c == '\n') result += "    ";
    }
    return result;
}

}  // namespace

nlohmann::ordered_json eventJson(const RunEvent& event) {
    nlohmann::ordered_json json;
    switch (event.type) {
    case RunEvent::Type::Tone:
        json["type"] = "tone";
        json["frequency"] = event.frequencyHz;
        json["ticks"] = event.durationTicks;
        break;
    case RunEvent::Type::Bell: json["type"] = "bell"; break;
    case RunEvent::Type::Fault:
        json["type"] = "fault";
        json["message"] = std::string(event.message);
        break;
    case RunEvent::Type::Break: json["type"] = "break"; break;
    }
    return json;
}

void writeStateJson(std::FILE* out, const DisplaySurface& surface, const RunOutcome& outcome) {
    nlohmann::ordered_json state;
    state["mode"] = surface.mode() == ScreenMode::Text ? "text" : "graphics";
    state["rows"] = surface.rows();
    state["cursor"] = {{"row", surface.cursor().row}, {"column", surface.cursor().column}};
    state["status"] = outcome.exitStatus ? "exited" : "waiting";
    state["exitStatus"] = outcome.exitStatus ? nlohmann::ordered_json(*outcome.exitStatus)
                                             : nlohmann::ordered_json(nullptr);
    state["keysLeft"] = outcome.keysLeft;
    state["events"] = nlohmann::ordered_json::array();
    std::string text = state.dump(2);
    if (outcome.events.size() == 0) {
        put(out, text + "\n");
        return;
    }

    // The events go between the brackets of the empty list that ends the
    // text, each written once and repeated as often as it happened.
    constexpr std::string_view emptyListEnd = "[]\n}";
    text.resize(text.size() - emptyListEnd.size());
    put(out, text + "[\n");
    bool first = true;
    outcome.events.forEachRun([&](const RunEvent& event, std::size_t count) {
        const std::string item = "    " + nested(eventJson(event).dump(2));
        const std::string next = ",\n" + item;
        if (first) {
            put(out, item);
            --count;
            first = false;
        }
        for (std::size_t i = 0; i < count; ++i) put(out, next);
    });
    put(out, "\n  ]\n}\n");
}

}  // namespace wavesynth
