// wavesynth-replay SCRIPT OUTDIR: runs the program headless with the keys of
// a key script typed ahead, and writes what the screen shows when it stops.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "model/run_state.hpp"
#include "pc/key_script.hpp"
#include "frontends/headless/replay.hpp"
#include "frontends/headless/screen_dump.hpp"

namespace {

constexpr int usageError = 2;

bool readScript(const std::string& name, std::string& text) {
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavesynth;
    if (argc != 3) {
        std::cerr << "usage: wavesynth-replay SCRIPT OUTDIR\n";
        return usageError;
    }
    const std::string scriptName = argv[1];
    std::string text;
    if (!readScript(scriptName, text)) {
        std::cerr << scriptName << ": cannot read the key script\n";
        return usageError;
    }
    const KeyScriptResult parsed = parseKeyScript(text);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        std::cerr << scriptName << ':' << error->line << ':' << error->column << ": "
                  << error->message << '\n';
        return usageError;
    }

    DisplaySurface surface;
    RunState state;
    const RunOutcome outcome = replay(std::get<std::vector<Key>>(parsed), surface, state);
    try {
        writeScreenDump(argv[2], surface, outcome);
    } catch (const std::exception& e) {
        std::cerr << "wavesynth-replay: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
