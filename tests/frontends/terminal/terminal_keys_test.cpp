#include "frontends/terminal/terminal_keys.hpp"
#include "pc/key_script.hpp"
#include "pc/keyboard.hpp"
#include "support/key_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <variant>

#include <string>
#include <string_view>
#include <vector>

namespace wavesynth {
namespace {

using testing::ch;
using testing::describe;
using testing::ext;

std::string printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) {
            text += "ESC ";
        } else if (b < 0x20 || b >= 0x7F) {
            text += "\\x" + std::to_string(b) + ' ';
        } else {
            text += c;
        }
    }
    return text;
}

struct Case {
    std::string_view bytes;
    std::vector<Key> keys;
};

void expectKeys(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(describe(decodeTerminalKeys(c.bytes)), describe(c.keys))
            << "bytes: " << printable(c.bytes);
    }
}

TEST(TerminalKeys, TypingKeysAndControlBytes) {
    expectKeys({
        {"a", {ch('a')}},
        {"Q7 ~", {ch('Q'), ch('7'), ch(' '), ch('~')}},
        {"\r", {ch(13)}},
        {"\n", {ch(10)}},  // Ctrl+J: Ctrl+Enter
        {"\t", {ch(9)}},
        {"\x7f", {ch(8)}},  // Backspace as most terminals send it
        {"\x08", {ch(8)}},  // and as some others do
        {"\x03", {ch(3)}},  // Ctrl+C is a key, never a signal
        {std::string_view("\x01\x1a", 2), {ch(1), ch(26)}},
        {"\x1c", {Key::ctrlBreak()}},  // Ctrl+\ stands in for Ctrl+Break
        {"\x1d\x1e\x1f", {ch(29), ch(30), ch(31)}},
        {std::string_view("\0", 1), {ext(3)}},
    });
}

TEST(TerminalKeys, Utf8TextBecomesPcCodes) {
    expectKeys({
        {"é", {ch(130)}},
        {"£½", {ch(156), ch(171)}},
        {"☺", {ch(1)}},        // a picture of a control code types that code
        {"€", {}},             // not in the PC character set: no key
        {"\xc3", {}},          // cut off, and nothing more came
        {"\377a", {ch('a')}},  // a stray byte is dropped, the rest stays
    });
}

TEST(TerminalKeys, EditingKeysArrowsAndFunctionKeys) {
    expectKeys({
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
        {"\x1bOA\x1bOD", {ext(72), ext(75)}},  // application cursor mode
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {ext(71), ext(79), ext(71), ext(79)}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {ext(71), ext(79), ext(71), ext(79)}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        {"\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
         {ext(59), ext(62), ext(63), ext(68), ext(133), ext(134)}},
        {"\x1b[11~\x1b[14~", {ext(59), ext(62)}},  // older xterm F1-F4
        {"\x1b[[A\x1b[[E", {ext(59), ext(63)}},    // the Linux console's F1, F5
        {"\x1b[Z", {ext(scan::shiftTab)}},
        {"\x1bOM", {ch(13)}},  // the keypad's Enter
    });
}

TEST(TerminalKeys, ModifiersInXtermForm) {
    expectKeys({
        {"\x1b[1;5D\x1b[1;5C", {ext(115), ext(116)}},  // Ctrl+Left, Ctrl+Right
        {"\x1b[1;5H\x1b[1;5F", {ext(119), ext(117)}},  // Ctrl+Home, Ctrl+End
        {"\x1b[5;5~\x1b[6;5~", {ext(132), ext(118)}},  // Ctrl+PgUp, Ctrl+PgDn
        {"\x1b[1;5A\x1b[1;3A", {ext(141), ext(152)}},  // Ctrl+Up, Alt+Up
        {"\x1b[1;2D", {ext(75)}},                      // Shift+Left is Left
        {"\x1b[1;2P\x1b[1;5P\x1b[1;3P", {ext(84), ext(94), ext(104)}},
        {"\x1b[15;2~\x1b[21;5~\x1b[24;3~", {ext(88), ext(103), ext(140)}},
        {"\x1b[23;2~\x1b[24;5~", {ext(135), ext(138)}},
        {"\x1b[1;6P", {ext(94)}},   // Shift under Ctrl changes nothing
        {"\x1b[1;7P", {}},          // Ctrl+Alt gives no code
        {"\x1b[1;9P", {ext(104)}},  // Meta is taken as Alt
        {"\x1b[2;5~\x1b[3;3~", {ext(146), ext(163)}},
        {"\x1bOa\x1b[c", {ext(141), ext(77)}},  // rxvt's Ctrl+Up and Shift+Right
        {"\x1b[3^", {ext(147)}},                // rxvt's Ctrl+Del
    });
}

TEST(TerminalKeys, AltKeysAreEscPrefixed) {
    expectKeys({
        {"\x1bq\x1bp\033a\x1bl\x1bz\x1bm", {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
        {"\x1bX", {ext(45)}},  // Alt+Shift+X is Alt+X, with nothing after it
        {"\x1bx\x1bp", {ext(45), ext(25)}},
        {"\0331\0330\x1b-\x1b=", {ext(120), ext(129), ext(130), ext(131)}},
        {"\x1b\r\x1b\t\x1b\x7f", {ext(28), ext(165), ext(14)}},
        {"\x1b;\033a", {ext(30)}},  // Alt with a mark gives nothing
        {"\033é", {}},
    });
}

TEST(TerminalKeys, EscAloneAndUnknownSequences) {
    expectKeys({
        {"\x1b", {ch(27)}},
        {"\x1b\x1b", {ch(27), ch(27)}},
        {"\x1b\x1b[A", {ch(27), ext(72)}},
        {"\x1bO", {ext(24)}},        // Esc O with nothing after it: Alt+O
        {"\x1b[", {}},               // Alt+[ gives nothing
        {"\x1b[I\x1b[O", {}},        // focus reports
        {"\x1b[?1;2cx", {ch('x')}},  // a terminal's reply, with a private marker
        {"\x1b[99~x", {ch('x')}},
        {"\x1b[12\003", {ch(3)}},  // a control byte breaks off a sequence and counts
        {"\x1b[1;5", {}},          // cut off, and nothing more came
    });
}

// What terminals send that is no key, between two keys: nothing of it is
// typed, whether it comes in one read or is cut anywhere.
TEST(TerminalKeys, WhatTerminalsSendIsNeverTyped) {
    const auto csi = [](std::string_view body) { return "\x1b[" + std::string(body); };
    std::string attributes300 = csi("?64");
    while (attributes300.size() < 298) attributes300 += ";1";
    attributes300 += ";4c";
    std::string attributes64k = csi("?64");
    while (attributes64k.size() < 65536) attributes64k += ";22";
    attributes64k += 'c';
    std::string fortyBytes = csi("1");
    while (fortyBytes.size() < 39) fortyBytes += ";1";
    fortyBytes += 'A';
    const std::vector<std::string> sent = {
        csi("?64;1;2;6;9;15;16;17;18;21;22;28c"),  // xterm's default, 35 bytes
        attributes300,
        attributes64k,
        csi("6;-16;-8t"),  // a cell size with signs
        csi("6;1-6;8t"),   // and with a stray byte
        fortyBytes,
        csi("2 q"),                                     // an intermediate byte
        csi("<0;12;5M"),                                // a mouse report with a private marker
        csi("M !!"),                                    // and in the oldest form
        csi("M\x1b[A"),                                 // whose three bytes may be anything
        "\x1bP1$r0;1m\x1b\\",                           // DCS
        "\x1b]11;rgb:0000/0000/0000\x07",               // OSC ended by BEL
        "\x1b]11;rgb:0000/0000/0000\x1b\\",             // and by ST
        "\x1bXhello\x1b\\",                             // SOS
        "\x1b^hello\x1b\\",                             // PM
        "\x1b_" + std::string(100000, 'A') + "\x1b\\",  // an APC longer than any answer
        "\x1bPq#0;2;0;0;0\r\n-\x1b\\",                  // control bytes inside a string
    };
    for (const std::string& s : sent) {
        const std::string bytes = "a" + s + "b";
        const std::vector<Key> keys = {ch('a'), ch('b')};
        EXPECT_EQ(describe(decodeTerminalKeys(bytes)), describe(keys))
            << printable(bytes.substr(0, 60));
        // Cut at every byte of a short one, at twenty points of a long one.
        const std::size_t step = std::max<std::size_t>(1, bytes.size() / 20);
        for (std::size_t cut = 1; cut < bytes.size(); cut += step) {
            TerminalKeyDecoder decoder;
            std::vector<Key> split;
            for (const std::string_view piece :
                 {std::string_view(bytes).substr(0, cut), std::string_view(bytes).substr(cut)}) {
                decoder.feed(piece);
                while (const auto key = decoder.next()) split.push_back(*key);
            }
            decoder.timeOut();
            while (const auto key = decoder.next()) split.push_back(*key);
            EXPECT_EQ(describe(split), describe(keys))
                << printable(bytes.substr(0, 60)) << " cut at " << cut;
        }
    }
    // An unknown sequence as long as a key's is still no key, and the
    // longest key sequence kept is one.
    expectKeys({{csi("1;5" + std::string(25, '0') + "A"), {}}, {csi("99;5~") + "x", {ch('x')}}});
    // A string is cancelled by Ctrl+X or Ctrl+Z, which count, and ended
    // unread by an Esc that starts anything but its terminator.
    // clang-format off
    expectKeys({{"\x1b_Gi=31;AAA\x18" "a", {ch(24), ch('a')}},
                {"\x1bPabc\x1a", {ch(26)}},
                {"\x1b]0;title\x1b[Ab", {ext(72), ch('b')}}});
    // clang-format on
}

TEST(TerminalKeys, LongAnswersAreAnswers) {
    std::string attributes = "\x1b[?64";
    while (attributes.size() < 65536) attributes += ";22";
    attributes += "c";
    TerminalKeyDecoder decoder;
    decoder.feed(attributes);
    const auto reply = decoder.nextReply();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->kind, TerminalReply::Kind::Attributes);
    EXPECT_EQ(reply->numbers.size(), TerminalKeyDecoder::mostNumbers);
    EXPECT_FALSE(reply->wellFormed);
    // A string's text is kept up to its bound; a longer one is no answer.
    decoder.feed("\x1bP>|xterm(379)\x1b\\\x1b_G" + std::string(5000, 'A') + "\x1b\\");
    EXPECT_EQ(decoder.nextReply(),
              (TerminalReply{
                  .kind = TerminalReply::Kind::String, .introducer = 'P', .text = ">|xterm(379)"}));
    EXPECT_FALSE(decoder.nextReply().has_value());
}

// The terminal's answers to the program's questions arrive among the keys,
// whole or in pieces: they are replies, never keys.
TEST(TerminalKeys, RepliesAreTakenOutOfTheKeys) {
    using Kind = TerminalReply::Kind;
    TerminalKeyDecoder decoder;
    decoder.feed("1\x1b_Gi=31;OK\x1b\\2\x1b[6;16;8t\x1b[?63;1;2;4;22c3\x1b_Gi=31;ENOENT:no\x1b\\");
    std::vector<Key> keys;
    while (const auto key = decoder.next()) keys.push_back(*key);
    EXPECT_EQ(describe(keys), describe({ch('1'), ch('2'), ch('3')}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::Graphics, .id = 31, .ok = true}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::CellSize, .numbers = {16, 8}}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.numbers = {63, 1, 2, 4, 22}}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::Graphics, .id = 31}));
    EXPECT_FALSE(decoder.nextReply().has_value());

    // In pieces, as a slow link may bring it.
    for (const std::string_view piece : {"\x1b", "_Gi=3", "1;O", "K\x1b", "\\", "a"})
        decoder.feed(piece);
    EXPECT_EQ(decoder.next(), ch('a'));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::Graphics, .id = 31, .ok = true}));

    // A string broken off is dropped whole once no more comes.
    decoder.feed("\x1b_Gi=31;O");
    EXPECT_FALSE(decoder.next().has_value());
    decoder.timeOut();
    EXPECT_FALSE(decoder.next().has_value());
    EXPECT_FALSE(decoder.waiting());
    EXPECT_FALSE(decoder.nextReply().has_value());
    expectKeys({{"\x1b[4;480;640tx\x1b[8;30;80t", {ch('x')}}});  // other window reports
}

TEST(TerminalKeys, SequencesInPiecesWaitForTheRest) {
    TerminalKeyDecoder decoder;
    for (const std::string_view piece : {"\x1b", "[", "1;", "5", "C"}) {
        EXPECT_FALSE(decoder.next().has_value()) << printable(piece);
        decoder.feed(piece);
    }
    EXPECT_EQ(decoder.next(), ext(116));
    EXPECT_FALSE(decoder.waiting());

    // A UTF-8 character split between two reads.
    decoder.feed("\xc3");
    EXPECT_FALSE(decoder.next().has_value());
    EXPECT_TRUE(decoder.waiting());
    decoder.feed("\xa9");
    EXPECT_EQ(decoder.next(), ch(130));

    // Keys before an Esc come at once; the Esc waits for its time-out.
    decoder.feed("ab\x1b");
    EXPECT_EQ(decoder.next(), ch('a'));
    EXPECT_EQ(decoder.next(), ch('b'));
    EXPECT_FALSE(decoder.next().has_value());
    EXPECT_TRUE(decoder.waiting());
    decoder.timeOut();
    EXPECT_EQ(decoder.next(), ch(27));
    EXPECT_FALSE(decoder.next().has_value());
    EXPECT_FALSE(decoder.waiting());

    // After a time-out, a new Esc waits again.
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.next().has_value());
    decoder.feed("OB");
    EXPECT_EQ(decoder.next(), ext(80));

    decoder.feed("\x1b[1");
    decoder.clear();
    EXPECT_FALSE(decoder.waiting());
    decoder.feed("A");
    EXPECT_EQ(decoder.next(), ch('A'));
}

using Time = TerminalKeyDecoder::Time;
using std::chrono::milliseconds;

// Bytes that come one by one, each the gap after the one before.
std::vector<Key> slowly(TerminalKeyDecoder& decoder, std::string_view bytes, Time& at,
                        milliseconds gap) {
    std::vector<Key> keys;
    for (const char c : bytes) {
        at += gap;
        decoder.feed(std::string_view(&c, 1), at);
        while (const auto key = decoder.next(at)) keys.push_back(*key);
    }
    return keys;
}

// An Esc is the Esc key once the wait has passed with nothing after it, and
// a byte that comes at the end of the wait or later starts anew.
TEST(TerminalKeys, TheEscWaitAtItsEdges) {
    const Time t0{};
    const struct {
        std::string_view first, then;
        int gapMs;
        std::vector<Key> keys;
    } cases[] = {
        {"\x1b", "[A", 49, {ext(72)}},
        {"\x1b", "[A", 50, {ch(27), ch('['), ch('A')}},
        {"\x1b", "x", 49, {ext(45)}},
        {"\x1b", "x", 50, {ch(27), ch('x')}},
        {"\x1bO", "A", 49, {ext(72)}},
        {"\x1bO", "A", 50, {ext(24), ch('A')}},  // Alt+O, then A
        {"\x1bP", "x", 50, {ext(25), ch('x')}},  // Alt+P: no string began
        {"\x1b[1", ";5C", 500, {ext(116)}},      // begun: a sequence has all the time
    };
    for (const auto& c : cases) {
        TerminalKeyDecoder decoder;
        decoder.feed(c.first, t0);
        EXPECT_FALSE(decoder.next(t0).has_value());
        decoder.feed(c.then, t0 + milliseconds(c.gapMs));
        std::vector<Key> keys;
        while (const auto key = decoder.next(t0 + milliseconds(c.gapMs))) keys.push_back(*key);
        decoder.timeOut();
        while (const auto key = decoder.next()) keys.push_back(*key);
        EXPECT_EQ(describe(keys), describe(c.keys))
            << printable(c.first) << " then " << printable(c.then) << " " << c.gapMs << " ms later";
    }
    // With nothing after it.
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b", t0);
    EXPECT_EQ(decoder.deadline(), t0 + milliseconds(50));
    EXPECT_FALSE(decoder.next(t0 + milliseconds(49)).has_value());
    EXPECT_EQ(decoder.next(t0 + milliseconds(50)), ch(27));
    EXPECT_FALSE(decoder.deadline().has_value());
    EXPECT_FALSE(decoder.waiting());
}

// While an answer is awaited, one that comes byte by byte over a slow link is
// still an answer, and Esc typed is still the Esc key.
TEST(TerminalKeys, AnswersAwaitedComeByTheirFormHoweverSlowly) {
    using Kind = TerminalReply::Kind;
    TerminalKeyDecoder decoder;
    decoder.awaitAnswers(true);
    Time at{};
    const auto gap = milliseconds(60);
    EXPECT_EQ(describe(slowly(decoder, "1\x1b[6;16;8t2\x1b[?62;4;22c3", at, gap)),
              describe({ch('1'), ch('2'), ch('3')}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::CellSize, .numbers = {16, 8}}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.numbers = {62, 4, 22}}));
    // The graphics answer, its terminator split too; later than any window.
    EXPECT_TRUE(slowly(decoder, "\x1b_Gi=31;OK\x1b\\", at, milliseconds(900)).empty());
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{.kind = Kind::Graphics, .id = 31, .ok = true}));

    // Esc and then a letter typed: the Esc key and the letter, never Alt.
    EXPECT_EQ(describe(slowly(decoder, "\x1bx", at, gap)), describe({ch(27), ch('x')}));
    // At the edge of the Esc's wait: x 49 ms after it is Alt+X, 50 ms after
    // it the Esc key and x.
    EXPECT_EQ(describe(slowly(decoder, "\x1bx", at, milliseconds(49))), describe({ext(45)}));
    EXPECT_EQ(describe(slowly(decoder, "\x1bx", at, milliseconds(50))),
              describe({ch(27), ch('x')}));
    // Esc alone waits longer while an answer may follow it.
    decoder.feed("\x1b", at);
    EXPECT_EQ(decoder.deadline(), at + milliseconds(1000));
    EXPECT_FALSE(decoder.next(at + milliseconds(999)).has_value());
    EXPECT_EQ(decoder.next(at + milliseconds(1000)), ch(27));
    // Once nothing is awaited, the Esc wait is as before.
    decoder.awaitAnswers(false);
    at += milliseconds(2000);
    decoder.feed("\x1b", at);
    EXPECT_EQ(decoder.deadline(), at + milliseconds(50));
    EXPECT_EQ(describe(slowly(decoder, "[A", at, gap)), describe({ch(27), ch('['), ch('A')}));
}

// The bytes an xterm-style terminal sends for a press, nothing where it
// sends what another press sends too (the stand-ins) or nothing at all.
std::optional<std::string> terminalBytes(PcKey key, Modifiers held) {
    // xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4.
    const int parameter = 1 + (held.shift ? 1 : 0) + (held.alt ? 2 : 0) + (held.ctrl ? 4 : 0);
    const bool any = parameter > 1;
    const auto csi = [&](std::string_view number, char final) {
        std::string bytes = "\x1b[" + std::string(number);
        if (any) bytes += ';' + std::to_string(parameter);
        return bytes + final;
    };
    switch (key) {
    case PcKey::Ins: return csi("2", '~');
    case PcKey::Del: return csi("3", '~');
    case PcKey::PgUp: return csi("5", '~');
    case PcKey::PgDn: return csi("6", '~');
    case PcKey::Home: return csi("1", 'H');
    case PcKey::End: return csi("1", 'F');
    case PcKey::Up: return csi("1", 'A');
    case PcKey::Down: return csi("1", 'B');
    case PcKey::Right: return csi("1", 'C');
    case PcKey::Left: return csi("1", 'D');
    default: break;
    }
    if (key >= PcKey::F1 && key <= PcKey::F12) {
        const int number = static_cast<int>(key) - static_cast<int>(PcKey::F1) + 1;
        if (number <= 4) {
            const char final = static_cast<char>('P' + number - 1);
            return any ? csi("1", final) : std::string("\x1bO") + final;
        }
        constexpr int tilde[] = {15, 17, 18, 19, 20, 21, 23, 24};
        return csi(std::to_string(tilde[number - 5]), '~');
    }
    const char c = keyName(key)[0];
    if (c == '[' || c == '\\' || c == ']') return std::nullopt;         // no key-script names
    if (key == PcKey::Space && held.ctrl) return std::nullopt;          // NUL is Ctrl+2
    if (held.ctrl && held.alt) return '\x1b' + std::string(1, '\x01');  // gives no code
    std::string bytes = held.alt ? "\x1b" : "";
    switch (key) {
    case PcKey::Enter:
        if (held.ctrl) return "\n";  // Ctrl+J stands in for Ctrl+Enter
        return bytes + "\r";
    case PcKey::Tab:
        if (held.ctrl) return std::nullopt;
        if (held.shift && !held.alt) return "\x1b[Z";
        return bytes + "\t";
    case PcKey::Backspace:
        if (held.ctrl) return std::nullopt;  // 8 and 127 are both Backspace
        return bytes + "\x7f";
    case PcKey::Esc: return held.alt ? std::nullopt : std::optional<std::string>("\x1b");
    case PcKey::Space: return bytes + " ";
    default: break;
    }
    if (held.ctrl) {
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 1));
        if (c == '2') return std::string(1, '\0');
        if (c == '6') return "\x1e";
        if (c == '-') return "\x1f";
        return std::nullopt;  // a terminal sends the key's own character
    }
    const Key typed = keyCode(key, {.shift = held.shift});
    return bytes + std::string(1, static_cast<char>(typed.code));
}

// Every key a key script names, pressed in the terminal with each modifier,
// gives the key the script gives, or nothing where the script's key gives no
// code: the terminal types what the headless runner is told to.
TEST(TerminalKeys, GiveWhatTheKeyScriptNamesForEveryKeyAndModifier) {
    const std::vector<std::pair<std::string, Modifiers>> modifiers = {
        {"", {}},
        {"Shift+", {.shift = true}},
        {"Ctrl+", {.ctrl = true}},
        {"Alt+", {.alt = true}},
        {"Ctrl+Alt+", {.ctrl = true, .alt = true}},
        {"Ctrl+Shift+", {.shift = true, .ctrl = true}}};
    int checked = 0;
    for (int k = 0; k < pcKeyCount; ++k) {
        const auto key = static_cast<PcKey>(k);
        for (const auto& [prefix, held] : modifiers) {
            const auto bytes = terminalBytes(key, held);
            if (!bytes) continue;
            const std::string script = "{" + prefix + std::string(keyName(key)) + "}";
            const auto parsed = parseKeyScript(script);
            ASSERT_TRUE(std::holds_alternative<std::vector<Key>>(parsed)) << script;
            std::vector<Key> expected = std::get<std::vector<Key>>(parsed);
            if (expected == std::vector<Key>{Key::noCode()}) expected.clear();
            EXPECT_EQ(describe(decodeTerminalKeys(*bytes)), describe(expected))
                << script << " sent as " << printable(*bytes);
            ++checked;
        }
    }
    EXPECT_GT(checked, 350);  // the loop skipped no more than it must
}

}  // namespace
}  // namespace wavesynth
