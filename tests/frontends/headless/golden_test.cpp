// Whole sessions through wavesynth-replay, compared with stored dumps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "frontends/headless/png_reading.hpp"
#include "frontends/headless/screen_dump.hpp"

namespace wavesynth {
namespace {

namespace fs = std::filesystem;

// Each folder directly under this one that holds a `keys` entry is one session, with the stored
// dump lying beside that script.
const fs::path goldenRoot = fs::path(WAVESYNTH_TEST_DATA) / "golden";

// A file that cannot be opened reads as an empty string, so a missing state.json shows up as a
// parse exception, since empty text is not JSON.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Called while gtest registers the tests, before any test body runs, so a new session folder
// becomes a test without a change here.
std::vector<std::string> sessions() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(goldenRoot))
        if (entry.is_directory() && fs::exists(entry.path() / "keys"))
            names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting keeps the order of the tests the same on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Only the variable's presence counts: set to 0 or to nothing, it still turns regeneration on.
bool regenerating() { return std::getenv("WAVESYNTH_REGENERATE_GOLDEN") != nullptr; }

// "N pixels differ, first at (x, y): stored s, now n" or nothing.
std::string imageDifference(const IndexedImage& stored, const IndexedImage& now) {
    // Sizes come first because the loop below indexes both images by the stored one's pixel count
    // and takes rows from its width.
    if (stored.width != now.width || stored.height != now.height)
        return "size " + std::to_string(stored.width) + "x" + std::to_string(stored.height) +
               " stored, " + std::to_string(now.width) + "x" + std::to_string(now.height) + " now";
    std::size_t differing = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < stored.pixels.size(); ++i) {
        if (stored.pixels[i] == now.pixels[i]) continue;
        // Only the first five places are spelled out, while the count goes on over the whole
        // image.
        if (differing < 5) {
            // Pixels lie row after row: at width 640, index 1285 is x = 1285 % 640 = 5, y = 1285 /
            // 640 = 2.
            const auto x = static_cast<int>(i) % stored.width;
            const auto y = static_cast<int>(i) / stored.width;
            first << " (" << x << ", " << y << "): stored " << int{stored.pixels[i]} << ", now "
                  << int{now.pixels[i]} << ';';
        }
        ++differing;
    }
    if (differing == 0) return "";
    return std::to_string(differing) + " pixels differ, the first at" + first.str();
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, ReplayLeavesTheStoredScreen) {
    const fs::path folder = goldenRoot / GetParam();
    // The session's name and the process id keep test processes running side by side out of each
    // other's folders.
    const fs::path out = fs::temp_directory_path() /
                         ("wavesynth-golden-" + GetParam() + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // The single quotes let paths hold spaces; a single quote within a path would end the quoting
    // early.
    const std::string command = std::string("'") + WAVESYNTH_REPLAY + "' '" +
                                (folder / "keys").string() + "' '" + out.string() + "'";
    // Stops here on failure, as there may be no dump to read; the output folder then stays behind,
    // whereas a failed EXPECT below still reaches the removal.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The copying precedes the comparisons, so a regenerating run compares the new files with
    // their own copies.
    if (regenerating()) {
        for (const char* name : {"screen.txt", "state.json", "screen.png"})
            fs::copy_file(out / name, folder / name, fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(readFile(out / "screen.txt"), readFile(folder / "screen.txt"));
    // Compared as parsed values, so spacing and the order of keys in an object do not matter.
    EXPECT_EQ(nlohmann::json::parse(readFile(out / "state.json")),
              nlohmann::json::parse(readFile(folder / "state.json")));
    if (fs::exists(folder / "screen.png")) {
        EXPECT_EQ(imageDifference(readPng(folder / "screen.png"), readPng(out / "screen.png")), "");
    } else {
        ADD_FAILURE() << "no stored screen.png; regenerate with WAVESYNTH_REGENERATE_GOLDEN=1";
    }
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Sessions, Golden, ::testing::ValuesIn(sessions()),
                         [](const ::testing::TestParamInfo<std::string>& session) {
                             // gtest takes only letters, digits and underscores here: "two-waves"
                             // becomes "two_waves". Folders named "a-b" and "a_b" would collide,
                             // and gtest refuses duplicate names.
                             std::string name = session.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The pictures of the README and the guide: each docs/...png is the screen
// that its key script beside it leaves (scripts/readme-pictures makes them).
const fs::path docsRoot = fs::path(WAVESYNTH_TEST_DATA) / ".." / "docs";

std::vector<std::string> documentPictures() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(docsRoot)) {
        const fs::path& keys = entry.path();
        // The path is copied first because replace_extension changes its object in place. A script
        // with no picture beside it is passed over.
        if (keys.extension() == ".keys" && fs::exists(fs::path(keys).replace_extension(".png")))
            names.push_back(fs::relative(keys, docsRoot).replace_extension().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is a path relative to docsRoot without its extension, such as "guide/wave" for
// guide/wave.keys, and may hold slashes.
class DocumentPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(DocumentPicture, IsTheScreenItsKeyScriptLeaves) {
    const fs::path keys = docsRoot / (GetParam() + ".keys");
    // Only the stem goes into the folder's name, since a slash from the parameter would ask for
    // nested folders. Scripts of equal stem share the name, which works because tests in one
    // process run in turn and each clears the folder first.
    const fs::path out =
        fs::temp_directory_path() /
        ("wavesynth-picture-" + std::to_string(::getpid()) + "-" + keys.stem().string());
    fs::remove_all(out);
    const std::string command =
        std::string("'") + WAVESYNTH_REPLAY + "' '" + keys.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Only the picture is compared here; the dump's text and state are left unread.
    EXPECT_EQ(
        imageDifference(readPng(docsRoot / (GetParam() + ".png")), readPng(out / "screen.png")), "")
        << "scripts/readme-pictures makes the pictures again";
    fs::remove_all(out);
}

// Slashes and dashes both turn into underscores, so "guide/wave" is listed as "guide_wave". The
// cast matters because isalnum is undefined for negative char values.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentPicture, ::testing::ValuesIn(documentPictures()),
                         testName);

}  // namespace
}  // namespace wavesynth
