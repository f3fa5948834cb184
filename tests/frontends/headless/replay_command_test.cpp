// wavesynth-replay as a command, under bad input and refusing folders: its
// exit status, its one-line message, and what it leaves in OUTDIR.

#include "frontends/headless/replay_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace wavesynth {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more address space than any limit allows.
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under a folder: a file by its bytes, a link by its target, a
// folder as such.
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> found;
    // A folder that does not exist gives an empty map, so the usage case, which makes no OUTDIR,
    // also shows that none was created.
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // The link is asked about first, because is_directory follows links and reading would give
        // the target's bytes.
        found[name] = entry.is_symlink()     ? "link to " + fs::read_symlink(entry.path()).string()
                      : entry.is_directory() ? "folder"
                                             : readFile(entry.path());
    }
    return found;
}

// Sets the terminal's title and clears the screen, if printed raw.
const std::string hostileName = "a\x1B]0;owned\x07\x1B[2J";

// One run of the command: setUp, the shell command, then the checks of status, message and OUTDIR.
// Without a check of its own, a case demands that OUTDIR hold exactly what it held after setUp, so
// a refused run may not touch an earlier dump.
struct RunnerCase {
    const char* what;
    // Makes what the case needs in the scratch folder.
    std::function<void(const fs::path&)> setUp;
    // The arguments and redirections, in the scratch folder.
    std::string arguments;
    // 0 for a finished dump, 1 when memory or OUTDIR fails the run, 2 when the arguments or the
    // script are refused.
    int exitStatus;
    // What the one line of standard error must hold; nothing for silence.
    std::string message;
    // OUTDIR afterwards: as it was, or checked by the case.
    std::function<void(const fs::path&)> check = nullptr;
    std::string limit = "";  // ulimit -v in KiB, for a run without sanitizers
};

// Fifteen Enters, then a blank, q and Enter: a session that ends by itself, as aFreshDump expects
// of the status in state.json.
const std::string defaultSession = std::string(15, '\n') + " q\n";

// Fills out with texts that no run would write, so that a replaced file and an untouched one can
// be told apart. It also writes k, the script of the default session.
void earlierDump(const fs::path& dir) {
    writeFile(dir / "k", defaultSession);
    fs::create_directories(dir / "out");
    for (const char* name : {"screen.txt", "screen.png", "state.json"})
        writeFile(dir / "out" / name, std::string("earlier ") + name);
}

void aFreshDump(const fs::path& dir) {
    const auto found = entries(dir / "out");
    // Exactly three entries: a temporary file left behind would fail here.
    EXPECT_EQ(found.size(), 3U);
    EXPECT_EQ(found.at("screen.txt").size(), 25U * 81U);
    EXPECT_NE(found.at("state.json").find("\"status\": \"exited\""), std::string::npos);
    EXPECT_EQ(found.at("screen.png").substr(1, 3), "PNG");
}

const std::function<void(const fs::path&)> nothing = [](const fs::path&) {};

// A folder standing at one of the three names, as a full disk or a
// refusing folder would, stops the dump at that file.
RunnerCase folderAt(const char* what, std::string name) {
    // With no check given, OUTDIR must stay as it was: even when state.json is the name that
    // refuses, screen.txt and screen.png keep their earlier text.
    return {what,
            [name](const fs::path& dir) {
                earlierDump(dir);
                fs::remove(dir / "out" / name);
                fs::create_directories(dir / "out" / name);
            },
            "k out", 1, "wavesynth-replay: out/" + name + ": cannot replace: Is a directory"};
}

// Runs each case in a scratch folder and checks its status, its message and
// what it leaves.
template <std::size_t N>
void runCases(const RunnerCase (&cases)[N]) {
    const fs::path scratch =
        fs::temp_directory_path() / ("wavesynth-replay-test-" + std::to_string(::getpid()));
    for (const RunnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that must fail because of its limit cannot do so in a sanitized build and is left
        // out; one that should succeed still runs, unlimited.
        if (!c.limit.empty() && sanitized && c.exitStatus != 0) continue;
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        c.setUp(scratch);
        const auto before = entries(scratch / "out");

        const std::string limit = c.limit.empty() || sanitized ? "" : "ulimit -v " + c.limit + "; ";
        // The cd keeps the names in messages relative, such as out/screen.txt. The arguments go in
        // unquoted so that the shell acts on their redirections, such as < k or <&-. The file
        // errors lies beside out, not in it, and does not disturb the comparison.
        const std::string command = "cd '" + scratch.string() + "' && " + limit + "'" +
                                    WAVESYNTH_REPLAY + "' " + c.arguments + " 2>errors";
        const int status = std::system(command.c_str());
        // WEXITSTATUS has a meaning only after a normal exit. A failure here skips the remaining
        // cases and leaves the scratch folder in place.
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << command;

        const std::string errors = readFile(scratch / "errors");
        if (c.message.empty()) {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
            // The first newline must be the last byte: one line, and a finished one.
            EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
            // The cast matters where char is signed: a byte from 0x80 up would be negative and
            // fail.
            for (const char byte : errors.substr(0, errors.size() - 1))
                EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << errors;
        }
        if (c.check) {
            c.check(scratch);
        } else {
            EXPECT_EQ(entries(scratch / "out"), before);
        }
    }
    fs::remove_all(scratch);
}

TEST(ReplayCommand, BehavesAsItsInterfaceSays) {
    const auto with = [](std::function<void(const fs::path&)> more) {
        return [more](const fs::path& dir) {
            earlierDump(dir);
            more(dir);
        };
    };
    const auto folder = [](const char* name) {
        return [name](const fs::path& dir) { fs::create_directory(dir / name); };
    };
    const auto file = [](const fs::path& name, std::string text) {
        return [name, text](const fs::path& dir) { writeFile(dir / name, text); };
    };
    const std::string named = "'" + hostileName + ".keys'";
    const std::string shown = "a\\x1B]0;owned\\x07\\x1B[2J";

    // The default session ends with Q after its graph: screen.png is the
    // blank screen, and one line says where a picture of the graph comes from.
    const std::string ended =
        "wavesynth-replay: the program ended after drawing a graph, so screen.png is the screen "
        "it left; --graphs DIR keeps a picture of each";
    const RunnerCase cases[] = {
        {"a whole run", file("k", defaultSession), "k out", 0, ended, aFreshDump},
        {"a run over an earlier dump", earlierDump, "k out", 0, ended, aFreshDump},
        {"a script on standard input", earlierDump, "- out < k", 0, ended, aFreshDump},
        {"usage", nothing, "only-one-argument", 2,
         "wavesynth-replay: usage: wavesynth-replay [--scale=N] [--graphs DIR] SCRIPT OUTDIR"},
        {"an empty OUTDIR", earlierDump, "k ''", 2,
         "wavesynth-replay: usage: wavesynth-replay [--scale=N] [--graphs DIR] SCRIPT OUTDIR"},
        {"a missing script", earlierDump, "missing.keys out", 2,
         "wavesynth-replay: missing.keys: cannot open: No such file or directory"},
        {"bad text", with(file("bad.keys", "ab\n{Foo}\n")), "bad.keys out", 2,
         "wavesynth-replay: bad.keys:2:1: unknown key name 'Foo'"},
        {"bad text on standard input", with(file("bad.keys", "}")), "- out < bad.keys", 2,
         "wavesynth-replay: standard input:1:1: '}' outside a key name"},
        {"a folder as SCRIPT", with(folder("d")), "d out", 2,
         "wavesynth-replay: d: a folder, not a key script"},
        {"standard input closed", earlierDump, "- out <&-", 2,
         "wavesynth-replay: standard input: closed"},
        {"standard input a folder", with(folder("d")), "- out < d", 2,
         "wavesynth-replay: standard input: a folder, not a key script"},
        {"an endless SCRIPT", earlierDump, "/dev/zero out", 2,
         "wavesynth-replay: /dev/zero: longer than 40000000 bytes, more than a key script can be"},
        folderAt("a folder at screen.txt", "screen.txt"),
        folderAt("a folder at screen.png", "screen.png"),
        folderAt("a folder at state.json", "state.json"),
        {"OUTDIR a file", with(file("f", "a file")), "k f", 1,
         "wavesynth-replay: f: cannot make the folder: Not a directory"},
        {"a link at screen.txt", with([](const fs::path& dir) {
             writeFile(dir / "target", "keep me");
             fs::remove(dir / "out" / "screen.txt");
             fs::create_symlink("../target", dir / "out" / "screen.txt");
         }),
         "k out", 0, ended,
         [](const fs::path& dir) {
             aFreshDump(dir);
             EXPECT_EQ(readFile(dir / "target"), "keep me");
         }},
        {"control characters in a script's name", with(file(hostileName + ".keys", "}")),
         named + " out", 2, shown + ".keys:1:1: '}' outside a key name"},
        {"control characters in a missing script's name", earlierDump, named + " out", 2,
         shown + ".keys: cannot open: No such file or directory"},
        {"control characters in the name of a refusing OUTDIR", with([](const fs::path& dir) {
             fs::create_directories(dir / hostileName / "state.json");
         }),
         "k '" + hostileName + "'", 1, shown + "/state.json: cannot replace: Is a directory"},
    };
    runCases(cases);
}

TEST(ReplayCommand, StaysWithinItsMemory) {
#if defined(WAVESYNTH_EMULATED)
    GTEST_SKIP() << "under an emulator ulimit -v limits the emulator's own address space, "
                    "which holds far more than the program's memory: no limit can be shown";
#endif
    std::string tenMillion;
    // 100 times 100000 is ten million keys, from a script of only 1000 bytes.
    for (int i = 0; i < 100; ++i) tenMillion += "{a*100000}";
    const auto file = [](const fs::path& name, std::string text) {
        return [name, text](const fs::path& dir) { writeFile(dir / name, text); };
    };
    // The same script must succeed within 1048576 KiB and fail with its one-line message within
    // 30000 KiB.
    const RunnerCase cases[] = {
        {"ten million keys, within 1 GiB", file("ten", tenMillion), "ten out", 0, "",
         [](const fs::path& dir) {
             // 255 characters fill the reply; every other key rings the bell:
             // the list of events holds that many bells and nothing else.
             const fs::path path = dir / "out" / "state.json";
             // Each bell takes 32 bytes and a two-byte separator, so the file is about 340 MB;
             // only its start, its end and its size are looked at, not the whole.
             std::ifstream in(path, std::ios::binary);
             std::string start(200, '\0');
             in.read(start.data(), static_cast<std::streamsize>(start.size()));
             EXPECT_NE(start.find("\"keysLeft\": 0,"), std::string::npos) << start;
             const std::string listStart = "\"events\": [\n";
             // The header runs through the opening of the list and must lie within the 200 bytes
             // read.
             const std::string header = start.substr(0, start.find(listStart) + listStart.size());
             const std::string bell = "    {\n      \"type\": \"bell\"\n    }";
             const std::string footer = "\n  ]\n}\n";
             const std::string end = ",\n" + bell + footer;
             const std::size_t bells = 10'000'000 - 255;
             // 9999745 bells have 9999744 separators of two bytes between them. One event too many
             // or too few would change the sum.
             EXPECT_EQ(fs::file_size(path),
                       header.size() + bells * bell.size() + (bells - 1) * 2 + footer.size());
             in.seekg(-static_cast<std::streamoff>(end.size()), std::ios::end);
             std::string tail(end.size(), '\0');
             in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
             EXPECT_EQ(tail, end);
         },
         "1048576"},
        {"out of memory", file("ten", tenMillion), "ten out", 1, "wavesynth-replay: out of memory",
         nullptr, "30000"},
    };
    runCases(cases);
}

}  // namespace
}  // namespace wavesynth
