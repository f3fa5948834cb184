// The model's extended arithmetic, operation by operation, as text: built
// natively (long double) and for Node.js (binary128 rounded to 64 bits), the
// two must print the same lines for every operation but sine and cosine,
// whose library results may differ in the last bit (the native library's are
// not always the nearest); those lines are marked so that the comparison
// counts them apart.
//
//     wavesynth-arithmetic-probe [COUNT]

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "model/numbers.hpp"

namespace {

using namespace wavesynth;

// Sign, exponent and 64-bit significand, the integer bit included, as the
// 64-bit-significand format holds them.
std::string text(Extended v) {
    std::uint64_t significand = 0;
    unsigned top = 0;  // sign and biased exponent
#if __LDBL_MANT_DIG__ == 64
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof bytes);
    std::memcpy(&significand, bytes, 8);
    std::uint16_t high = 0;
    std::memcpy(&high, bytes + 8, 2);
    top = high;
#else
    std::uint64_t words[2];
    const long double wide = v.wide();
    std::memcpy(words, &wide, sizeof words);
    top = static_cast<unsigned>(words[1] >> 48);
    const unsigned exponent = top & 0x7FFFU;
    const std::uint64_t fraction =
        ((words[1] & 0xFFFFFFFFFFFFULL) << 15) | (words[0] >> 49);  // the top 63 bits
    significand = fraction | (exponent != 0 ? std::uint64_t{1} << 63 : 0);
#endif
    if ((top & 0x7FFFU) == 0x7FFFU && (significand << 1) != 0) return "nan";
    char out[40];
    std::snprintf(out, sizeof out, "%04x:%016" PRIx64, top, significand);
    return out;
}

class Operands {
public:
    // A number as the model makes them: a single, or a sum, product or
    // quotient of two, or any 64-bit number, now and then near the ends of
    // the range. The random numbers are drawn one statement at a time: the
    // order in which an operator's operands are evaluated differs between
    // compilers.
    Extended next() {
        const auto kind = random_() % 6;
        if (kind == 0) return extend(single());
        if (kind <= 3) {
            const Extended a = extend(single());
            const Extended b = extend(single());
            return kind == 1 ? a * b : kind == 2 ? a / b : a + b;
        }
        const bool nearTheEnds = kind == 5;
        const int exponent = nearTheEnds ? static_cast<int>(random_() % 32000) - 16000
                                         : static_cast<int>(random_() % 200) - 100;
        const Extended size(
            std::ldexp(static_cast<long double>(random_() | (1ULL << 63)), exponent - 63));
        if (nearTheEnds) return size;
        return size * (random_() % 2 ? 1 : -1);
    }
    // An angle as a component's: harmonic number times a sample's angle,
    // plus a phase.
    Extended angle() {
        const float harmonic = static_cast<float>(random_() % 2000) / 8.0F;
        const float x = static_cast<float>(random_() % 100000) / 997.0F;
        const float phase = static_cast<float>(static_cast<int>(random_() % 20000) - 10000) / 77.0F;
        return extend(harmonic) * extend(x) + extend(phase);
    }

private:
    Single single() {
        std::uint32_t bits = static_cast<std::uint32_t>(random_());
        // Exponents from 2^-40 to 2^40, either sign.
        bits = (bits & 0x807FFFFFU) | ((87U + static_cast<std::uint32_t>(random_() % 80)) << 23);
        float s;
        std::memcpy(&s, &bits, sizeof s);
        return s;
    }

    std::mt19937_64 random_{17};
};

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    Operands operands;
    for (long i = 0; i < count; ++i) {
        const Extended a = operands.next();
        const Extended b = operands.next();
        const Extended angle = operands.angle();
        Single stored;
        storesAsSingle(a, stored);  // infinite beyond the single range
        std::uint32_t storedBits;
        std::memcpy(&storedBits, &stored, sizeof storedBits);
        std::printf("%s %s + %s - %s * %s / %s sqrt %s near %s down %s single %08x\n",
                    text(a).c_str(), text(b).c_str(), text(a + b).c_str(), text(a - b).c_str(),
                    text(a * b).c_str(), text(a / b).c_str(),
                    text(squareRoot(magnitude(a))).c_str(), text(roundToEven(a)).c_str(),
                    text(roundDown(a)).c_str(), static_cast<unsigned>(storedBits));
        std::printf("~ %s sin %s cos %s\n", text(angle).c_str(), text(sine(angle)).c_str(),
                    text(cosine(angle)).c_str());
    }
    return 0;
}
