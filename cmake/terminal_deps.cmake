# The terminal frontend draws its pictures with libchafa (Debian's
# libchafa-dev) and asks terminfo (libtinfo, from Debian's libncurses-dev)
# whether a terminal type can place its cursor; both found through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
set(WAVESYNTH_TERMINAL_LIBS PkgConfig::CHAFA PkgConfig::TINFO)
