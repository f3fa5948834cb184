# Run by CPack on the installed tree before it builds the Debian package:
# adds the copyright file (which carries the licence, so LICENSE goes) and
# the changelog, and compresses the manual pages and the documents over
# 4 KB with gzip -9n, as Debian's packaging tools do. A cross build's
# dpkg-shlibdeps, which CPack runs next, is told the host architecture.
if(CPACK_WAVESYNTH_DEB_HOST_ARCH)
  set(ENV{DEB_HOST_ARCH} "${CPACK_WAVESYNTH_DEB_HOST_ARCH}")
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
if(NOT IS_DIRECTORY "${doc}")
  message(FATAL_ERROR "no documents installed in ${doc}")
endif()

file(COPY "${CPACK_WAVESYNTH_PACKAGING_DIR}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${doc}/LICENSE")
file(COPY "${CPACK_WAVESYNTH_PACKAGING_DIR}/changelog" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(GLOB pages "${root}/share/man/man1/*.1")
file(GLOB documents "${doc}/*")
set(compress "${doc}/changelog" ${pages})
foreach(document IN LISTS documents)
  file(SIZE "${document}" size)
  if(size GREATER 4096 AND NOT document MATCHES "/copyright$")
    list(APPEND compress "${document}")
  endif()
endforeach()
list(REMOVE_DUPLICATES compress)
foreach(file IN LISTS compress)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${status}")
  endif()
endforeach()
