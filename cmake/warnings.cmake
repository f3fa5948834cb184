# The warnings that the project's own code is built with, in one place: the
# target wavesynth_warnings carries them, and wavesynth_warn_every_target
# links it, privately, to every library and program defined in a folder and
# the folders below it, so that a target added anywhere has them too.
# WAVESYNTH_WERROR makes them errors (CI).

add_library(wavesynth_warnings INTERFACE)
target_compile_options(wavesynth_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wdouble-promotion
  $<$<BOOL:${WAVESYNTH_WERROR}>:-Werror>)

function(wavesynth_warn_every_target folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$")
      target_link_libraries(${target} PRIVATE wavesynth_warnings)
    endif()
  endforeach()
  get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS below)
    wavesynth_warn_every_target(${subfolder})
  endforeach()
endfunction()

# The list of flags that each target once named is gone: a line that still
# reads it adds nothing, and is said so.
function(wavesynth_warnings_list_is_gone variable access value file)
  if(access MATCHES "READ_ACCESS")
    message(AUTHOR_WARNING "${file} reads ${variable}, which is gone: every target has the "
                           "warnings already (cmake/warnings.cmake); leave the line out")
  endif()
endfunction()
variable_watch(WAVESYNTH_WARNINGS wavesynth_warnings_list_is_gone)
