# Installing Korvalindesset like a desktop program: the executable in bin/,
# the shipped data files in share/korvalindesset/ (read from there; only the
# scripts are copied into the coach's own folder), a desktop entry, icons,
# AppStream metadata, the manual page, the copyright file and the changelog
# in the standard places; and a Debian package made by CPack (cpack -G DEB).

include(GNUInstallDirs)
# Installing and packaging take what the build made: "make install" and cpack
# build nothing themselves (so a package is made in seconds from a build
# that is done, and the test of the package never rebuilds the tree).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(KV_APP_ID org.korvalindesset.Korvalindesset)
set(KV_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/korvalindesset)
# The program finds its shipped data by this path from its own folder, so an
# installation can be moved as a whole (any --prefix).
file(RELATIVE_PATH KV_DATA_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KV_DATA_INSTALL_DIR})
target_compile_definitions(korvalindesset_core PRIVATE KV_DATA_FROM_BIN="${KV_DATA_FROM_BIN}")

# The shipped data files: assets/ less its own README.
set(KV_SHIPPED_FILES)
foreach(asset ${KV_ASSETS})
  get_filename_component(name ${asset} NAME)
  if(NOT name STREQUAL "README.md")
    list(APPEND KV_SHIPPED_FILES ${asset})
  endif()
endforeach()

# The build tree is laid out as an installation too, so that the program
# built here, started with --folder, fills that folder the same way.
set(KV_BUILD_DATA_DIR ${KV_PROGRAM_DIR}/${KV_DATA_FROM_BIN})
set(KV_BUILD_DATA_STAMPS)
foreach(asset ${KV_SHIPPED_FILES})
  get_filename_component(name ${asset} NAME)
  add_custom_command(OUTPUT ${KV_BUILD_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${asset} ${KV_BUILD_DATA_DIR}/${name}
    DEPENDS ${asset} VERBATIM)
  list(APPEND KV_BUILD_DATA_STAMPS ${KV_BUILD_DATA_DIR}/${name})
endforeach()
add_custom_target(korvalindesset_shipped_data ALL DEPENDS ${KV_BUILD_DATA_STAMPS})
add_dependencies(korvalindesset korvalindesset_shipped_data)

set(KV_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
# share/doc/<package>, as Debian names it (CMake's default takes the
# project's capitalised name).
set(KV_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvalindesset)

# The manual page and the changelog go in compressed, as Debian has them:
# gzip at its best, without a name or time stamp, so the bytes never change.
find_program(KV_GZIP gzip)
set(KV_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
set(KV_MAN_PAGE ${KV_DOC_BUILD_DIR}/korvalindesset.1.gz)
set(KV_CHANGELOG ${KV_DOC_BUILD_DIR}/changelog.gz)
if(KV_GZIP)
  add_custom_command(OUTPUT ${KV_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_DOC_BUILD_DIR}
    COMMAND ${KV_GZIP} -9nc ${KV_PACKAGING_DIR}/korvalindesset.1 > ${KV_MAN_PAGE}
    DEPENDS ${KV_PACKAGING_DIR}/korvalindesset.1 VERBATIM)
  add_custom_command(OUTPUT ${KV_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_DOC_BUILD_DIR}
    COMMAND ${KV_GZIP} -9nc ${KV_PACKAGING_DIR}/debian/changelog > ${KV_CHANGELOG}
    DEPENDS ${KV_PACKAGING_DIR}/debian/changelog VERBATIM)
  add_custom_target(korvalindesset_docs ALL DEPENDS ${KV_MAN_PAGE} ${KV_CHANGELOG})
  add_dependencies(korvalindesset korvalindesset_docs)
  install(FILES ${KV_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${KV_CHANGELOG} DESTINATION ${KV_DOC_INSTALL_DIR})
else()
  install(FILES ${KV_PACKAGING_DIR}/korvalindesset.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${KV_PACKAGING_DIR}/debian/changelog DESTINATION ${KV_DOC_INSTALL_DIR})
endif()
install(FILES ${KV_PACKAGING_DIR}/debian/copyright DESTINATION ${KV_DOC_INSTALL_DIR})

install(TARGETS korvalindesset RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Read-only relocations, bound at start, as Debian builds every program.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_link_options(korvalindesset PRIVATE -Wl,-z,relro -Wl,-z,now)
endif()
install(FILES ${KV_SHIPPED_FILES} DESTINATION ${KV_DATA_INSTALL_DIR})
install(FILES ${KV_PACKAGING_DIR}/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KV_PACKAGING_DIR}/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${KV_PACKAGING_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KV_APP_ID}.png)
endforeach()

# The Debian package. Its library dependencies are found by dpkg-shlibdeps
# (package dpkg-dev) where it is installed; the rest are named here: the X
# and Wayland platform plugins, the fonts the windows use, and xdg-utils so
# that Help opens the PDF.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalindesset)
set(CPACK_PACKAGE_VENDOR "Korvalindesset")
set(CPACK_PACKAGE_CONTACT "Korvalindesset developers <developers@korvalindesset.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Multistage shuttle-run fitness test (beep test) for a whole team")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Korvalindesset sounds the beeps of the multistage shuttle-run test for a
whole team at once, records with one button per player how far each got,
keeps the results per team in plain text files and charts them over the
months.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvalindesset.org/")
# A package holds a stripped program, whatever the build; installed files
# and folders get the modes Debian expects, whatever the umask.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "evince | okular | pdf-viewer")
find_program(KV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${CPACK_DEBIAN_PACKAGE_DEPENDS}, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6multimedia6, libqt6network6, libqt6httpserver6, libqt6websockets6, libqrencode4, libsndfile1, libsoxr0")
endif()
include(CPack)
