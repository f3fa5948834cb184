/*
 * Reads one menu letter and changes the run's parameters or wave table to match. Deleting, adding,
 * modifying and setting the record count return without a change when their number is out of
 * range. Accepted changes to the parameters or the table end in resynthesize, because the samples
 * are derived from both. The reply stays in the state, where the main loop looks for Q.
 */
#include "dialogue/menu.hpp"

#include "dialogue/console.hpp"
#include "dialogue/wave_entry_form.hpp"
#include "model/synthesis.hpp"

namespace wavesynth {

namespace {

void resynthesize(RunState& state) {
    synthesizeSamples(state.parameters, state.table, state.samples, state.componentValues);
}

void deleteWave(Console& console, RunState& state) {
    RunParameters& p = state.parameters;
    const Single d = console.numericReply("Delete Which Wave Length <>");
    if (d < 1 || d > p.waveCount) return;
    const Single lastRow = p.waveCount;
    // Closes the gap by moving the later rows down one, lowest first so that no row is overwritten
    // before it is copied. With 4 waves and 2 deleted, row 3 goes to 2 and row 4 to 3; deleting
    // the last wave copies nothing.
    for (Single i = nextCount(d); i <= lastRow; i = nextCount(i))
        state.table.row(rowNumber(toSingle(extend(i) - 1))) = state.table.row(rowNumber(i));
    p.waveCount = toSingle(extend(p.waveCount) - 1);
    resynthesize(state);
}

void changeRecords(Console& console, RunState& state) {
    // Tested on the value as typed, before it is stored: the table of
    // samples has room for maxRecords.
    const double value = replyValue(console.readReply("NUMBER OF RECORDS <600 Max.>"));
    if (!(value > 0 && value <= maxRecords)) return;
    const Single stored = toSingle(static_cast<Extended>(value));
    // A positive value too small for a single, such as 1e-60, passes the range test but would be
    // stored as 0.
    if (stored == 0) return;
    state.parameters.recordCount = stored;
    resynthesize(state);
}

void addWave(Console& console, RunState& state) {
    RunParameters& p = state.parameters;
    const Single newCount = nextCount(p.waveCount);
    // The table has rows 1 to maxWaves only.
    if (newCount > maxWaves || rowNumber(newCount) < 1) return;
    p.waveCount = newCount;
    p.currentWave = newCount;
    editWave(console, p, state.table);
    resynthesize(state);
}

void modifyWave(Console& console, RunState& state) {
    RunParameters& p = state.parameters;
    const Single k = console.numericReply("MODIFY #");
    // A number up to 0.5 would round to row 0, which the table does not have.
    if (!(k > 0 && k <= p.waveCount) || rowNumber(k) < 1) return;
    p.currentWave = k;
    editWave(console, p, state.table);
    resynthesize(state);
}

}  // namespace

void runMenuCommand(Console& console, RunState& state) {
    state.menuReply =
        console.letterReply("A)dd D)elete M)odify R)ecords C)ycles L)ines Q)UIT <redraw>");
    const std::string& reply = state.menuReply;
    if (reply == "L") {
        // Only the choice of traces changes, so the samples stand.
        state.traceChoice =
            console.letterReply(" GRAPH ONLY -  H)armonics  C)omplexWave  A)ll <A>");
    } else if (reply == "C") {
        state.parameters.cycleCount = console.numericReply("CYCLES <1>", 1.0F);
        resynthesize(state);
    } else if (reply == "D") {
        deleteWave(console, state);
    } else if (reply == "R") {
        changeRecords(console, state);
    } else if (reply == "A") {
        addWave(console, state);
    } else if (reply == "M") {
        modifyWave(console, state);
    }
}

}  // namespace wavesynth
