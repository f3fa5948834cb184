#include "frontends/headless/replay_command.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/charset.hpp"
#include "pc/key_script.hpp"

namespace wavesynth {

namespace {

// The script's text, or why it cannot be read; the name says which script
// in messages.
std::variant<std::string, ScriptRefusal> readScript(int fd, const std::string& shownName) {
    const auto refusal = [&](std::string_view why) {
        return ScriptRefusal{shownName + ": " + std::string(why)};
    };
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        if (errno == EBADF) return refusal("closed");
#if defined(__EMSCRIPTEN__)
        // Under Node.js the standard input cannot be looked at, only read.
        if (fd != STDIN_FILENO)
#endif
            return refusal(std::string("cannot read: ") + std::strerror(errno));
    } else if (S_ISDIR(status.st_mode)) {
        return refusal("a folder, not a key script");
    }

    // Read through a buffer rather than into a string made larger first: a
    // script is mostly a few hundred bytes, and memory filled only to be cut
    // off again is a page fault for every 4 KiB of it.
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refusal(std::string("cannot read: ") + std::strerror(errno));
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // Too long for a script: the text so far is enough to refuse it.
        if (text.size() > maxScriptBytes) return text;
    }
}

std::variant<std::string, ScriptRefusal> readScript(const std::string& name) {
    if (name == "-") return readScript(STDIN_FILENO, "standard input");
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ScriptRefusal{name + ": cannot open: " + std::strerror(errno)};
    auto text = readScript(fd, name);
    ::close(fd);
    return text;
}

}  // namespace

std::variant<std::vector<Key>, ScriptRefusal> loadKeyScript(const std::string& name) {
    auto text = readScript(name);
    if (auto* refusal = std::get_if<ScriptRefusal>(&text)) return std::move(*refusal);
    auto keys = keysOrRefusal(std::get<std::string>(text), name == "-" ? "standard input" : name);
    if (auto* refusal = std::get_if<std::string>(&keys)) return ScriptRefusal{std::move(*refusal)};
    return std::get<std::vector<Key>>(std::move(keys));
}

}  // namespace wavesynth
