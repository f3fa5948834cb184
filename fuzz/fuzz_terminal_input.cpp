// The terminal's input as the host reads it: any keys K, with any answers
// and strings S put between them (the answers the program asked for, and
// what else terminals send: strings of every kind, mouse reports, long and
// unknown sequences), cut into reads anywhere and with any pauses a
// terminal's bytes can have, give exactly the keys K. The pauses: within
// a key or a string less than the Esc wait; within an answer awaited
// anything below the longer wait for answers; after an Esc typed (and
// Alt+O, whose bytes begin a key sequence too) at least that wait; between
// keys and answers anything. The device attributes, where they came, are
// seen.
//
// Input: a byte of flags (which questions were asked), then items, each a
// kind byte and what it needs; what is left gives the cuts. With FUZZ_SHOW
// set, a finding shows the bytes, their pauses and both lists of keys.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "finding.hpp"
#include "frontends/terminal/terminal_input.hpp"

using wavesynth::fuzz::finding;

namespace {

using namespace wavesynth;
using std::chrono::milliseconds;

// One press, as a terminal sends it; pause: the next byte must come the
// answers' wait later at the earliest.
struct Press {
    std::string_view bytes;
    bool pause = false;
};
constexpr std::array presses = {
    Press{"a"},
    Press{"Z"},
    Press{"7"},
    Press{" "},
    Press{"\r"},
    Press{"\x03"},
    Press{"\t"},
    Press{"\x7f"},
    Press{"\x18"},
    Press{"\x1a"},
    Press{"\x1c"},
    Press{"["},
    Press{"\\"},
    Press{"\x1b[A"},
    Press{"\x1b[1;5D"},
    Press{"\x1bOP"},
    Press{"\x1b[15~"},
    Press{"\x1b[Z"},
    Press{"\x1b[[A"},
    Press{"\x1bx"},
    Press{"\x1b\r"},
    Press{"\xc3\xa9"},
    Press{"\xe2\x98\xba"},
    Press{"\x1b", true},
    Press{"\x1bO", true},
};

enum class Form { Key, Attributes, CellSize, Graphics, Other };

struct Item {
    std::string bytes;
    Form form = Form::Other;
    bool pause = false;
};

// Text of a string: any byte but the ones that end or cancel it.
std::string stringText(FuzzedDataProvider& input, bool osc) {
    std::string text = input.ConsumeRandomLengthString(300);
    std::erase_if(text, [osc](char c) {
        return c == '\x1b' || c == '\x18' || c == '\x1a' || (osc && c == '\x07');
    });
    return text;
}

std::string parameters(FuzzedDataProvider& input, std::string_view from, std::size_t most) {
    std::string text;
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t i = 0; i < length; ++i)
        text += from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
    return text;
}

Item item(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: {
        std::string bytes = "\x1b[?";
        const int count = input.ConsumeIntegralInRange(0, 3000);
        for (int i = 0; i < count; ++i) {
            if (i > 0) bytes += ';';
            bytes += std::to_string(input.ConsumeIntegralInRange(0, 1 << 20));
        }
        return {bytes + 'c', Form::Attributes};
    }
    case 1: return {"\x1b[6;" + parameters(input, "0123456789;-:+ ", 40) + 't', Form::CellSize};
    case 2: return {"\x1b_G" + stringText(input, false) + "\x1b\\", Form::Graphics};
    case 3: {
        const bool bel = input.ConsumeBool();
        return {"\x1b]" + stringText(input, true) + (bel ? "\x07" : "\x1b\\")};
    }
    case 4: {
        constexpr std::string_view introducers = "PX^_";
        const char introducer = introducers[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
        return {std::string("\x1b") + introducer + stringText(input, false) + "\x1b\\"};
    }
    case 5: {
        std::string report = input.ConsumeBytesAsString(3);
        report.resize(3, ' ');
        return {"\x1b[M" + report};
    }
    case 6: {
        // A report with a private marker; "CSI ? ... c" is the attributes.
        constexpr std::string_view markers = "<=>?";
        const char marker = markers[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
        char final = static_cast<char>(input.ConsumeIntegralInRange(0x40, 0x7E));
        if (marker == '?' && final == 'c') final = 'y';
        return {std::string("\x1b[") + marker + parameters(input, "0123456789;:", 80) +
                parameters(input, " !\"#$%&'()*+,-./", 3) + final};
    }
    case 7: {
        // Longer than any key's sequence.
        char final = static_cast<char>(input.ConsumeIntegralInRange(0x40, 0x7E));
        if (final == 't') final = 'u';
        return {"\x1b[1" + std::string(input.ConsumeIntegralInRange<std::size_t>(31, 200), ';') +
                final};
    }
    default: {
        const Press& press =
            presses[input.ConsumeIntegralInRange<std::size_t>(0, presses.size() - 1)];
        return {std::string(press.bytes), Form::Key, press.pause};
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool askAttributes = input.ConsumeBool();
    const bool askCellSize = input.ConsumeBool();
    std::vector<Item> items(input.ConsumeIntegralInRange<std::size_t>(0, 40));
    for (Item& i : items) i = item(input);

    // The bytes, and for each the least and most pause before it.
    std::string bytes;
    struct Pause {
        int least = 0, most = 0;
    };
    std::vector<Pause> pauses;
    std::vector<Key> typed;
    bool awaitingAttributes = askAttributes, awaitingCellSize = askCellSize;
    bool attributesSent = false;
    bool pauseNext = false;
    for (const Item& i : items) {
        if (i.form == Form::Key) {
            for (const Key& key : decodeTerminalKeys(i.bytes)) typed.push_back(key);
        }
        const bool awaited =
            (awaitingAttributes || awaitingCellSize) &&
            (i.form == Form::Attributes || i.form == Form::CellSize || i.form == Form::Graphics);
        for (std::size_t at = 0; at < i.bytes.size(); ++at) {
            bytes += i.bytes[at];
            if (at == 0) {
                pauses.push_back(pauseNext ? Pause{1000, 3000} : Pause{0, 3000});
            } else {
                pauses.push_back(awaited ? Pause{0, 999} : Pause{0, 49});
            }
        }
        pauseNext = i.pause;
        if (i.form == Form::Attributes) {
            awaitingAttributes = false;
            attributesSent = true;
        }
        if (i.form == Form::CellSize) awaitingCellSize = false;
    }

    // Cut where the input says, with the pauses it says within their bounds;
    // a pause that must be is a cut.
    std::vector<int> gap(bytes.size(), -1);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (pauses[at].least > 0) gap[at] = pauses[at].least;
    }
    while (input.remaining_bytes() >= 3) {
        const std::size_t at = input.ConsumeIntegral<std::uint16_t>();
        const int wanted = input.ConsumeIntegral<std::uint8_t>() * 12;
        if (at >= bytes.size()) continue;
        gap[at] = std::clamp(wanted, pauses[at].least, pauses[at].most);
    }

    TerminalInput terminal;
    if (askAttributes) terminal.askedAttributes();
    if (askCellSize) terminal.askedCellSize();
    TerminalInput::Time now{};
    std::size_t from = 0;
    // What the host does: reads each piece when it comes, and between
    // them wakes when the time held bytes wait for runs out.
    const auto deliver = [&](std::size_t to, TerminalInput::Time at) {
        while (const auto due = terminal.deadline()) {
            if (*due > at) break;
            terminal.timePassed(*due);
        }
        terminal.take(std::string_view(bytes).substr(from, to - from), at);
        from = to;
    };
    for (std::size_t at = 1; at <= bytes.size(); ++at) {
        if (at < bytes.size() && gap[at] < 0) continue;
        deliver(at, now);
        if (at < bytes.size()) now += milliseconds(gap[at]);
    }
    terminal.timePassed(now + milliseconds(5000));

    std::vector<Key> read;
    while (terminal.hasKey()) read.push_back(terminal.nextKey());
    if (read != typed) {
        if (std::getenv("FUZZ_SHOW")) {
            for (std::size_t at = 0; at < bytes.size(); ++at) {
                if (gap[at] >= 0) std::fprintf(stderr, " |%d| ", gap[at]);
                const auto b = static_cast<unsigned char>(bytes[at]);
                if (b < 0x20 || b >= 0x7f)
                    std::fprintf(stderr, "<%02X>", b);
                else
                    std::fputc(b, stderr);
            }
            std::fprintf(stderr, "\ntyped:");
            for (const Key& k : typed)
                std::fprintf(stderr, " %d/%d", static_cast<int>(k.kind), k.code);
            std::fprintf(stderr, "\nread:");
            for (const Key& k : read)
                std::fprintf(stderr, " %d/%d", static_cast<int>(k.kind), k.code);
            std::fprintf(stderr, "\n");
        }
        finding("the keys read are not the keys typed");
    }
    if (terminal.deadline()) finding("bytes held after every wait");
    if (attributesSent != terminal.answers().attributes) finding("the attributes were not seen");
    return 0;
}
