/*
 * Finds PC codes for Unicode characters and reads and writes UTF-8. The lookup is a binary search
 * in a table that is inverted from pcUnicode and sorted at compile time. decodeUtf8 reads one
 * character at the front of a text and reports how many bytes it spans, valid or not, and
 * escapedForTerminal steps through a text by that length.
 */
#include "pc/charset.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace wavesynth {

namespace {

using CodeOfCharacter = std::pair<char32_t, std::uint8_t>;

// Code 0 is left out, so the lookup never yields it. Pairs sort by character first and code
// second: should two codes share a character, the search lands on the lower code.
constexpr std::array<CodeOfCharacter, 255> makeReverseTable() {
    std::array<CodeOfCharacter, 255> table{};
    for (std::size_t code = 1; code < 256; ++code) {
        table[code - 1] = {pcUnicode[code], static_cast<std::uint8_t>(code)};
    }
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto reverseTable = makeReverseTable();

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<std::uint8_t> pcCodeOf(char32_t c) {
    const auto found = std::lower_bound(
        reverseTable.begin(), reverseTable.end(), c,
        [](const CodeOfCharacter& entry, char32_t value) { return entry.first < value; });
    if (found == reverseTable.end() || found->first != c) return std::nullopt;
    return found->second;
}

void appendUtf8(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form; they are written as the replacement
    // character, bytes EF BF BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
    const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

Utf8Character decodeUtf8(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t length = 0;
    char32_t value = 0;
    // The bounds of the second byte exclude overlong forms, surrogates and
    // values beyond U+10FFFF up front, so a fault is found at its first byte.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {0, 1, false};
    }

    for (std::size_t i = 1; i < length; ++i) {
        // A faulty sequence spans only the bytes that fitted. In E2 82 41 the third byte fails, so
        // the length is 2 and the 41 is decoded afresh as 'A'.
        if (i >= text.size()) return {0, i, false};
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool fits = i == 1 ? byte >= secondLow && byte <= secondHigh : isContinuation(byte);
        if (!fits) return {0, i, false};
        // Each continuation byte adds six bits: E2 82 AC goes 2, 82, 20AC (hexadecimal).
        value = (value << 6) | (byte & 0x3Fu);
    }
    return {value, length, true};
}

std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const Utf8Character c = decodeUtf8(text);
        // Line feeds and tabs count as controls too, as does the range 80 to 9F, so U+009B comes
        // out as \xC2\x9B.
        const bool control =
            c.value < 0x20 || c.value == 0x7F || (c.value >= 0x80 && c.value < 0xA0);
        if (c.valid && !control) {
            shown.append(text.substr(0, c.length));
        } else {
            for (const char byte : text.substr(0, c.length)) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
                shown += escape;
            }
        }
        text.remove_prefix(c.length);
    }
    return shown;
}

}  // namespace wavesynth
