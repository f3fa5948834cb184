/*
 * Runs the program on a host fed from the key list, then collects its end, unread keys and events
 * into one outcome.
 */
#include "frontends/headless/replay.hpp"

#include <utility>

#include "dialogue/program.hpp"
#include "frontends/headless/script_host.hpp"

namespace wavesynth {

RunOutcome replay(std::vector<Key> keys, DisplaySurface& surface, RunState& state,
                  const GraphShown& graphShown, std::optional<RunState>* lastGraph) {
    ScriptHost::GraphShown shown;
    // An empty graphShown leaves shown empty too; wrapped in the lambda, it would throw when
    // called.
    if (graphShown) shown = [&](int graphNumber) { graphShown(graphNumber, surface); };
    ScriptHost host(std::move(keys), std::move(shown));
    host.keepGraphs(lastGraph);
    RunOutcome outcome;
    try {
        outcome.exitStatus = runProgram(surface, host, state);
    } catch (const RunAborted&) {
        // No exit status marks a run cut off by RunAborted; its keys and events are still
        // collected below.
        outcome.exitStatus.reset();
    }
    outcome.keysLeft = host.keysLeft();
    outcome.events = host.takeEvents();
    return outcome;
}

}  // namespace wavesynth
