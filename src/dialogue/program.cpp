/*
 * Runs one session, from the start-up questions to the exit status. Start-up fills the parameters
 * and the wave table and computes the first samples; the loop then draws them, waits for a key,
 * lists the table and runs one menu command until the reply is Q. All steps share one RunState,
 * and a fault or a break leaves them as an exception that runProgram turns into the status.
 */
#include "dialogue/program.hpp"

#include <chrono>

#include "dialogue/console.hpp"
#include "dialogue/graph_screen.hpp"
#include "dialogue/menu.hpp"
#include "dialogue/wave_entry_form.hpp"
#include "dialogue/wave_listing.hpp"
#include "model/run_state.hpp"
#include "model/synthesis.hpp"

namespace wavesynth {

namespace {

constexpr int beepFrequencyHz = 2048;
constexpr Single beepDurationTicks = 0.5F;
constexpr auto faultPause = std::chrono::milliseconds(500);

// A count that has no room in the table or the sample buffer is not taken:
// the same question is asked again on the next line.
Single boundedReply(Console& console, const char* prompt, Single defaultValue, Single limit) {
    // A reply of 0 has already become the default here; with a limit of 600, 600 is taken and 601
    // is asked again.
    for (;;) {
        const Single value = console.numericReply(prompt, defaultValue);
        if (value <= limit) return value;
    }
}

void startUp(Console& console, RunState& state) {
    RunParameters& p = state.parameters;
    console.surface().clearScreen();
    p.recordCount = boundedReply(console, "HOW MANY RECS (600 Max.) <120>", 120, maxRecords);
    p.waveCount = boundedReply(console, "HOW MANY WAVE LENGTHS <3>", 3, maxWaves);
    p.cycleCount = console.numericReply("CYCLES <1>", 1.0F);

    const Single lastRow = p.waveCount;
    for (Single i = 1; i <= lastRow; i = nextCount(i)) {
        console.endLine();
        console.printItem("WAVE");
        console.printItem(i);
        console.printItem("..................", Ending::EndOfLine);
        // Selects the row editWave fills, so it must be set before the call.
        p.currentWave = i;
        editWave(console, p, state.table);
    }
    // The first graph needs these samples, since the menu recomputes them only after an accepted
    // change.
    synthesizeSamples(p, state.table, state.samples, state.componentValues);
}

void mainLoop(Console& console, RunState& state) {
    DisplaySurface& surface = console.surface();
    const int listingRow = 25;
    do {
        drawGraph(console, state);
        console.beep(beepFrequencyHz, beepDurationTicks);
        console.host().graphDrawn(state);
        surface.locateCursor(listingRow, std::nullopt);
        console.printItem("Hit any key", Ending::EndOfLine);
        // An arrow key ends this wait with 0, and its second byte stays kept for the next waitKey.
        console.waitKey();
        surface.locateCursor(listingRow, std::nullopt);
        listWaveTable(console, state);
        runMenuCommand(console, state);
    } while (state.menuReply != "Q");
}

// The fault report: the message on a line of its own, then one key ends the
// program; the keys typed ahead are forgotten first.
void reportFault(Console& console, const Fault& fault) {
    const auto message = faultMessage(fault.kind);
    console.host().faultReported(message);
    console.endLine();
    console.printItem(message, Ending::EndOfLine);
    console.printItem(faultPrompt);
    console.host().pause(faultPause);
    // Comes after the pause so that keys typed during it, or a kept second byte, cannot end the
    // wait below unseen.
    console.discardTypeAhead();
    console.waitKey();
}

}  // namespace

int runProgram(DisplaySurface& surface, Host& host, RunState& state) {
    Console console(surface, host);
    // RunAborted matches neither handler and passes on to the caller.
    try {
        startUp(console, state);
        mainLoop(console, state);
        surface.restoreTextMode();
        return 0;
    } catch (const Fault& fault) {
        reportFault(console, fault);
        return 1;
    } catch (const BreakRequest&) {
        return 0;
    }
}

int runProgram(DisplaySurface& surface, Host& host) {
    RunState state;
    return runProgram(surface, host, state);
}

}  // namespace wavesynth
