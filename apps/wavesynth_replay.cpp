// wavesynth-replay SCRIPT OUTDIR: runs the program headless with the keys of
// a key script typed ahead, and writes what the screen shows when it stops.

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <variant>

#include "frontends/headless/replay.hpp"
#include "frontends/headless/replay_command.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "model/run_state.hpp"

namespace {

// One line on standard error; a name or a script in it cannot reach the
// terminal as a control sequence.
int report(int exitStatus, std::string_view message) {
    const std::string line = "wavesynth-replay: " + wavesynth::escapedForTerminal(message) + "\n";
    std::fputs(line.c_str(), stderr);
    return exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavesynth;
    if (argc != 3 || *argv[2] == '\0') {
        std::fputs("usage: wavesynth-replay SCRIPT OUTDIR\n", stderr);
        return exitRefused;
    }
    try {
        auto script = loadKeyScript(argv[1]);
        if (const auto* refusal = std::get_if<ScriptRefusal>(&script))
            return report(exitRefused, refusal->message);

        auto surface = std::make_unique<DisplaySurface>();
        RunState state;
        const RunOutcome outcome =
            replay(std::get<std::vector<Key>>(std::move(script)), *surface, state);
        writeScreenDump(argv[2], *surface, outcome);
        return exitDone;
    } catch (const std::bad_alloc&) {
        return report(exitNotWritten, "out of memory");
    } catch (const std::exception& e) {
        return report(exitNotWritten, e.what());
    }
}
