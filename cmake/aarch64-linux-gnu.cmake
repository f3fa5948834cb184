# Cross-building for arm64 (the Raspberry Pi's 64-bit Debian) on an amd64
# Debian 12: Debian's cross compiler, the arm64 libraries of the multiarch
# folders (/usr/lib/aarch64-linux-gnu, installed beside the amd64 ones by
# ./scripts/bootstrap arm64), and build/arm64-overlay for the libraries that
# cannot be installed beside their amd64 twins. What is built runs under
# qemu-user: ctest, and the tests that start the built programs, put it in
# front of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

get_filename_component(WAVESYNTH_ARM64_OVERLAY "${CMAKE_CURRENT_LIST_DIR}/../build/arm64-overlay/root"
                       ABSOLUTE CACHE)
if(NOT IS_DIRECTORY "${WAVESYNTH_ARM64_OVERLAY}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "no ${WAVESYNTH_ARM64_OVERLAY}: run ./scripts/bootstrap arm64 first")
endif()
set(overlayLibraries "${WAVESYNTH_ARM64_OVERLAY}/usr/lib/aarch64-linux-gnu")

# Libraries, headers and CMake packages are the target's: the overlay's
# first, then the multiarch folders under /; programs are the build
# machine's.
set(CMAKE_FIND_ROOT_PATH "${WAVESYNTH_ARM64_OVERLAY}" /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds the overlay's .pc files too.
set(ENV{PKG_CONFIG_PATH} "${overlayLibraries}/pkgconfig")

# Plain qemu-aarch64: it takes the arm64 loader and libc from the multiarch
# folders (-L /usr/aarch64-linux-gnu, the cross compiler's own copy, hangs
# in pthread_create). The overlay's libraries are found through the guest's
# LD_LIBRARY_PATH alone.
find_program(WAVESYNTH_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${WAVESYNTH_QEMU};-E;LD_LIBRARY_PATH=${overlayLibraries}")
