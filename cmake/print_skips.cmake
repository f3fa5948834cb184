# Prints every skipped test with the reason it gave (GoogleTest's "Skipped"
# and the lines after it), read from ctest's log of the run just finished:
#   cmake -DLOG=Testing/Temporary/LastTest.log -P print_skips.cmake
# ctest runs it after the tests of a cross build, where a test that cannot
# run under the emulator skips.
if(NOT EXISTS "${LOG}")
  return()
endif()
file(STRINGS "${LOG}" lines)
set(test "")
set(reason "")
set(inReason OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[ RUN      \\] (.*)$")
    set(test "${CMAKE_MATCH_1}")
  elseif(line MATCHES ": Skipped$")
    set(inReason ON)
    set(reason "")
  elseif(inReason AND line MATCHES "^\\[  SKIPPED \\]")
    set(inReason OFF)
    message("skipped: ${test}: ${reason}")
  elseif(inReason)
    string(APPEND reason "${line}")
  endif()
endforeach()
