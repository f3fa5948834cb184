// The dump's three files: state.json as nlohmann writes it, and the three
// replaced together or not at all whichever step of the writing fails.

#include "frontends/headless/screen_dump.hpp"
#include "frontends/png/png_file_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "frontends/headless/state_json.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry of a folder: a file by its bytes, a link by its target.
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        found[name] = entry.is_symlink() ? "link to " + fs::read_symlink(entry.path()).string()
                                         : readFile(entry.path());
    }
    return found;
}

// The object as a whole, written by nlohmann: what state.json was before it
// was written as a stream.
std::string dumpedWhole(const DisplaySurface& surface, const RunOutcome& outcome) {
    nlohmann::ordered_json state;
    state["mode"] = surface.mode() == ScreenMode::Text ? "text" : "graphics";
    state["rows"] = surface.rows();
    state["cursor"] = {{"row", surface.cursor().row}, {"column", surface.cursor().column}};
    state["status"] = outcome.exitStatus ? "exited" : "waiting";
    state["exitStatus"] = outcome.exitStatus ? nlohmann::ordered_json(*outcome.exitStatus)
                                             : nlohmann::ordered_json(nullptr);
    state["keysLeft"] = outcome.keysLeft;
    state["events"] = nlohmann::ordered_json::array();
    outcome.events.forEachRun([&](const RunEvent& event, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) state["events"].push_back(eventJson(event));
    });
    return state.dump(2) + "\n";
}

std::string streamed(const DisplaySurface& surface, const RunOutcome& outcome) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    writeStateJson(out, surface, outcome);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(StateJson, StreamHasTheBytesOfTheWholeObjectDumped) {
    DisplaySurface text;
    DisplaySurface graphics;
    graphics.setGraphicsMode();
    RunOutcome quiet;
    RunOutcome busy;
    busy.exitStatus = 1;
    busy.keysLeft = 12;
    for (const RunEvent& event :
         {RunEvent::tone(2048, 0.5), RunEvent::bell(), RunEvent::bell(), RunEvent::bell(),
          RunEvent::tone(800, 1.0 / 3), RunEvent::fault("Overflow"),
          RunEvent::fault("a \"quoted\" \\ message"), RunEvent::breakPressed()})
        busy.events.add(event);
    EXPECT_EQ(busy.events.size(), 8U);
    for (const DisplaySurface* surface : {&text, &graphics}) {
        for (const RunOutcome* outcome : {&quiet, &busy})
            EXPECT_EQ(streamed(*surface, *outcome), dumpedWhole(*surface, *outcome));
    }
}

class ScreenDump : public ::testing::Test {
protected:
    ScreenDump() {
        fs::remove_all(root_);
        fs::create_directories(folder_);
    }
    ~ScreenDump() override { fs::remove_all(root_); }

    const fs::path root_ =
        fs::temp_directory_path() / ("wavesynth-dump-test-" + std::to_string(::getpid()));
    const fs::path folder_ = root_ / "out";
    // The dump the folder holds before (a fault report in text mode) and
    // the one written over it (a graph).
    const std::unique_ptr<testing::Session> before_ = testing::runSession("1E39\n");
    const std::unique_ptr<testing::Session> after_ = testing::runSession(testing::enters(15));
};

TEST_F(ScreenDump, SymbolicLinksAreReplacedNotWrittenThrough) {
    writeScreenDump(folder_, before_->surface, before_->outcome);
    std::ofstream(root_ / "target") << "keep me";
    fs::remove(folder_ / "screen.txt");
    fs::create_symlink(root_ / "target", folder_ / "screen.txt");

    writeScreenDump(folder_, after_->surface, after_->outcome);
    EXPECT_EQ(readFile(root_ / "target"), "keep me");
    EXPECT_FALSE(fs::is_symlink(folder_ / "screen.txt"));
    EXPECT_EQ(readFile(folder_ / "screen.txt"), after_->text());
    EXPECT_EQ(entries(folder_).size(), 3U);
}

// Each step of every kind fails in turn, over an empty folder, over an
// earlier dump and over one whose screen.txt is a symbolic link: the folder
// is left exactly as it was and the message names the file and the reason.
TEST_F(ScreenDump, AFailedStepLeavesTheFolderAsItWas) {
    const std::vector<std::string> names = {"screen.txt", "screen.png", "state.json"};
    using Step = DumpFault::Step;
    const struct {
        Step step;
        const char* what;
        int error;
    } kinds[] = {{Step::Open, "cannot write", EACCES},
                 {Step::Write, "cannot write", ENOSPC},
                 {Step::Close, "cannot write", EIO},
                 {Step::Rename, "cannot replace", EXDEV}};
    // Nothing, an earlier dump, or one whose screen.txt is a link.
    const auto prepare = [&](int start) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (start == 0) return;
        writeScreenDump(folder_, before_->surface, before_->outcome);
        if (start == 2) {
            fs::rename(folder_ / "screen.txt", root_ / "target");
            fs::create_symlink(root_ / "target", folder_ / "screen.txt");
        }
    };
    for (int start = 0; start < 3; ++start) {
        for (const auto& kind : kinds) {
            prepare(start);
            const auto held = entries(folder_);
            std::vector<std::string> failedFiles;
            for (int ordinal = 1;; ++ordinal) {
                const std::string where = "start " + std::to_string(start) + ", " + kind.what +
                                          " step " + std::to_string(static_cast<int>(kind.step)) +
                                          " #" + std::to_string(ordinal);
                try {
                    writeScreenDump(folder_, after_->surface, after_->outcome,
                                    DumpFault{kind.step, ordinal, kind.error});
                } catch (const DumpError& e) {
                    const std::string message = e.what();
                    std::string named;
                    for (const std::string& name : names) {
                        if (message.starts_with((folder_ / name).string() + ": ")) named = name;
                    }
                    EXPECT_NE(named, "") << where << ": " << message;
                    const std::string reason =
                        std::string(kind.what) + ": " + std::strerror(kind.error);
                    EXPECT_TRUE(message.ends_with(reason)) << where << ": " << message;
                    EXPECT_EQ(entries(folder_), held) << where;
                    failedFiles.push_back(named);
                    continue;
                }
                break;  // past the last step of this kind: the dump was written
            }
            // One step of each kind a file, but for the writes: a buffer full
            // at a time, in order, each file written at least once.
            std::vector<std::string> distinct = failedFiles;
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            EXPECT_EQ(distinct, names) << kind.what << static_cast<int>(kind.step);
            if (kind.step != Step::Write) {
                EXPECT_EQ(failedFiles, names);
            }

            const auto written = entries(folder_);
            EXPECT_EQ(written.size(), 3U);
            EXPECT_EQ(written.at("screen.txt"), after_->text());
            EXPECT_EQ(readPng(folder_ / "screen.png").pixels, screenImage(after_->surface).pixels);
            EXPECT_EQ(written.at("state.json"), dumpedWhole(after_->surface, after_->outcome));
        }
    }
    EXPECT_EQ(readFile(root_ / "target"), before_->text());
}

}  // namespace
}  // namespace wavesynth
