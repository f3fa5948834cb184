// wavesynth-replay --graphs: each graph-N.png is the screen.png of the same
// script cut at the first wait for a key after the Nth drawing of a graph.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "frontends/headless/png_reading.hpp"
#include "frontends/headless/replay.hpp"
#include "frontends/recording/recorded_script.hpp"
#include "support/command.hpp"
#include "support/session.hpp"

namespace wavesynth::testing {
namespace {

namespace fs = std::filesystem;

const std::string replayCommand = quotedForShell(WAVESYNTH_REPLAY);
const fs::path golden = fs::path(WAVESYNTH_TEST_DATA) / "golden";

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() /
           ("wavesynth-replay-graphs-" + std::to_string(::getpid()) + "-" + name);
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string scriptText(const std::vector<Key>& keys) {
    RecordedScript script;
    for (const Key key : keys) script.add(key);
    return script.text();
}

// How many graphs the program has drawn once it stops with the first count
// keys of the script typed ahead.
int graphsDrawn(const std::vector<Key>& keys, std::size_t count) {
    DisplaySurface surface;
    RunState state;
    const RunOutcome outcome =
        replay({keys.begin(), keys.begin() + static_cast<long>(count)}, surface, state);
    return static_cast<int>(outcome.events.count(RunEvent::Type::Tone));
}

// The fewest keys with which the program draws the Nth graph: with them all
// read it stops at the first wait after that drawing.
std::size_t cutAtGraph(const std::vector<Key>& keys, int graph) {
    std::size_t low = 0, high = keys.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (graphsDrawn(keys, middle) >= graph)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Random sessions: the start-up questions answered and a run of menu
// commands, now and then a fault, a break or Q; the same seed, the same
// session.
std::string randomSession(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](const std::vector<std::string>& choices) {
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    };
    const std::vector<std::string> numbers = {"",   "1",  "2",  "3",   "5",    "12",  "0",
                                              "-2", ".5", "40", "600", "1E40", "250", "7"};
    const auto reply = [&] { return pick(numbers) + "\n"; };
    const auto wave = [&] {
        return reply() + reply() + pick({"\n", "A\n", "M\n.3\n"}) + pick({"\n", "S\n", "C\n"});
    };
    std::string script = pick({"\n", "30\n", "600\n", "7\n"}) + pick({"\n", "1\n", "2\n"}) +
                         pick({"\n", "2\n", "3\n"});
    for (int i = 0; i < 3; ++i) script += wave();
    for (int turn = 0; turn < 12; ++turn) {
        script += pick({" ", "a", "{F1}", "\n"});
        script += pick({"\n", "\n", "A\n" + wave(), "D\n" + reply(), "M\n" + reply() + wave(),
                        "R\n" + reply(), "C\n" + reply(), "L\n" + pick({"\n", "1\n", "2\n"}), "x\n",
                        "12{Ctrl+C}"});
    }
    return script + pick({"", "Q\n", " Q\n"});
}

struct Case {
    std::string name;
    std::string script;
    int scale;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const auto& entry : fs::directory_iterator(golden)) {
        if (!entry.is_directory()) continue;
        std::ifstream in(entry.path() / "keys", std::ios::binary);
        all.push_back({entry.path().filename().string(),
                       {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                       1});
    }
    for (unsigned seed = 1; seed <= 6; ++seed)
        all.push_back(
            {"random-" + std::to_string(seed), randomSession(seed), seed % 3 == 0 ? 2 : 1});
    return all;
}

TEST(ReplayGraphs, EachGraphIsTheScreenOfTheScriptCutAtItsWait) {
    int graphsSeen = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<Key> keys = testing::keys(c.script);
        const fs::path dir = scratch(c.name);
        const fs::path script = dir.string() + ".keys";
        writeText(script, c.script);
        const std::string scale = " --scale=" + std::to_string(c.scale);
        const CommandResult run = runCommand(
            replayCommand + scale + " --graphs " + quotedForShell((dir / "g").string()) + " " +
            quotedForShell(script.string()) + " " + quotedForShell((dir / "out").string()));
        ASSERT_EQ(run.status, 0) << run.err;

        const int drawn = graphsDrawn(keys, keys.size());
        EXPECT_FALSE(fs::exists(dir / "g" / ("graph-" + std::to_string(drawn + 1) + ".png")));
        for (int graph = 1; graph <= drawn; ++graph) {
            SCOPED_TRACE(graph);
            const std::size_t cut = cutAtGraph(keys, graph);
            writeText(script, scriptText({keys.begin(), keys.begin() + static_cast<long>(cut)}));
            const CommandResult cutRun =
                runCommand(replayCommand + scale + " " + quotedForShell(script.string()) + " " +
                           quotedForShell((dir / "cut").string()));
            ASSERT_EQ(cutRun.status, 0) << cutRun.err;
            const IndexedImage expected = readPng(dir / "cut" / "screen.png");
            const IndexedImage picture =
                readPng(dir / "g" / ("graph-" + std::to_string(graph) + ".png"));
            EXPECT_EQ(picture.width, expected.width);
            EXPECT_EQ(picture.height, expected.height);
            EXPECT_TRUE(picture.pixels == expected.pixels);
            ++graphsSeen;
        }
        fs::remove_all(dir);
        fs::remove(script);
    }
    // The sessions draw graphs enough to mean something.
    EXPECT_GE(graphsSeen, 30);
}

// A session that ended after its graphs leaves the screen the program left:
// one line says so and names --graphs; one that stops waiting says nothing.
// Pictures of an earlier run past this run's last go.
TEST(ReplayGraphs, EndedSessionIsToldOfAndEarlierPicturesGo) {
    const fs::path dir = scratch("told");
    fs::create_directories(dir / "g");
    for (int n = 1; n <= 4; ++n)
        writeText(dir / "g" / ("graph-" + std::to_string(n) + ".png"), "old");
    writeText(dir / "g" / "graph-6.png", "not in the run");
    const fs::path quits = dir / "quits.keys", waits = dir / "waits.keys";
    writeText(quits, enters(15) + " \n Q\n");
    writeText(waits, enters(15) + " \n");
    const std::string out = " " + quotedForShell((dir / "out").string());

    const CommandResult plain =
        runCommand(replayCommand + " " + quotedForShell(quits.string()) + out);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err,
              "wavesynth-replay: the program ended after drawing 2 graphs, so screen.png is the "
              "screen it left; --graphs DIR keeps a picture of each\n");

    const CommandResult graphs =
        runCommand(replayCommand + " --graphs " + quotedForShell((dir / "g").string()) + " " +
                   quotedForShell(quits.string()) + out);
    EXPECT_EQ(graphs.status, 0);
    EXPECT_NE(graphs.err.find("--graphs wrote them into "), std::string::npos) << graphs.err;
    EXPECT_EQ(graphs.err.find('\n'), graphs.err.size() - 1) << graphs.err;
    EXPECT_TRUE(fs::exists(dir / "g" / "graph-2.png"));
    EXPECT_NE(fileText(dir / "g" / "graph-2.png"), "old");
    EXPECT_FALSE(fs::exists(dir / "g" / "graph-3.png"));
    EXPECT_FALSE(fs::exists(dir / "g" / "graph-4.png"));
    EXPECT_EQ(fileText(dir / "g" / "graph-6.png"), "not in the run");

    const CommandResult waiting =
        runCommand(replayCommand + " " + quotedForShell(waits.string()) + out);
    EXPECT_EQ(waiting.status, 0);
    EXPECT_EQ(waiting.err, "");
    fs::remove_all(dir);
}

// A folder that refuses the pictures: the run and its three files go on,
// and the exit status and one line tell which picture failed.
TEST(ReplayGraphs, PictureNotWrittenIsExitOne) {
    const fs::path dir = scratch("refused");
    fs::create_directories(dir);
    writeText(dir / "file", "");
    const fs::path script = dir / "keys";
    writeText(script, enters(15));
    const CommandResult run = runCommand(
        replayCommand + " --graphs " + quotedForShell((dir / "file" / "g").string()) + " " +
        quotedForShell(script.string()) + " " + quotedForShell((dir / "out").string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot make the folder"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "state.json"));

    const CommandResult empty =
        runCommand(replayCommand + " --graphs= " + quotedForShell(script.string()) + " " +
                   quotedForShell((dir / "out").string()));
    EXPECT_EQ(empty.status, 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wavesynth::testing
