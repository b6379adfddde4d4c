# Installed layout (GNUInstallDirs): the game in bin, its data in share/tapway, the desktop entry,
# metainfo, icons, man page and documents where a Linux desktop looks for them. The level generator,
# the synthesizer and the icon painter are build tools and are not installed.
include(GNUInstallDirs)
install(TARGETS tapway tapway-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TAPWAY_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tapway/resources)

configure_file(${PROJECT_SOURCE_DIR}/packaging/tapway.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tapway.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${TAPWAY_ICON_SIZES})
  install(FILES ${TAPWAY_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TAPWAY_APP_ID}.png)
endforeach()

# The man page is made from the game's own --help.
find_program(HELP2MAN help2man REQUIRED)
set(_man ${CMAKE_BINARY_DIR}/packaging/tapway.6)
add_custom_command(OUTPUT ${_man}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${HELP2MAN} --no-info --section=6 "--name=tap-to-turn 3D runner" --output=${_man} $<TARGET_FILE:tapway>
  DEPENDS tapway
  COMMENT "Writing the man page"
  VERBATIM)
add_custom_target(tapway_man ALL DEPENDS ${_man})
install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway
        RENAME fonts-dejavu-core.copyright)
install(FILES /usr/share/doc/fonts-noto-core/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway
        RENAME fonts-noto-core.copyright)

# cpack -G DEB: a .deb whose dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME tapway)
set(CPACK_PACKAGE_VENDOR "The Tapway developers")
set(CPACK_PACKAGE_CONTACT "The Tapway developers <games@tapway.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tap-to-turn 3D runner")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's GL driver is loaded at run time, so no binary names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri | libgl1-amber-dri")
set(CPACK_PACKAGE_DESCRIPTION "A character runs by itself along a narrow road; tap at each arrow to turn to its \
heading or to jump the gap. 720 levels in three worlds.")
include(CPack)
