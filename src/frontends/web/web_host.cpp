#include "frontends/web/web_host.hpp"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "dialogue/bell_and_tones.hpp"
#include "dialogue/cursor_look.hpp"
#include "frontends/web/page.hpp"
#include "plot/screen_picture.hpp"

namespace wavesynth {

namespace {

// The canvas's pixels as the page shows them, one word a pixel, kept for
// the page (which paints the cursor's cell back from them) from run to run.
std::vector<std::uint32_t>& canvasWords() {
    static std::vector<std::uint32_t> words(std::size_t{DisplaySurface::width} *
                                            DisplaySurface::height);
    return words;
}

}  // namespace

WebHost::WebHost(const DisplaySurface& surface, const std::vector<Key>& typedAhead)
    : surface_(surface) {
    keys_.keys().assign(typedAhead.begin(), typedAhead.end());
    // The canvas's bytes are red, green, blue and alpha, in that order.
    for (std::size_t i = 0; i < paletteWords_.size(); ++i) {
        const Rgb colour = standardPalette[i];
        paletteWords_[i] = std::uint32_t{colour.red} | std::uint32_t{colour.green} << 8 |
                           std::uint32_t{colour.blue} << 16 | std::uint32_t{0xFF} << 24;
    }
    wavesynthGraphDrawn(0);  // a new run has drawn none
}

void WebHost::graphDrawn(const RunState& state) {
    lastGraph_ = state;
    wavesynthGraphDrawn(1);
}

void WebHost::takeEvents() {
    char code[64];
    char key[64];
    for (;;) {
        const int event = wavesynthTakeEvent(code, sizeof code, key, sizeof key);
        if (event == 0) return;
        switch (event & page::kindMask) {
        case page::keyDown:
            keys_.keyDown({.code = code,
                           .key = key,
                           .shift = (event & page::shift) != 0,
                           .ctrl = (event & page::ctrl) != 0,
                           .alt = (event & page::alt) != 0,
                           .altGraph = (event & page::altGraph) != 0,
                           .repeat = (event & page::repeat) != 0});
            break;
        case page::keyUp: keys_.keyUp(code); break;
        case page::text: keys_.text(key); break;
        case page::blur: keys_.focusLost(); break;
        case page::restart: restart_ = true; break;
        default: break;
        }
    }
}

// Only the band of pixel rows that differ from the picture shown is turned
// into the canvas's words and painted.
void WebHost::showPicture() {
    if (shownOnce_ && shownVersion_ == surface_.version()) return;
    IndexedImage picture = screenImage(surface_);
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    std::size_t first = 0;
    std::size_t end = height;
    if (shownOnce_ && shown_.width == picture.width && shown_.height == picture.height) {
        auto sameRow = [&](std::size_t y) {
            return std::equal(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * width),
                              picture.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * width),
                              shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
        };
        while (first < height && sameRow(first)) ++first;
        while (end > first && sameRow(end - 1)) --end;
    }
    std::vector<std::uint32_t>& words = canvasWords();
    if (words.size() < width * height) words.resize(width * height);
    for (std::size_t i = first * width; i < end * width; ++i)
        words[i] = paletteWords_[picture.pixels[i] & 15U];
    wavesynthShowPicture(words.data(), picture.width, picture.height, static_cast<int>(first),
                         static_cast<int>(end - first));
    shown_ = std::move(picture);
    wavesynthShowRows(screenText(surface_).c_str());
    shownOnce_ = true;
    shownVersion_ = surface_.version();
}

void WebHost::showCursor(CursorShape cursor) {
    const std::optional<CursorBlock> shown = cursorBlock(surface_, cursor);
    if (!shown) {
        wavesynthShowCursor(0, 0, 0, 0, 0, 0);
        return;
    }
    const PixelArea& block = shown->block;
    wavesynthShowCursor(block.x, block.y, block.width, block.height, shown->ink,
                        static_cast<int>(cursorBlinkInterval.count()));
}

// What changed since the screen reader was last told, as lines, the
// prompt and the reply typed.
void WebHost::tellChanges(CursorShape cursor) {
    if (toldVersion_ == surface_.version() && toldCursor_ == cursor) return;
    toldVersion_ = surface_.version();
    toldCursor_ = cursor;
    for (const std::string& line : reading_.update(
             screenRows(screenText(surface_)), surface_.cursor(), cursor != CursorShape::Hidden))
        wavesynthAnnounce(line.c_str());
}

Key WebHost::nextKey(CursorShape cursor) {
    takeEvents();
    auto& queue = keys_.keys();
    while (queue.empty() && !restart_) {
        // Keys typed ahead are read without showing each step between them:
        // the page would show none of them before the program waits.
        showPicture();
        showCursor(cursor);
        tellChanges(cursor);
        wavesynthWaitForEvent();
        takeEvents();
    }
    if (restart_) throw RunAborted{};
    if (cursor != CursorShape::Hidden) wavesynthShowCursor(0, 0, 0, 0, 0, 0);
    const Key key = queue.front();
    queue.pop_front();
    session_.add(key);
    return key;
}

void WebHost::discardTypeAhead() {
    takeEvents();
    keys_.clear();
}

void WebHost::startTone(int frequencyHz, double durationTicks) {
    // What the tone goes with (a graph's beep) shows as it starts, before the
    // page sets the tone up.
    showPicture();
    wavesynthStartTone(frequencyHz, toneSeconds(durationTicks), toneLoudness);
}

// The bell answers a key refused: a screen reader says so after what the
// screen showed then.
void WebHost::ringBell() {
    wavesynthRingBell(bellFrequencyHz, toneSeconds(bellDurationTicks), toneLoudness);
    tellChanges(toldCursor_);
    wavesynthAnnounce("Bell: key refused");
}

void WebHost::pause(std::chrono::milliseconds duration) {
    // What the program printed before it paused shows during the pause.
    showPicture();
    tellChanges(CursorShape::Hidden);
    emscripten_sleep(
        static_cast<unsigned>(std::max<std::chrono::milliseconds::rep>(0, duration.count())));
}

void WebHost::showEnd(int exitStatus) {
    if (exitStatus != 0 || broke_) {
        showPicture();
        tellChanges(CursorShape::Hidden);
    }
    wavesynthShowCursor(0, 0, 0, 0, 0, 0);
}

}  // namespace wavesynth
