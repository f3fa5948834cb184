/*
 * Checks what the form for one wave stores from typed answers, and how it shows the row number.
 * The table test calls editWave directly with a scripted console and its own parameters, then
 * reads the row back; the last test goes through a whole session.
 */
#include "dialogue/wave_entry_form.hpp"

#include <gtest/gtest.h>

#include "dialogue/console.hpp"
#include "frontends/headless/script_host.hpp"
#include "support/session.hpp"

namespace wavesynth {
namespace {

// The stored entry lists harmonic number, amplitude, phase and kind, which is not the order of the
// answers.
struct FormCase {
    const char* script;  // harmonic, phase, amplitude choice [, amplitude], kind
    Single recordCount;
    Single cycleCount;
    Single currentWave;
    WaveEntry stored;
};

TEST(EditWave, StoresTheConvertedAnswers) {
    // The automatic amplitude is 1 / sqrt(harmonic), cut down to three decimals: 2 gives 0.707,
    // and 2000000 gives 0. A typed amplitude is cut the same way, so 0.7, whose single lies just
    // below it, becomes 0.699, and -0.0005 becomes -0.001. The phase grows with the records and
    // shrinks with the cycles: 90 degrees of 120 records is 30 records, and 30 x 1.570795 =
    // 47.12385; two cycles halve that.
    const FormCase cases[] = {
        {"\n\n\n\n", 120, 1, 1, {1, 1, 0, WaveKind::Sine}},
        {"\n\n\n\n", 120, 1, 2, {2, 0.707F, 0, WaveKind::Sine}},
        {"\n\n\n\n", 120, 1, 3, {3, 0.577F, 0, WaveKind::Sine}},
        {"1\n90\n\n\n", 120, 1, 1, {1, 1, 47.12385177612305F, WaveKind::Sine}},
        {"1\n90\n\n\n", 600, 1, 1, {1, 1, 235.6192626953125F, WaveKind::Sine}},
        {"1\n45\n\n\n", 120, 1, 1, {1, 1, 23.561925888061523F, WaveKind::Sine}},
        {"1\n90\n\n\n", 120, 2, 1, {1, 1, 23.561925888061523F, WaveKind::Sine}},
        {"1000000\n\n\n\n", 120, 1, 1, {1000000, 0.001F, 0, WaveKind::Sine}},
        {"2000000\n\n\n\n", 120, 1, 1, {2000000, 0, 0, WaveKind::Sine}},
        {"\n\nm\n0.3\nc\n", 120, 1, 1, {1, 0.3F, 0, WaveKind::Cosine}},
        {"\n\nm\n0.7\n\n", 120, 1, 1, {1, 0.699F, 0, WaveKind::Sine}},
        {"\n\nm\n0.9\n\n", 120, 1, 1, {1, 0.899F, 0, WaveKind::Sine}},
        {"\n\nm\n1.3\n\n", 120, 1, 1, {1, 1.299F, 0, WaveKind::Sine}},
        {"\n\nm\n2.3\n\n", 120, 1, 1, {1, 2.299F, 0, WaveKind::Sine}},
        {"\n\nm\n-0.0005\n\n", 120, 1, 1, {1, -0.001F, 0, WaveKind::Sine}},
        {"\n\nm\n0\n\n", 120, 1, 1, {1, 1, 0, WaveKind::Sine}},
        {"\n\nm\n\n\n", 120, 1, 1, {1, 1, 0, WaveKind::Sine}},
        {"\n\nm\n-2\n\n", 120, 1, 1, {1, -2, 0, WaveKind::Sine}},
        // Whole words are not the letters.
        {"\n\nMANUAL\nCOSINE\n", 120, 1, 1, {1, 1, 0, WaveKind::Sine}},
        // A harmonic number of 0 takes K, with its fraction.
        {"0\n\n\n\n", 120, 1, 2.5F, {2.5F, 0.632F, 0, WaveKind::Sine}},
        {"-0\n\n\n\n", 120, 1, 2.5F, {2.5F, 0.632F, 0, WaveKind::Sine}},
        // A negative harmonic number: the automatic amplitude uses its size.
        {"-4\n\n\n\n", 120, 1, 1, {-4, 0.5F, 0, WaveKind::Sine}},
    };
    for (const FormCase& c : cases) {
        DisplaySurface surface;
        ScriptHost host(testing::keys(c.script));
        Console console(surface, host);
        RunParameters parameters{c.recordCount, 3, c.cycleCount, c.currentWave};
        WaveTable table;
        editWave(console, parameters, table);
        // The current wave may have a fraction, as 2.5 has, so it is turned into a row number
        // first.
        const WaveEntry& e = table.row(rowNumber(c.currentWave));
        EXPECT_EQ(e.harmonicNumber, c.stored.harmonicNumber) << c.script;
        EXPECT_EQ(e.amplitude, c.stored.amplitude) << c.script;
        EXPECT_EQ(e.phase, c.stored.phase) << c.script;
        EXPECT_EQ(e.waveKind, c.stored.waveKind) << c.script;
        // No key may be left over, which shows that the form asked for every answer in the script.
        EXPECT_EQ(host.keysLeft(), 0U) << c.script;
    }
}

TEST(EditWave, ShowsTheRowNumberWithItsFraction) {
    // The six Enters answer the cycles, the four questions of wave 1 and the harmonic number of
    // wave 2.
    auto session = testing::runSession("\n2.5\n" + testing::enters(6));
    EXPECT_EQ(session->row(6), "HARMONIC # < 1 >");
    EXPECT_EQ(session->row(12), "HARMONIC # < 2 >");
    EXPECT_EQ(session->state.parameters.waveCount, 2.5F);
}

}  // namespace
}  // namespace wavesynth
