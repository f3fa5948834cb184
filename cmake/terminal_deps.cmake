# The terminal frontend encodes its pixel pictures in base64 with GLib
# (Debian's libglib2.0-dev; its header here, the library loaded at the first
# picture, so that a session without pictures starts without it), compresses
# them with zlib (zlib1g-dev), and asks terminfo (libtinfo, from
# libncurses-dev) whether a terminal type can place its cursor.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
set(WAVESYNTH_TERMINAL_LIBS PkgConfig::TINFO ZLIB::ZLIB ${CMAKE_DL_LIBS})
get_target_property(WAVESYNTH_GLIB_INCLUDE_DIRS PkgConfig::GLIB INTERFACE_INCLUDE_DIRECTORIES)
