#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "dialogue/host.hpp"
#include "frontends/recording/recorded_script.hpp"
#include "frontends/web/screen_reading.hpp"
#include "frontends/web/web_keys.hpp"
#include "model/run_state.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

// The Host of a run in a web page. Keys come from the page's keyboard
// events, queued in the order typed, after the keys of a prepared session;
// the canvas shows the display surface whenever the program waits, and
// waiting suspends the program until the page has an event, so that a page
// at a prompt does nothing but blink the cursor. Every key read is kept as
// a key script, and what changed on the screen is told to a screen reader.
class WebHost final : public Host {
public:
    // The keys are typed ahead, before any the page gives.
    WebHost(const DisplaySurface& surface, const std::vector<Key>& typedAhead);

    // Throws RunAborted once the page asks for a new run.
    Key nextKey(CursorShape cursor) override;
    void discardTypeAhead() override;
    void startTone(int frequencyHz, double durationTicks) override;
    void ringBell() override;
    void pause(std::chrono::milliseconds duration) override;
    void breakPressed() override { broke_ = true; }
    // Kept for the page's sound and data; the page is told.
    void graphDrawn(const RunState& state) override;

    // The screen as the run left it: after Q the program has cleared it to
    // go back to the system, and the page keeps what it showed last.
    void showEnd(int exitStatus);

    // Every key read so far, as a recording of the run writes it.
    const std::string& session() const { return session_.text(); }
    // The picture the canvas shows, without the cursor; the screen itself
    // where it has shown none (a session typed ahead that ended).
    IndexedImage shownPicture() const { return shownOnce_ ? shown_ : screenImage(surface_); }
    // What the last graph drawn in this run was drawn from; none before the
    // first.
    const std::optional<RunState>& lastGraph() const { return lastGraph_; }

private:
    void takeEvents();
    void showPicture();
    void showCursor(CursorShape cursor);
    void tellChanges(CursorShape cursor);

    const DisplaySurface& surface_;
    WebKeyTranslator keys_;
    bool shownOnce_ = false;
    std::uint64_t shownVersion_ = 0;
    IndexedImage shown_;
    // The palette's colours as the canvas's words.
    std::array<std::uint32_t, 16> paletteWords_{};
    bool broke_ = false;
    bool restart_ = false;
    RecordedScript session_;
    ScreenReading reading_;
    std::uint64_t toldVersion_ = 0;
    CursorShape toldCursor_ = CursorShape::Hidden;
    std::optional<RunState> lastGraph_;
};

}  // namespace wavesynth
