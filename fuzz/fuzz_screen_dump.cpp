// The dump writer on any screen and outcome, with or without a failure put
// into any step of its writing. A dump written holds exactly its three files:
// screen.txt with the mode's rows of exactly 80 characters of the PC set
// (those of the text cells in the text mode) and a line feed each,
// screen.png decoding back to the picture (the raster itself in the
// graphics mode), state.json parsing back to the state and every event. A
// dump that fails leaves the folder exactly as it was.
//
// Input: the screen's mode and a few drawing and typing steps, the outcome
// and its events, then a failure or none.

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "finding.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "frontends/png/png_file_reading.hpp"
#include "model/fault.hpp"
#include "pc/charset.hpp"

namespace {

using namespace wavesynth;
using wavesynth::fuzz::finding;
namespace fs = std::filesystem;

// The process id in the name keeps fuzzers running side by side out of each other's folder. One
// process uses the same folder for each input, so a dump is written either into an empty folder or
// over the three files of the last dump that succeeded.
const fs::path folder =
    fs::temp_directory_path() / ("wavesynth-fuzz-dump-" + std::to_string(::getpid()));

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps each file's name to its whole content, so that comparing two of these maps shows a file
// added, removed or renamed as well as one changed byte. The map sorts by name, which makes the
// order the directory is read in irrelevant.
std::map<std::string, std::string> entries() {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found[entry.path().filename().string()] = readFile(entry.path());
    return found;
}

// The mode is settled before the first step, and up to 24 steps then act on the screen. Once the
// input has run out, the provider gives the lower bound of a range, so an empty input leaves a
// text screen with no steps taken.
void drawOn(DisplaySurface& surface, FuzzedDataProvider& input) {
    if (input.ConsumeBool()) surface.setGraphicsMode();
    for (int step = input.ConsumeIntegralInRange(0, 24); step > 0; --step) {
        try {
            switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0: surface.putCharacter(input.ConsumeIntegral<std::uint8_t>()); break;
            case 1: {
                // The row is taken in a statement of its own because C++ leaves the order of a
                // call's arguments open; the same input must pick the same row and column under
                // any compiler.
                const int row = input.ConsumeIntegralInRange(1, surface.rows());
                surface.locateCursor(row, input.ConsumeIntegralInRange(1, 80));
                break;
            }
            // Column 81 is one past the last, a place the case above never picks. checkState later
            // wants this very column back from state.json.
            case 2: surface.moveCursor({surface.cursor().row, 81}); break;
            case 3: {
                const WorldPoint from{input.ConsumeFloatingPoint<double>(),
                                      input.ConsumeFloatingPoint<double>()};
                const WorldPoint to{input.ConsumeFloatingPoint<double>(),
                                    input.ConsumeFloatingPoint<double>()};
                surface.drawLine(from, to, input.ConsumeIntegral<std::uint8_t>(),
                                 input.ConsumeIntegral<std::uint16_t>());
                break;
            }
            case 4: surface.scrollTextArea(); break;
            default: surface.clearScreen(); break;
            }
        } catch (const Fault&) {
            // A step the screen refuses in its mode changes nothing.
        }
    }
}

// Gives up to 12 code points, NUL and other control characters among them, so the JSON writer has
// to escape. Surrogates (0xD800 to 0xDFFF) have no valid UTF-8 form and could not come back from
// JSON unchanged; a quotation mark, which needs escaping too, takes their place.
std::string message(FuzzedDataProvider& input) {
    std::string text;
    for (int n = input.ConsumeIntegralInRange(0, 12); n > 0; --n) {
        char32_t c = input.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
        if (c >= 0xD800 && c < 0xE000) c = '"';
        appendUtf8(text, c);
    }
    return text;
}

RunOutcome outcomeOf(FuzzedDataProvider& input) {
    RunOutcome outcome;
    if (input.ConsumeBool()) outcome.exitStatus = input.ConsumeIntegral<int>();
    outcome.keysLeft = input.ConsumeIntegral<std::uint32_t>();
    // A few messages, so that faults repeat; each event keeps a copy.
    std::array<std::string, 4> messages;
    for (std::string& text : messages) text = message(input);
    for (int n = input.ConsumeIntegralInRange(0, 8); n > 0; --n) {
        RunEvent event;
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const int frequency = input.ConsumeIntegral<int>();
            double ticks = input.ConsumeFloatingPoint<double>();
            // JSON has no infinity or NaN, and checkState reads the ticks back as a double.
            if (!std::isfinite(ticks)) ticks = 0;  // the program's tones are finite
            event = RunEvent::tone(frequency, ticks);
            break;
        }
        case 1: event = RunEvent::bell(); break;
        case 2:
            event = RunEvent::fault(messages[input.ConsumeIntegralInRange<std::size_t>(0, 3)]);
            break;
        default: event = RunEvent::breakPressed(); break;
        }
        // Adding one event up to three times running makes repeats for forEachRun to report with a
        // count. Eight rounds of three give at most 24 events.
        for (int times = input.ConsumeIntegralInRange(1, 3); times > 0; --times)
            outcome.events.add(event);
    }
    return outcome;
}

// Walks the text once, taking each character off the front of rest, so a row is measured in
// characters and not in bytes. A line feed met among the 80 means the row is too short; anything
// else after them means it is too long.
void checkText(const DisplaySurface& surface, const std::string& text) {
    std::string_view rest = text;
    for (int row = 1; row <= surface.rows(); ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Utf8Character c = decodeUtf8(rest);
            if (!c.valid || c.value == '\n')
                finding("screen.txt: a row shorter than 80 characters");
            rest.remove_prefix(c.length);
            if (surface.mode() == ScreenMode::Text) {
                const std::uint8_t code = surface.textCell(row, column);
                // A cell of code 0 must come out as a space; any other code must come out as
                // unicodeOf gives it.
                if (c.value != (code == 0 ? U' ' : unicodeOf(code)))
                    finding("screen.txt: a character other than its cell's");
            } else if (c.value != U'\uFFFD' && !pcCodeOf(c.value) && c.value != U' ') {
                finding("screen.txt: a character outside the PC set");
            }
        }
        if (rest.empty() || rest[0] != '\n') finding("screen.txt: a row longer than 80 characters");
        rest.remove_prefix(1);
    }
    if (!rest.empty()) finding("screen.txt: more rows than the mode has");
}

void checkPicture(const DisplaySurface& surface) {
    const IndexedImage read = readPng(folder / "screen.png");
    if (surface.mode() == ScreenMode::Graphics) {
        // The sizes are compared first because std::equal takes its length from the read pixels
        // alone.
        if (read.width != DisplaySurface::width || read.height != DisplaySurface::height ||
            !std::equal(read.pixels.begin(), read.pixels.end(), surface.raster().begin()))
            finding("screen.png: not the raster");
    } else {
        // The text mode has no raster to compare with, so the expected picture is drawn again by
        // screenImage. Equal pixels alone would not tell 640 x 400 from 400 x 640, hence the test
        // of both sides.
        const IndexedImage drawn = screenImage(surface);
        if (read.width != 640 || read.height != 400 || read.pixels != drawn.pixels)
            finding("screen.png: not the text screen's picture");
    }
}

void checkState(const DisplaySurface& surface, const RunOutcome& outcome) {
    const auto state = nlohmann::json::parse(readFile(folder / "state.json"));
    const bool exited = outcome.exitStatus.has_value();
    // A key that is absent makes at() throw, which ends the run as a finding would. A waiting run
    // must therefore have an exitStatus that is written out as null, not left out.
    if (state.at("mode") != (surface.mode() == ScreenMode::Text ? "text" : "graphics") ||
        state.at("rows") != surface.rows() ||
        state.at("cursor").at("row") != surface.cursor().row ||
        state.at("cursor").at("column") != surface.cursor().column ||
        state.at("status") != (exited ? "exited" : "waiting") ||
        (exited ? state.at("exitStatus") != *outcome.exitStatus
                : !state.at("exitStatus").is_null()) ||
        state.at("keysLeft") != outcome.keysLeft)
        finding("state.json: not the state");
    const auto& events = state.at("events");
    if (events.size() != outcome.events.size()) finding("state.json: another number of events");
    std::size_t at = 0;
    // The run's events come grouped with a count while the file lists them singly, so the index at
    // carries on from one group to the next: three equal tones and then a bell are checked against
    // entries 0, 1, 2 and 3.
    outcome.events.forEachRun([&](const RunEvent& event, std::size_t count) {
        for (; count > 0; --count, ++at) {
            const auto& e = events.at(at);
            bool same = false;
            switch (event.type) {
            case RunEvent::Type::Tone:
                // The size test rules out extra fields. The ticks are compared exactly, so the
                // number's text must read back to the same double.
                same = e.size() == 3 && e.at("type") == "tone" &&
                       e.at("frequency") == event.frequencyHz &&
                       e.at("ticks").get<double>() == event.durationTicks;
                break;
            case RunEvent::Type::Bell: same = e.size() == 1 && e.at("type") == "bell"; break;
            case RunEvent::Type::Fault:
                same = e.size() == 2 && e.at("type") == "fault" &&
                       e.at("message") == std::string(event.message);
                break;
            case RunEvent::Type::Break: same = e.size() == 1 && e.at("type") == "break"; break;
            }
            if (!same) finding("state.json: an event other than the run's: " + e.dump());
        }
    });
}

}  // namespace

// Called once by libFuzzer before the first input; entries() would throw if the folder did not
// exist.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(folder);
    // The handler is registered after folder is constructed, so it runs before folder is
    // destroyed. An abort runs no such handlers, which leaves the files behind after a finding.
    std::atexit([] { fs::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    auto surface = std::make_unique<DisplaySurface>();
    drawOn(*surface, input);
    const RunOutcome outcome = outcomeOf(input);
    std::optional<DumpFault> fault;
    // The failure is one of four steps, a number from 1 to 6 and an errno value. If the writing
    // never meets it, the dump succeeds and goes through the full checks below.
    if (input.ConsumeBool()) {
        const auto step = static_cast<DumpFault::Step>(input.ConsumeIntegralInRange(0, 3));
        fault = DumpFault{step, input.ConsumeIntegralInRange(1, 6),
                          input.PickValueInArray({ENOSPC, EIO, EACCES})};
    }

    // The folder holds whatever the last input left there.
    const auto held = entries();
    try {
        writeScreenDump(folder, *surface, outcome, fault);
    } catch (const DumpError& e) {
        if (!fault) finding(std::string("a dump failed with no failure put in: ") + e.what());
        // Whole contents are compared, so a half-written or temporary file left behind counts as a
        // change, as does the loss of the earlier dump.
        if (entries() != held) finding("a failed dump changed the folder");
        return 0;
    }
    const auto written = entries();
    // Exactly three entries with these three names leaves no room for a stray file.
    if (written.size() != 3 || !written.contains("screen.txt") || !written.contains("screen.png") ||
        !written.contains("state.json"))
        finding("a dump of other files than its three");
    checkText(*surface, written.at("screen.txt"));
    checkPicture(*surface);
    checkState(*surface, outcome);
    return 0;
}
