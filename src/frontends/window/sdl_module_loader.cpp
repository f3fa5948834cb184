#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "frontends/window/sdl_module.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace {

// The folder of the running program, with its slash; empty where unknown.
std::string programFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

struct Module {
    void* handle = nullptr;
    std::string error;
};

// Loaded once, by whichever thread asks first; never unloaded (its threads
// may run until the process ends).
const Module& module() {
    static std::once_flag once;
    static Module loaded;
    std::call_once(once, [] {
        const std::string folder = programFolder();
        // Installed, then in the build tree beside the program.
        for (const char* place : {WAVESYNTH_MODULE_FROM_PROGRAM, WAVESYNTH_MODULE_NAME}) {
            const std::string path = folder + place;
            if (::access(path.c_str(), F_OK) != 0) continue;
            loaded.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (loaded.handle) return;
            const char* why = ::dlerror();
            loaded.error = why ? why : path + " cannot be loaded";
            return;
        }
        loaded.error = std::string("the program's module ") + WAVESYNTH_MODULE_NAME +
                       " is missing";
    });
    return loaded;
}

template <typename Entry>
Entry entry(const char* name) {
    const Module& m = module();
    if (!m.handle) return nullptr;
    return reinterpret_cast<Entry>(::dlsym(m.handle, name));
}

std::unique_ptr<TonePlayer> openTones() {
    const auto open = entry<TonePlayer* (*)()>("wavesynthOpenTones");
    return std::unique_ptr<TonePlayer>(open ? open() : nullptr);
}

}  // namespace

std::optional<int> runInWindowOfModule(const WindowOptions& options) {
    const auto noWindow = [&](const std::string& reason) -> std::optional<int> {
        if (!options.required) return std::nullopt;
        const std::string line = "wavesynth: cannot open a window: " + escapedForTerminal(reason);
        std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    };
    // No display: SDL is not even loaded.
    if (!mayHaveDisplay()) return noWindow(noDisplay);
    const auto run = entry<int (*)(const WindowOptions*)>("wavesynthRunInWindow");
    if (!run) return noWindow(module().error.empty() ? "the program's module has no window"
                                                     : module().error);
    const int status = run(&options);
    if (status < 0) return std::nullopt;
    return status;
}

TonesOpening::Opener tonesOfModule() { return {nullptr, openTones}; }

}  // namespace wavesynth
