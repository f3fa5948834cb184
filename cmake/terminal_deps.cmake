# The terminal frontend draws its block-symbol pictures with libchafa
# (Debian's libchafa-dev, which brings GLib, whose base64 the pixel pictures
# use), compresses pixel pictures with zlib (zlib1g-dev), and asks terminfo
# (libtinfo, from libncurses-dev) whether a terminal type can place its
# cursor.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
set(WAVESYNTH_TERMINAL_LIBS PkgConfig::CHAFA PkgConfig::TINFO ZLIB::ZLIB)
