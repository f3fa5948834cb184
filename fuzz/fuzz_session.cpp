// The whole program through the headless path, driven by fuzzed keys (see
// fuzzed_keys.hpp). A run ends only by Q, by Ctrl+C or Ctrl+Break in a reply,
// by a fault report or by running out of keys; the table and the sample
// buffer are never left with counts beyond their room. A run that hangs is
// caught by libFuzzer's -timeout.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "finding.hpp"
#include "frontends/headless/replay.hpp"
#include "fuzzed_keys.hpp"
#include "model/fault.hpp"
#include "model/run_state.hpp"
#include "plot/display_surface.hpp"

namespace {

using wavesynth::fuzz::finding;

using namespace wavesynth;

bool isFaultMessage(const std::string& message) {
    constexpr std::array kinds = {FaultKind::Overflow, FaultKind::DivisionByZero,
                                  FaultKind::IllegalFunctionCall, FaultKind::TypeMismatch};
    for (const FaultKind kind : kinds)
        if (message == faultMessage(kind)) return true;
    return false;
}

// What the host recorded, counted by type.
struct EventSummary {
    int faults = 0;
    int breaks = 0;
    bool unknownFault = false;
    bool lastIsBreak = false;
};

EventSummary summarise(const RunEvents& events) {
    EventSummary summary;
    events.forEachRun([&](const RunEvent& event, std::size_t count) {
        const auto n = static_cast<int>(count);
        summary.lastIsBreak = event.type == RunEvent::Type::Break;
        if (event.type == RunEvent::Type::Break) summary.breaks += n;
        if (event.type == RunEvent::Type::Fault) {
            summary.faults += n;
            if (!isFaultMessage(std::string(event.message))) summary.unknownFault = true;
        }
    });
    return summary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Key> keys = fuzz::fuzzedKeys(data, size);
    auto surface = std::make_unique<DisplaySurface>();
    RunState state;
    const RunOutcome outcome = replay(keys, *surface, state);
    const std::optional<int> status = outcome.exitStatus;

    if (outcome.keysLeft > keys.size()) finding("more keys left than the run was given");
    const EventSummary events = summarise(outcome.events);
    if (events.unknownFault) finding("a fault report with a message of no fault");
    if (events.faults > 1) finding("more than one fault report in a run");
    if (events.breaks > 1 || (events.breaks == 1 && !events.lastIsBreak))
        finding("the run went on after a break");

    if (!status) {
        // Only a fault report forgets the keys typed ahead before its wait.
        if (outcome.keysLeft != 0 && !events.faults)
            finding("the run stopped for a key while keys were left");
    } else if (*status == 0) {
        const bool quit = state.menuReply == "Q" && surface->mode() == ScreenMode::Text;
        if (quit == (events.breaks == 1)) finding("exit status 0 without a Q or a break alone");
        if (events.faults) finding("exit status 0 after a fault report");
    } else if (*status == 1) {
        if (events.faults != 1) finding("exit status 1 without a fault report");
    } else {
        finding("exit status " + std::to_string(*status));
    }

    const RunParameters& p = state.parameters;
    if (!(p.waveCount <= maxWaves)) finding("more rows in use than the table has");
    if (!(p.recordCount <= maxRecords)) finding("more records than the sample buffer has");
    const TextCursor cursor = surface->cursor();
    if (cursor.row < 1 || cursor.row > surface->rows() || cursor.column < 1 || cursor.column > 81)
        finding("the text cursor off the screen");
    return 0;
}
