# What `cmake --install` puts where, and the Debian package (`cpack -G DEB`).

include(GNUInstallDirs)

install(TARGETS wavesynth wavesynth-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window and the tones, loaded by wavesynth when they are wanted.
if(TARGET wavesynth-sdl)
  install(TARGETS wavesynth-sdl LIBRARY DESTINATION ${WAVESYNTH_MODULE_DIR})
endif()

# The manual pages carry the project's version.
foreach(page wavesynth.1 wavesynth-replay.1)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(WAVESYNTH_APPSTREAM_ID invalid.wavesynth.wavesynth)
install(FILES packaging/wavesynth.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${WAVESYNTH_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES assets/icons/wavesynth-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME wavesynth.png)
endforeach()
install(FILES assets/icons/wavesynth.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md LICENSE tools/font/CREDITS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The release notes of the Debian changelog and of the AppStream metadata
# must name the version being built.
file(STRINGS packaging/changelog changelogTop LIMIT_COUNT 1)
string(REGEX MATCH "^wavesynth \\(([^)]*)\\)" _ "${changelogTop}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog starts with version '${CMAKE_MATCH_1}', "
                      "the project is ${PROJECT_VERSION}")
endif()
file(READ packaging/${WAVESYNTH_APPSTREAM_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the newest release in the AppStream metadata is '${CMAKE_MATCH_1}', "
                      "the project is ${PROJECT_VERSION}")
endif()

set(CPACK_PACKAGE_NAME wavesynth)
set(CPACK_PACKAGE_VENDOR "The wavesynth developers")
set(CPACK_PACKAGE_CONTACT "The wavesynth developers <dev@wavesynth.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive wave-synthesis plotter")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Describe up to ten component waves (sine or cosine, harmonic number,
amplitude, phase) in a typed question-and-answer dialogue; wavesynth adds
them into one complex wave, samples it (up to 600 records over any number of
cycles), scales it to the plot and draws it on a 640x480, 16-colour screen,
in a desktop window or in a terminal.

wavesynth-replay runs a session from a key script headless and writes its
last screen as a picture, as text and as JSON.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminal loads GLib at its first pixel picture, which dpkg-shlibdeps
# cannot see (ISA-L, loaded so too, wavesynth-replay links).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libglib2.0-0")
# The package's architecture is the target's, cross-built or not; the
# dependencies are looked up among that architecture's libraries (a
# cross build's dpkg-shlibdeps is told the host architecture), the overlay's
# among them (its DEBIAN folder holds their shlibs and symbols files).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
if(CMAKE_CROSSCOMPILING)
  set(CPACK_WAVESYNTH_DEB_HOST_ARCH ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
if(WAVESYNTH_ARM64_OVERLAY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${WAVESYNTH_ARM64_OVERLAY}/usr/lib/aarch64-linux-gnu)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# What Debian's packaging tools would do to the installed tree: the
# copyright file and the changelog, manual pages and large documents
# compressed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_layout.cmake)
set(CPACK_WAVESYNTH_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
include(CPack)
