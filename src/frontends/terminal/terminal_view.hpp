#pragma once

// Which rows of the screen a terminal with fewer rows shows: a view that
// follows the program, scrolling only as far as it must. Header only.

#include <algorithm>
#include <optional>

namespace wavesynth {

// Screen rows from 0, both ends included.
struct RowSpan {
    int first = 0;
    int last = 0;
};

// The first screen row a view of viewRows rows (fewer than screenRows)
// shows, moved on from the one it showed (top): it always shows the
// cursor's row, and also the rows the program wrote since, where those
// and the cursor's row fit together.
constexpr int followView(int top, int screenRows, int viewRows, int cursorRow,
                         std::optional<RowSpan> written) {
    const int lowest = std::max(0, screenRows - viewRows);
    top = std::clamp(top, 0, lowest);
    if (written) {
        const int first = std::min(written->first, cursorRow);
        const int last = std::max(written->last, cursorRow);
        if (last - first < viewRows) top = std::clamp(top, last - viewRows + 1, first);
    }
    top = std::clamp(top, cursorRow - viewRows + 1, cursorRow);
    return std::clamp(top, 0, lowest);
}

}  // namespace wavesynth
