# The terminal frontend draws its pictures with libchafa (Debian's
# libchafa-dev), found through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
set(WAVESYNTH_TERMINAL_LIBS PkgConfig::CHAFA)
