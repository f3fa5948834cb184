# The web build (cmake --preset web, Debian's emscripten): the page, one
# file in the build folder's site/ (wavesynth.html), and the headless runner
# for Node.js in its node/ folder. Nothing is downloaded: no
# Emscripten ports (SDL, libpng, zlib); the page talks to the browser itself.

# C++ exceptions carry the program's faults. Link-time optimisation keeps
# the single-file page small.
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto)

# The page is made small (-Os), but for the code between the key that asks
# for a graph and the graph on the screen, which a person waits for:
# optimised for speed.
set_source_files_properties(
  src/model/auto_range.cpp src/model/synthesis.cpp src/plot/display_surface.cpp
  src/plot/graph.cpp src/plot/line_drawing.cpp src/plot/screen_picture.cpp
  src/dialogue/console.cpp src/dialogue/graph_screen.cpp src/dialogue/line_editor.cpp
  src/dialogue/number_format.cpp src/dialogue/program.cpp src/dialogue/reply.cpp
  src/dialogue/wave_entry_form.cpp
  src/frontends/web/extended_arithmetic.cpp src/frontends/web/web_host.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -O2)

# Emscripten's JavaScript optimiser needs acorn, which Debian keeps in its
# own folder of Node.js modules.
if(EXISTS /usr/share/nodejs/acorn AND NOT CMAKE_CXX_LINKER_LAUNCHER)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# nlohmann's JSON is headers only: the host's copy serves, through a folder
# that holds nothing else of the host's headers.
find_path(WAVESYNTH_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_folder ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${json_folder})
file(CREATE_LINK ${WAVESYNTH_JSON_INCLUDE}/nlohmann ${json_folder}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_folder})

# wavesynth-replay for Node.js: the same command line and files, run as
# node/wavesynth-replay SCRIPT OUTDIR (a script that starts Node on it).
add_executable(wavesynth-replay apps/wavesynth_replay.cpp)
target_compile_options(wavesynth-replay PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth-replay PRIVATE wavesynth_headless)
target_compile_definitions(wavesynth-replay PRIVATE WAVESYNTH_VERSION="${PROJECT_VERSION}")
set_target_properties(wavesynth-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
target_link_options(wavesynth-replay PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
# The model's arithmetic as text, to compare with the native build's.
add_executable(wavesynth-arithmetic-probe tests/web/arithmetic_probe.cpp)
target_compile_options(wavesynth-arithmetic-probe PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth-arithmetic-probe PRIVATE wavesynth_core)
set_target_properties(wavesynth-arithmetic-probe PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
target_link_options(wavesynth-arithmetic-probe PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

file(WRITE ${CMAKE_BINARY_DIR}/node/wavesynth-replay
"#!/bin/sh
# Node.js 18 and later would fetch the .wasm as a URL without the option.
exec node --no-experimental-fetch \"$(dirname \"$0\")/wavesynth-replay.js\" \"$@\"
")
file(CHMOD ${CMAKE_BINARY_DIR}/node/wavesynth-replay
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The page: one file, site/wavesynth.html, with the program's script and its
# WebAssembly inside, that works opened from a disk as well as served.
# site/ holds nothing else: it is what a person copies.
add_library(wavesynth_web STATIC
  src/frontends/recording/recorded_script.cpp
  src/frontends/web/screen_reading.cpp
  src/frontends/web/web_frontend.cpp
  src/frontends/web/web_host.cpp)
target_compile_options(wavesynth_web PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth_web PUBLIC wavesynth_core wavesynth_png)

set(page_library ${CMAKE_SOURCE_DIR}/src/frontends/web/page_library.js)
set(page_shell ${CMAKE_SOURCE_DIR}/src/frontends/web/wavesynth.html)
add_executable(wavesynth apps/wavesynth_web.cpp src/frontends/web/extended_arithmetic.cpp)
target_compile_options(wavesynth PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth PRIVATE wavesynth_web)
set_target_properties(wavesynth PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# The program waits for keys and for the button by suspending itself
# (Asyncify): the page does nothing meanwhile. The page is made small
# (-Os, the small allocator, no eval) rather than fast: it waits for a
# person; but for the graph's code, compiled for speed above. Every call that may throw goes through JavaScript and so might
# suspend; the functions listed here never do, and are left as they are
# (a third of the size). A function that waits must never be in the list:
# the browser test would find the page stuck.
set(never_waits
  "wavesynth::ScreenReading::*" "wavesynth::parseKeyScript*"
  "wavesynth::keyScriptText*"
  "wavesynth::pngRows*" "wavesynth::pngWithRows*"
  "wavesynth::magnified*" "wavesynth::screenText*" "wavesynth::screenImage*"
  "wavesynth::formatNumber*" "wavesynth::replyValue*" "wavesynth::spaces*"
  "wavesynth::Console::printItem*" "wavesynth::Console::writeText*"
  "wavesynth::synthesizeSamples*" "wavesynth::paintLine*" "wavesynth::WebHost::show*"
  "wavesynth::WebHost::tellChanges*" "wavesynth::WebHost::takeEvents*"
  "wavesynth::(anonymous namespace)::Parser::*" "wavesynth::(anonymous namespace)::KeyTexts::*"
  wavesynthPrepareKeys "wavesynthPicture*" wavesynthSessionScript
  printf_core snprintf out pad pop_arg scanexp __shgetc)
list(JOIN never_waits "\",\"" never_waits_json)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/never-waits.json CONTENT "[\"${never_waits_json}\"]\n")
target_link_options(wavesynth PRIVATE
  -Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0 -sINCOMING_MODULE_JS_API=[] -sSINGLE_FILE=1 -sMINIFY_HTML=0
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['wavesynthWaitForEvent','wavesynthWaitForRestart']"
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/never-waits.json
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  --js-library ${page_library} --shell-file ${page_shell})
set_property(TARGET wavesynth APPEND PROPERTY LINK_DEPENDS
             ${page_library} ${page_shell} ${CMAKE_BINARY_DIR}/never-waits.json)
