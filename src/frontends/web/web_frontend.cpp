#include "frontends/web/web_frontend.hpp"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/graph_data.hpp"
#include "dialogue/program.hpp"
#include "frontends/png/png_stored.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/web_host.hpp"
#include "pc/key_script.hpp"
#include "plot/display_surface.hpp"
#include "plot/screen_picture.hpp"
#include "sound/wav_file.hpp"
#include "sound/wave_sound.hpp"

namespace wavesynth {

namespace {

// The keys the next run types ahead: a prepared session's.
std::vector<Key> preparedKeys;
// The run in progress, or the one that ended and waits for the button.
WebHost* currentHost = nullptr;

}  // namespace

[[noreturn]] void runInBrowser() {
    // The page prepares the session of its address here.
    wavesynthPageStart(standardPaletteRgb.data());
    for (;;) {
        DisplaySurface surface;
        WebHost host(surface, preparedKeys);
        currentHost = &host;
        try {
            const int status = runProgram(surface, host);
            host.showEnd(status);
            wavesynthProgramEnded(status);
            wavesynthWaitForRestart();
        } catch (const RunAborted&) {
            // A session opened: the run ends where it is.
        }
        currentHost = nullptr;
    }
}

}  // namespace wavesynth

using namespace wavesynth;

// What the page asks of the program, between its waits.
extern "C" {

// The keys of a key script (UTF-8, size bytes) for the next run, which the
// page then starts; or, when it is no key script, the runner's message
// naming it, and the next run types nothing ahead.
EMSCRIPTEN_KEEPALIVE const char* wavesynthPrepareKeys(const char* utf8, int size,
                                                      const char* name) {
    static std::string message;
    auto keys = keysOrRefusal(std::string_view(utf8, static_cast<std::size_t>(size)), name);
    preparedKeys.clear();
    if (auto* refusal = std::get_if<std::string>(&keys)) {
        message = std::move(*refusal);
        return message.c_str();
    }
    preparedKeys = std::get<std::vector<Key>>(std::move(keys));
    return nullptr;
}

// Every key read so far in this run, as a key script.
EMSCRIPTEN_KEEPALIVE const char* wavesynthSessionScript() {
    return currentHost ? currentHost->session().c_str() : "";
}

// The picture the canvas shows as a PNG, each pixel a square of scale
// pixels: wavesynthPictureRows takes the picture and gives its rows to be
// compressed, wavesynthPictureWithRows the PNG with them compressed, and
// wavesynthPicture the PNG with them stored as they are; each result is
// wavesynthPictureSize bytes, kept until the next call.
namespace {
IndexedImage picture;
Bytes pictureBytes;
}  // namespace
EMSCRIPTEN_KEEPALIVE const std::uint8_t* wavesynthPictureRows(int scale) {
    picture = currentHost ? magnified(currentHost->shownPicture(), scale) : IndexedImage{};
    pictureBytes = pngRows(picture);
    return pictureBytes.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* wavesynthPictureWithRows(const std::uint8_t* zlib,
                                                                  int size) {
    pictureBytes = pngWithRows(picture, Bytes(zlib, zlib + size));
    return pictureBytes.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* wavesynthPicture(int scale) {
    picture = currentHost ? magnified(currentHost->shownPicture(), scale) : IndexedImage{};
    pictureBytes = storedPng(picture);
    return pictureBytes.data();
}
EMSCRIPTEN_KEEPALIVE int wavesynthPictureSize() { return static_cast<int>(pictureBytes.size()); }

// The last graph's sound and numbers, as the runner's --sound and --data
// write them: wavesynthSoundSamples its soundFrameCount 16-bit frames (at
// soundFrameRateHz) with the note of the rows left out in
// wavesynthSoundNote (empty when none was); wavesynthSoundWav the WAV file,
// wavesynthGraphCsv the CSV, each wavesynthOutputSize bytes. Each is kept
// until the next call; nothing (a null) before a graph is drawn.
namespace {
std::vector<std::int16_t> soundFrames;
std::string soundNote;
std::string outputBytes;
const RunState* drawnGraph() {
    return currentHost && currentHost->lastGraph() ? &*currentHost->lastGraph() : nullptr;
}
}  // namespace
EMSCRIPTEN_KEEPALIVE const std::int16_t* wavesynthSoundSamples() {
    const RunState* graph = drawnGraph();
    if (!graph) return nullptr;
    const WaveSound sound = waveSound(graph->parameters, graph->table, defaultFundamentalHz);
    soundFrames = soundSamples(sound.frames);
    soundNote = rowsLeftOutNote(sound.rowsLeftOut);
    return soundFrames.data();
}
EMSCRIPTEN_KEEPALIVE const char* wavesynthSoundNote() { return soundNote.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* wavesynthSoundWav() {
    if (!wavesynthSoundSamples()) return nullptr;
    outputBytes = wavFile(soundFrames, soundFrameRateHz);
    return outputBytes.data();
}
EMSCRIPTEN_KEEPALIVE const char* wavesynthGraphCsv() {
    const RunState* graph = drawnGraph();
    if (!graph) return nullptr;
    outputBytes = graphDataCsv(*graph);
    return outputBytes.data();
}
EMSCRIPTEN_KEEPALIVE int wavesynthOutputSize() { return static_cast<int>(outputBytes.size()); }
}
