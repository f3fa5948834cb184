# Prints every skipped test with the reason it gave, read from the
# GoogleTest reports (one XML file a test) of the run just finished:
#   cmake -DREPORTS=FOLDER -P print_skips.cmake
# ctest runs it after the tests of a cross build, where a test that cannot
# run under the emulator skips; ctest's own summary names it only.
file(GLOB_RECURSE reports "${REPORTS}/*.xml")
list(SORT reports)
foreach(report IN LISTS reports)
  file(READ "${report}" xml)
  if(NOT xml MATCHES "result=\"skipped\"")
    continue()
  endif()
  string(REGEX MATCH "<testcase name=\"([^\"]*)\"" _ "${xml}")
  set(name "${CMAKE_MATCH_1}")
  string(REGEX MATCH "classname=\"([^\"]*)\"" _ "${xml}")
  set(suite "${CMAKE_MATCH_1}")
  # The reason follows the file and line of the skip.
  string(FIND "${xml}" "<![CDATA[" start)
  string(FIND "${xml}" "]]></skipped>" end)
  set(reason "")
  if(start GREATER -1 AND end GREATER start)
    math(EXPR start "${start} + 9")
    math(EXPR length "${end} - ${start}")
    string(SUBSTRING "${xml}" ${start} ${length} reason)
    string(REGEX REPLACE "^[^\n]*\n" "" reason "${reason}")
    string(REPLACE "\n" " " reason "${reason}")
  endif()
  message("skipped: ${suite}.${name}: ${reason}")
endforeach()
