#pragma once

// Keys written shortly in test tables, and keys as text for readable
// failures: "c13 e75 break none".

#include <string>
#include <vector>

#include "pc/key.hpp"

namespace wavesynth::testing {

inline Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }
inline Key ext(int code) { return Key::extended(static_cast<std::uint8_t>(code)); }

inline std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        if (!text.empty()) text += ' ';
        switch (key.kind) {
        case Key::Kind::Character: text += 'c' + std::to_string(key.code); break;
        case Key::Kind::ExtendedCode: text += 'e' + std::to_string(key.code); break;
        case Key::Kind::Break: text += "break"; break;
        case Key::Kind::NoCode: text += "none"; break;
        }
    }
    return text;
}

}  // namespace wavesynth::testing
