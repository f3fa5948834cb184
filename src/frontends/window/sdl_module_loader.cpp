#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
        loaded.error = std::string("the program's module ") + WAVESYNTH_MODULE_NAME + " is missing";
    });
    return loaded;
}

template <typename Entry>
Entry entry(const char* name) {
    const Module& m = module();
    if (!m.handle) return nullptr;
    return reinterpret_cast<Entry>(::dlsym(m.handle, name));
}

// Whether the D-Bus library finds a session bus without launching one: an
// address given (whatever it is), or the bus's socket in the runtime folder.
bool sessionBusGiven() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    const std::string socket = std::string(runtime) + "/bus";
    struct stat seen {};
    return ::stat(socket.c_str(), &seen) == 0 && S_ISSOCK(seen.st_mode) &&
           seen.st_uid == ::getuid();
}

// What SDL and the libraries under it read from the environment, set before
// SDL starts, on the frontend's thread while it is the process's only one
// (the environment is not to change while another thread may read it).
void prepareEnvironment(bool window) {
    // Without a session bus, the D-Bus library that SDL opens at its start
    // tries to launch one for the display: dbus-launch, looked for in every
    // folder of PATH, and a bus daemon left running where it is found. SDL
    // uses a bus only for what a desktop session's bus offers (holding off
    // the screen saver, input methods); an address of no known kind has it
    // go without at once.
    if (!sessionBusGiven()) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Where no modifiers name an input method, Xlib takes the local one (the
    // locale's Compose table) whenever the table exists, found and opened
    // once to see that it does and then again to be read; named, it is read
    // once.
    const char* modifiers = std::getenv("XMODIFIERS");
    if (window && (!modifiers || !*modifiers)) ::setenv("XMODIFIERS", "@im=local", 1);
}

std::unique_ptr<TonePlayer> openTones() {
    const auto open = entry<TonePlayer* (*)()>("wavesynthOpenTones");
    return std::unique_ptr<TonePlayer>(open ? open() : nullptr);
}

}  // namespace

std::optional<int> runInWindowOfModule(const WindowOptions& options) {
    // No display: SDL is not even loaded.
    if (!mayHaveDisplay()) return noWindow(options, noDisplay);
    prepareEnvironment(true);
    const auto run = entry<int (*)(const WindowOptions*)>("wavesynthRunInWindow");
    if (!run) {
        const std::string& error = module().error;
        return noWindow(options, error.empty() ? "the program's module has no window" : error);
    }
    const int status = run(&options);
    if (status < 0) return std::nullopt;
    return status;
}

TonesOpening::Opener tonesOfModule() {
    return {[] { prepareEnvironment(false); }, openTones};
}

}  // namespace wavesynth
