#pragma once

// What a screen reader is told as the program goes: the lines it writes,
// its prompts and the reply as it is typed, found by comparing the screen's
// text each time the page looks at it (before each wait for a key) with
// what it held the time before.
//
// Plain text in and out, with nothing of the browser, so that the tests
// drive it.

#include <string>
#include <vector>

#include "plot/display_surface.hpp"

namespace wavesynth {

// The rows of the screen's text (screenText), one string a row without its
// line end and trailing blanks.
std::vector<std::string> screenRows(const std::string& screenText);

class ScreenReading {
public:
    // What to announce of the screen as it now is, in order. replyTyped
    // says that the cursor shows where a reply is typed (no cursor shows
    // at a key wait).
    std::vector<std::string> update(const std::vector<std::string>& rows, TextCursor cursor,
                                    bool replyTyped);

    // A new run: the screen the next update sees is all new.
    void reset() { *this = ScreenReading(); }

private:
    std::vector<std::u32string> rows_;
    TextCursor cursor_;
    bool typing_ = false;  // a reply was being typed at the last update
    int replyRow_ = 0;
    int replyColumn_ = 0;  // where the reply starts on its row
};

}  // namespace wavesynth
