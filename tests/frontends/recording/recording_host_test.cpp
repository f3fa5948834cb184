// The recorder of sessions: what it writes, key by key, and that a recorded
// session replays to the screen it recorded.

#include "frontends/recording/recording_host.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "dialogue/program.hpp"
#include "frontends/headless/screen_dump.hpp"
#include "frontends/headless/script_host.hpp"
#include "frontends/headless/state_json.hpp"
#include "pc/key_script.hpp"
#include "support/command.hpp"
#include "support/key_text.hpp"
#include "support/session.hpp"

namespace wavesynth::testing {
namespace {

namespace fs = std::filesystem;

fs::path scratchFile(const std::string& name) {
    return fs::temp_directory_path() /
           ("wavesynth-recording-" + std::to_string(::getpid()) + "-" + name);
}

const Key left = ext(scan::left);

// state.json as parsed JSON, but for the keys left, which a recording does
// not hold: keys discarded unread were never typed as far as it knows.
nlohmann::json stateWithoutKeysLeft(const DisplaySurface& surface, const RunOutcome& outcome) {
    const fs::path path = scratchFile("state.json");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    writeStateJson(out, surface, outcome);
    std::fclose(out);
    nlohmann::json state = nlohmann::json::parse(fileText(path));
    fs::remove(path);
    state.erase("keysLeft");
    return state;
}

// In a regular file the text after every key is the whole script of the
// keys so far, a run of a named key as one {Name*N}; through a pipe every
// key is written as it comes.
TEST(KeyScriptRecorder, WritesEachKeyAsItComes) {
    const Key none = Key::noCode();
    const std::vector<Key> keys = {left,   left, left, ch('1'), ch('0'), ch('0'),
                                   ch(13), left, none, none,    ch(3)};
    const fs::path path = scratchFile("keys");
    {
        KeyScriptRecorder recorder(path);
        RecordedScript inMemory;  // the page's record: the same text
        std::vector<Key> soFar;
        for (const Key key : keys) {
            recorder.add(key);
            const std::size_t from = inMemory.add(key);
            soFar.push_back(key);
            EXPECT_EQ(fileText(path), keyScriptText(soFar)) << describe(soFar);
            EXPECT_EQ(inMemory.text(), fileText(path)) << describe(soFar);
            EXPECT_LE(from, inMemory.text().size());
        }
        EXPECT_EQ(fileText(path), "{Left*3}100\n{Left}{Shift*2}{Ctrl+C}");
        EXPECT_FALSE(recorder.error());
    }
    fs::remove(path);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        KeyScriptRecorder recorder(ends[1]);
        for (const Key key : keys) recorder.add(key);
    }
    std::string piped;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        piped.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    EXPECT_EQ(piped, "{Left}{Left}{Left}100\n{Left}{Shift}{Shift}{Ctrl+C}");
}

TEST(KeyScriptRecorder, ARunPastTheLongestCountStartsAnother) {
    const fs::path path = scratchFile("run");
    RecordedScript inMemory;
    {
        KeyScriptRecorder recorder(path);
        for (std::uint32_t i = 0; i < maxKeyRepeat + 2; ++i) {
            recorder.add(left);
            inMemory.add(left);
        }
    }
    EXPECT_EQ(fileText(path), "{Left*100000}{Left*2}");
    EXPECT_EQ(inMemory.text(), fileText(path));
    fs::remove(path);
}

TEST(KeyScriptRecorder, AFailedWriteIsKeptAndEndsTheRecord) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    KeyScriptRecorder recorder(full);
    recorder.add(ch('1'));
    ASSERT_TRUE(recorder.error());
    EXPECT_EQ(*recorder.error(), "No space left on device");
    recorder.add(ch('2'));
    EXPECT_EQ(*recorder.error(), "No space left on device");

    EXPECT_THROW(KeyScriptRecorder(scratchFile("no-such-folder") / "keys"), std::system_error);
}

// Where the file may grow no further (a full disk, ulimit -f) at any byte,
// inside a run's rewrite or a key's text, the file is a whole script of
// every key before the one that failed.
TEST(KeyScriptRecorder, AFileCutAnywhereIsAWholeScript) {
    const std::vector<Key> keys = {ch('1'), left,    left,    left,     left,  left,
                                   left,    left,    left,    left,     left,  left,
                                   ch('a'), ext(59), ext(59), ch(0xE9), ch(13)};
    // Past the limit a write fails with EFBIG, and no signal ends the run.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const fs::path path = scratchFile("limited");
    for (rlim_t limit = 0; limit < 40; ++limit) {
        std::size_t written = keys.size();
        {
            KeyScriptRecorder recorder(path);
            rlimit lowered = saved;
            lowered.rlim_cur = limit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
            for (std::size_t i = 0; i < keys.size() && written == keys.size(); ++i) {
                recorder.add(keys[i]);
                if (recorder.error()) written = i;
            }
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        }
        const auto parsed = parseKeyScript(fileText(path));
        ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(parsed))
            << "limit " << limit << ": " << fileText(path);
        EXPECT_EQ(
            describe(std::get<std::vector<Key>>(parsed)),
            describe(std::vector<Key>(keys.begin(), keys.begin() + static_cast<long>(written))))
            << "limit " << limit << ": " << fileText(path);
        if (limit >= 30) {
            EXPECT_EQ(written, keys.size()) << limit;  // the whole script fits
        }
    }
    std::signal(SIGXFSZ, previousHandler);
    fs::remove(path);
}

// For every golden session: a recording host around the script host writes
// exactly the keys the program read, and that script replays to the same
// screen and state (but for the keys left).
TEST(RecordingHost, GoldenSessionsReplayFromTheirRecording) {
    const fs::path golden = fs::path(WAVESYNTH_TEST_DATA) / "golden";
    std::vector<fs::path> sessions;
    for (const auto& entry : fs::directory_iterator(golden))
        if (fs::exists(entry.path() / "keys")) sessions.push_back(entry.path());
    std::sort(sessions.begin(), sessions.end());
    ASSERT_FALSE(sessions.empty());

    for (const fs::path& session : sessions) {
        SCOPED_TRACE(session.filename().string());
        const std::vector<Key> script = keys(fileText(session / "keys"));
        const fs::path recordPath = scratchFile("golden");

        DisplaySurface surface;
        RunState state;
        RunOutcome outcome;
        ScriptHost scriptHost(script);
        {
            KeyScriptRecorder recorder(recordPath);
            RecordingHost host(scriptHost, recorder);
            try {
                outcome.exitStatus = runProgram(surface, host, state);
            } catch (const RunAborted&) {}
            EXPECT_FALSE(recorder.error());
        }
        outcome.keysLeft = scriptHost.keysLeft();
        outcome.events = scriptHost.takeEvents();

        const std::string recorded = fileText(recordPath);
        fs::remove(recordPath);
        const std::vector<Key> read(script.begin(),
                                    script.end() - static_cast<std::ptrdiff_t>(outcome.keysLeft));
        EXPECT_EQ(describe(keys(recorded)), describe(read)) << recorded;

        const auto replayed = runSession(recorded);
        EXPECT_EQ(replayed->text(), screenText(surface));
        EXPECT_TRUE(screenImage(replayed->surface).pixels == screenImage(surface).pixels);
        EXPECT_EQ(replayed->outcome.keysLeft, 0U);
        EXPECT_EQ(stateWithoutKeysLeft(replayed->surface, replayed->outcome),
                  stateWithoutKeysLeft(surface, outcome));
    }
}

}  // namespace
}  // namespace wavesynth::testing
