#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavesynth {

// Something the program did besides drawing: a tone, a console bell, the
// start of a fault report, or a break while a reply was typed.
struct RunEvent {
    enum class Type : std::uint8_t { Tone, Bell, Fault, Break };

    Type type = Type::Bell;
    int frequencyHz = 0;       // a tone's
    double durationTicks = 0;  // a tone's
    std::string_view message;  // a fault's

    static RunEvent tone(int frequencyHz, double durationTicks) {
        return {Type::Tone, frequencyHz, durationTicks, {}};
    }
    static RunEvent bell() { return {Type::Bell, 0, 0, {}}; }
    static RunEvent fault(std::string_view message) { return {Type::Fault, 0, 0, message}; }
    static RunEvent breakPressed() { return {Type::Break, 0, 0, {}}; }

    friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

// The events of a run in order. The same event over and over is held once
// with its count, so that the ten million bells of a long script take a few
// bytes; every other event takes 24.
class RunEvents {
public:
    // Copies the event's message.
    void add(const RunEvent& event);

    // The events, repeats counted.
    std::size_t size() const { return size_; }
    std::size_t count(RunEvent::Type type) const;

    // visit(event, count) for each run of one event, in order; an event's
    // message lives as long as the RunEvents.
    template <typename Visit>
    void forEachRun(Visit&& visit) const {
        for (const Run& run : runs_) visit(eventOf(run), std::size_t{run.count});
    }

private:
    struct Run {
        double durationTicks;
        std::int32_t frequencyHz;
        std::uint32_t count;
        std::uint32_t message;  // into messages_
        RunEvent::Type type;
    };

    RunEvent eventOf(const Run& run) const;

    std::vector<Run> runs_;
    std::vector<std::string> messages_;
    std::size_t size_ = 0;
};

// How a run ended, for state.json.
struct RunOutcome {
    std::optional<int> exitStatus;  // nothing while the program waits for a key
    std::size_t keysLeft = 0;
    RunEvents events;
};

}  // namespace wavesynth
