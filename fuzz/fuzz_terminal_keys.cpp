// The terminal's key decoder on any bytes. A terminal's bytes reach the
// program in reads that may cut a key sequence anywhere: fed whole, or in
// pieces split at any points with no pause between them, the same bytes give
// the same keys. No key is a character of code 0.
//
// Input: the bytes, then (taken from the end) up to eight cut points.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "finding.hpp"
#include "frontends/terminal/terminal_keys.hpp"

using wavesynth::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wavesynth;
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> cuts(input.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (std::size_t& cut : cuts) cut = input.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    for (std::size_t& cut : cuts) cut %= bytes.size() + 1;
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(bytes.size());

    const std::vector<Key> whole = decodeTerminalKeys(bytes);
    std::vector<Key> pieces;
    TerminalKeyDecoder decoder;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        decoder.feed(std::string_view(bytes).substr(from, cut - from));
        from = cut;
        while (const auto key = decoder.next()) pieces.push_back(*key);
    }
    decoder.timeOut();
    while (const auto key = decoder.next()) pieces.push_back(*key);

    if (pieces != whole) finding("the bytes give other keys when split");
    for (const Key& key : whole) {
        if (key.kind == Key::Kind::Character && key.code == 0) finding("a character key of code 0");
    }
    if (decoder.waiting()) finding("bytes held after the time-out");
    return 0;
}
