/*
 * Reads a typed reply in two independent steps: splitReplyField takes the single field out of the
 * line, and replyValue gives the number at the start of a text. A line with more than one field is
 * turned away with nullopt, while text without a number counts as 0 and other text behind a number
 * is passed over. Numbers too large and misused type suffixes raise a fault.
 */
#include "dialogue/reply.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/fault.hpp"
#include "pc/charset.hpp"

namespace wavesynth {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// &H and &O numbers: up to 16 bits read as a 16-bit two's-complement value,
// up to 32 bits as a 32-bit one.
double radixValue(std::string_view digits, unsigned radix) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        const char u = upperCase(c);
        unsigned digit = 0;
        if (isDigit(u)) {
            digit = static_cast<unsigned>(u - '0');
        } else if (radix == 16 && u >= 'A' && u <= 'F') {
            digit = static_cast<unsigned>(u - 'A' + 10);
        } else {
            break;
        }
        if (digit >= radix) break;
        value = value * radix + digit;
        // Tested after each digit, so the 64-bit value never comes near wrapping, however long the
        // text.
        if (value > 0xFFFFFFFFU) raiseFault(FaultKind::Overflow);
    }
    // &HFFFF gives -1 and &H8000 gives -32768, but &H10000 is 65536 and &HFFFFFFFF is -1 again.
    if (value <= 0xFFFFU) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

std::optional<std::string> splitReplyField(std::string_view reply) {
    std::size_t i = 0;
    while (i < reply.size() && reply[i] == ' ') ++i;
    std::string field;
    if (i < reply.size() && reply[i] == '"') {
        const std::size_t close = reply.find('"', i + 1);
        // Without a closing quote the rest of the line is the field, commas and trailing blanks
        // included.
        if (close == std::string_view::npos) return std::string(reply.substr(i + 1));
        field = reply.substr(i + 1, close - i - 1);
        i = close + 1;
    } else {
        const std::size_t comma = std::min(reply.find(',', i), reply.size());
        field = reply.substr(i, comma - i);
        while (!field.empty() && field.back() == ' ') field.pop_back();
        i = comma;
    }
    while (i < reply.size() && reply[i] == ' ') ++i;
    // What is left over here is a comma or text behind a closing quote. An empty reply leaves
    // nothing over and gives an empty field.
    if (i != reply.size()) return std::nullopt;
    return field;
}

double replyValue(std::string_view text) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();

    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = upperCase(text[i + 1]);
        if (kind == 'H') return radixValue(text.substr(i + 2), 16);
        if (kind == 'O') return radixValue(text.substr(i + 2), 8);
        if (isDigit(kind)) return radixValue(text.substr(i + 1), 8);
    }

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Up to 18 significant digits; decimalShift counts the places by which
    // the kept digits must be moved to give the written magnitude.
    std::string significant;
    // 0.0012 keeps "12" with a shift of -4, giving 12e-4. Of a 22-digit whole number the first 18
    // digits are kept and the shift is +4.
    long decimalShift = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    bool seenExponent = false;
    for (;; ++i) {
        // Blanks between digits are skipped, so "1 234" is 1234.
        skipBlanks();
        if (i >= text.size()) break;
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (significant.empty() && c == '0') {
                if (seenPoint) --decimalShift;
            } else if (significant.size() < 18) {
                significant += c;
                if (seenPoint) --decimalShift;
            } else if (!seenPoint) {
                ++decimalShift;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }

    long exponent = 0;
    if (anyDigit && i < text.size()) {
        const char e = upperCase(text[i]);
        // D is read like E. With no digits behind the letter the exponent stays 0, so "5E" is 5.
        if (e == 'E' || e == 'D') {
            seenExponent = true;
            ++i;
            skipBlanks();
            bool exponentNegative = false;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
                exponentNegative = text[i] == '-';
                ++i;
            }
            for (;; ++i) {
                skipBlanks();
                if (i >= text.size() || !isDigit(text[i])) break;
                // Far beyond any double exponent either way; stop growing.
                if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
            }
            if (exponentNegative) exponent = -exponent;
        }
    }
    if (!anyDigit) return 0;

    double value = 0;
    if (!significant.empty()) {
        const long scale = exponent + decimalShift;
        // The text is rebuilt without a decimal point, so strtod reads it alike in every locale.
        const std::string written = significant + 'e' + std::to_string(scale);
        // strtod sets errno on a range error but does not clear it, so an older ERANGE would be
        // mistaken for this call's.
        errno = 0;
        value = std::strtod(written.c_str(), nullptr);
        if (errno == ERANGE && std::isinf(value)) raiseFault(FaultKind::Overflow);
        if (errno == ERANGE && std::fabs(value) < 1) value = 0;
    }
    // The sign goes on before the suffix test, so -32768% fits where 32768% is a type mismatch.
    if (negative) value = -value;

    if (i < text.size() && (text[i] == '%' || text[i] == '&')) {
        const bool plainInteger = !seenPoint && !seenExponent;
        const bool fits = text[i] == '%' ? value >= -32768 && value <= 32767
                                         : value >= -2147483648.0 && value <= 2147483647.0;
        // A point or an exponent is a mismatch even when the value is whole, as in 12.0% or 1E2%.
        if (!plainInteger || !fits) raiseFault(FaultKind::TypeMismatch);
    }
    return value;
}

}  // namespace wavesynth
