#include "frontends/terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>

namespace wavesynth {

namespace {

enum class Addressing { Yes, No, Unknown };

// terminfo's entry for the type, read from the database once for all the
// questions asked of it (nullptr where the type is not known); it is only
// read, never set up on a terminal, and the current one is left as it was.
TERMINAL* entryOf(const std::string& type) {
    static std::string readType;
    static TERMINAL* entry = nullptr;
    static bool read = false;
    if (read && type == readType) return entry;
    if (entry) del_curterm(entry);
    entry = nullptr;
    int found = 0;
    TERMINAL* saved = cur_term;
    // Any descriptor will do: the entry is only read.
    if (setupterm(type.c_str(), -1, &found) == OK && found == 1) entry = cur_term;
    set_curterm(saved);
    readType = type;
    read = true;
    return entry;
}

// terminfo's answer for the type; reads the database, writes nothing.
Addressing cursorAddressing(const std::string& type) {
    TERMINAL* entry = entryOf(type);
    if (!entry) return Addressing::Unknown;
    TERMINAL* saved = set_curterm(entry);
    const char* cup = tigetstr("cup");
    set_curterm(saved);
    const bool addressing = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
    return addressing ? Addressing::Yes : Addressing::No;
}

// terminfo's flag for the type, false where the type is not known.
bool terminfoFlag(const std::string& type, const char* name) {
    TERMINAL* entry = entryOf(type);
    if (!entry) return false;
    TERMINAL* saved = set_curterm(entry);
    const bool flag = tigetflag(name) > 0;
    set_curterm(saved);
    return flag;
}

}  // namespace

bool erasesInColour(std::string_view term) {
    // kitty erases in the colours set, though its entry does not say so.
    if (term.starts_with("xterm-kitty")) return true;
    return !term.empty() && terminfoFlag(std::string(term), "bce");
}

bool ownCursorUnseen(std::string_view term) { return term.starts_with("mlterm"); }

std::optional<std::string> terminalTypeRefusal(std::optional<std::string_view> term) {
    if (!term || term->empty()) {
        return "TERM is not set, so the terminal's type is unknown (set it, e.g. "
               "TERM=xterm-256color)";
    }
    const std::string type(*term);
    if (type == "dumb" || cursorAddressing(type) == Addressing::No) {
        return "the terminal (TERM=" + type + ") cannot place its cursor; run in one that can";
    }
    return std::nullopt;
}

}  // namespace wavesynth
