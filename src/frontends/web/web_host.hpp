#pragma once

#include <chrono>
#include <cstdint>

#include "dialogue/host.hpp"
#include "frontends/web/web_keys.hpp"
#include "plot/display_surface.hpp"

namespace wavesynth {

// The Host of a run in a web page. Keys come from the page's keyboard
// events, queued in the order typed; the canvas shows the display surface
// whenever the program waits, and waiting suspends the program until the
// page has an event, so that a page at a prompt does nothing but blink the
// cursor.
class WebHost final : public Host {
public:
    explicit WebHost(const DisplaySurface& surface) : surface_(surface) {}

    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void breakPressed() override { broke_ = true; }

    // The screen as the run left it: after Q the program has cleared it to
    // go back to the system, and the page keeps what it showed last.
    void showEnd(int exitStatus);

private:
    void takeEvents();
    void showPicture();
    void showCursor(CursorShape cursor);

    const DisplaySurface& surface_;
    WebKeyTranslator keys_;
    bool shownOnce_ = false;
    std::uint64_t shownVersion_ = 0;
    bool broke_ = false;
};

}  // namespace wavesynth
