#pragma once

// The numbers of a graph as text for a spreadsheet or numpy: CSV (RFC 4180:
// CRLF line ends, comma-separated, '.' decimals, nothing quoted since no field
// needs it).
//
//     record,x,wave1,wave2,sum,sample
//     1,0.05235988,0.05233596,0.10452846,0.15686442,515
//
// One line a record: its number, the fundamental's angle x, the value of each
// component at x (a column for each of the rows 1 to waveCount that has a
// kind, named by its row), the sum and the plotted sample. x, the sum and
// the sample are the model's own singles; a component's value is its
// extended value rounded once to a single (the sum is summed from the
// unrounded values, as the model sums it). Every single is printed in the
// shortest text that reads back to it (shortestText).

#include <string>

#include "model/run_state.hpp"

namespace wavesynth {

// The graph the state holds, as the last synthesis left it.
std::string graphDataCsv(const RunState& state);

// The fewest significant digits that read back to the single, the nearest
// of them to it: in plain decimals ("0.05235988", "515", "-0") from 0.0001 to
// below 1e9, else in the exponent form of C's %e ("2.5351817e-06").
std::string shortestText(Single value);

}  // namespace wavesynth
