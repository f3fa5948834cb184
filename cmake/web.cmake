# The web build (cmake --preset web, Debian's emscripten): the page in the
# build folder (index.html, wavesynth.js, wavesynth.wasm) and the headless
# runner for Node.js in its node/ folder. Nothing is downloaded: no
# Emscripten ports (SDL, libpng, zlib); the page talks to the browser itself.

# C++ exceptions carry the program's faults.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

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

# The page: the web frontend and its JavaScript, the program's script and
# .wasm beside index.html.
add_library(wavesynth_web STATIC
  src/frontends/web/web_frontend.cpp
  src/frontends/web/web_host.cpp)
target_compile_options(wavesynth_web PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth_web PUBLIC wavesynth_core)

set(page_library ${CMAKE_SOURCE_DIR}/src/frontends/web/page_library.js)
add_executable(wavesynth apps/wavesynth_web.cpp)
target_compile_options(wavesynth PRIVATE ${WAVESYNTH_WARNINGS})
target_link_libraries(wavesynth PRIVATE wavesynth_web)
# The program waits for keys and for the button by suspending itself
# (Asyncify): the page does nothing meanwhile.
target_link_options(wavesynth PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['wavesynthWaitForEvent','wavesynthWaitForRestart']"
  --js-library ${page_library})
set_property(TARGET wavesynth APPEND PROPERTY LINK_DEPENDS ${page_library})
configure_file(src/frontends/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
