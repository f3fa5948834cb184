# Turns assets/pc-font-8x16.hex into a C++ table: 256 glyphs of 16 row bytes.
file(STRINGS ${INPUT} lines)
list(LENGTH lines count)
if(NOT count EQUAL 256)
  message(FATAL_ERROR "${INPUT}: expected 256 lines, found ${count}")
endif()
set(body "")
set(expected 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9A-F][0-9A-F]):([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
    message(FATAL_ERROR "${INPUT}: malformed line: ${line}")
  endif()
  math(EXPR code "0x${CMAKE_MATCH_1}")
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${INPUT}: line for code ${expected} expected, found ${CMAKE_MATCH_1}")
  endif()
  math(EXPR expected "${expected} + 1")
  string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1," rows "${CMAKE_MATCH_2}")
  string(APPEND body "    {${rows}},\n")
endforeach()
file(WRITE ${OUTPUT}
"// Generated from assets/pc-font-8x16.hex; do not edit.
#include \"plot/font.hpp\"

namespace wavesynth {
const std::array<Glyph, 256> pcFont = {{
${body}}};
}  // namespace wavesynth
")
