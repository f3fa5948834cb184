#pragma once

// Runs a built program as a person would, through the shell, and keeps what
// it printed on each stream and how it ended.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace wavesynth::testing {

struct CommandResult {
    int status = -1;  // the exit status; -1 when killed by a signal
    std::string out, err;
};

inline std::string quotedForShell(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shell command with standard input from /dev/null unless it says
// otherwise.
inline CommandResult runCommand(const std::string& command) {
    static int calls = 0;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("wavesynth-command-" + std::to_string(::getpid()) + "-" + std::to_string(++calls));
    const std::string out = base.string() + ".out", err = base.string() + ".err";
    const std::string line =
        "exec </dev/null; " + command + " >" + quotedForShell(out) + " 2>" + quotedForShell(err);
    const int status = std::system(line.c_str());
    CommandResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = fileText(out);
    result.err = fileText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace wavesynth::testing
