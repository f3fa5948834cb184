# What every target needs that Debian's emscripten builds (cmake --preset
# web), the core's as well as the page's and the runner's
# (src/frontends/web). Nothing is downloaded: no Emscripten ports (SDL,
# libpng, zlib); the page talks to the browser itself.

# C++ exceptions carry the program's faults. Link-time optimisation keeps
# the single-file page small.
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto)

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
# fmt too, for its headers alone (src/data), in the same folder.
find_path(WAVESYNTH_FMT_INCLUDE fmt/format.h PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK ${WAVESYNTH_FMT_INCLUDE}/fmt ${json_folder}/fmt SYMBOLIC)
set(WAVESYNTH_HOST_HEADERS ${json_folder})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_folder})
