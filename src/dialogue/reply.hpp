#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wavesynth {

// The one field of a reply line: leading blanks skipped; a quoted text up to
// the next quote (commas included), or the text up to a comma with trailing
// blanks removed. Nothing but blanks may follow the field; a reply where
// something does (a comma, a character after the closing quote) is not
// accepted and gives nothing.
std::optional<std::string> splitReplyField(std::string_view reply);

// The numeric value of a text: a decimal number with optional sign, point and
// E or D exponent (blanks ignored inside it, only the first 18 significant
// digits counted, the rest of the text ignored), a type suffix ! # % &, or a
// &H hexadecimal or &O octal number. No number at the start gives 0. Beyond
// the double range is the fault Overflow; a suffix that does not fit the
// number is the fault Type mismatch.
double replyValue(std::string_view text);

}  // namespace wavesynth
