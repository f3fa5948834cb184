# The terminal frontend encodes its pixel pictures in base64 with GLib
# (Debian's libglib2.0-dev; its header here, the library loaded at the first
# picture, so that a session without pictures starts without it), compresses
# them with zlib (zlib1g-dev), and asks terminfo (libtinfo, from
# libncurses-dev) whether a terminal type can place its cursor.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
# terminfo is linked in where its static library is there (libncurses-dev
# has it), one shared library fewer to load before the first prompt.
find_library(WAVESYNTH_TINFO_STATIC NAMES libtinfo.a HINTS ${TINFO_LIBRARY_DIRS})
if(WAVESYNTH_TINFO_STATIC)
  add_library(wavesynth_tinfo INTERFACE)
  target_link_libraries(wavesynth_tinfo INTERFACE ${WAVESYNTH_TINFO_STATIC})
  target_include_directories(wavesynth_tinfo INTERFACE ${TINFO_INCLUDE_DIRS})
  set(WAVESYNTH_TERMINAL_LIBS wavesynth_tinfo ZLIB::ZLIB ${CMAKE_DL_LIBS})
else()
  set(WAVESYNTH_TERMINAL_LIBS PkgConfig::TINFO ZLIB::ZLIB ${CMAKE_DL_LIBS})
endif()
get_target_property(WAVESYNTH_GLIB_INCLUDE_DIRS PkgConfig::GLIB INTERFACE_INCLUDE_DIRECTORIES)
