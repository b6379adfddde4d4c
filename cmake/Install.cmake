# Installed layout, as Debian lays out its games: the programs in games/, their data in share/games/tapway,
# the desktop entry, metainfo, icons, manual pages and documents where a Linux desktop looks for them. The
# level generator, the synthesizer and the icon painter are build tools and are not installed.
# Two components make the two packages: `game` (tapway, for one architecture) and `data` (tapway-data,
# the same on every architecture).
include(GNUInstallDirs)
set(TAPWAY_INSTALL_GAMESDIR games)
set(TAPWAY_INSTALL_DATAROOT ${CMAKE_INSTALL_DATADIR}/games/tapway)
set(TAPWAY_RELEASE_DATE 2026-12-23)
set(TAPWAY_CHANGELOG_DATE "Wed, 23 Dec 2026 12:00:00 +0000")
set(TAPWAY_HOMEPAGE_URL "https://tapway.example/")
set(TAPWAY_SCREENSHOT_URL "${TAPWAY_HOMEPAGE_URL}screenshots")
set(TAPWAY_INSTALLED_DATA_DIR ${CMAKE_INSTALL_PREFIX}/${TAPWAY_INSTALL_DATAROOT})
option(TAPWAY_LINK_SYSTEM_FONTS "Install links to the system's fonts instead of copies of them" ON)

install(TARGETS tapway tapway-save RUNTIME DESTINATION ${TAPWAY_INSTALL_GAMESDIR} COMPONENT game)

# The data: everything the build put in the resource folder but the fonts, which follow.
install(DIRECTORY ${TAPWAY_RESOURCE_DIR}/ DESTINATION ${TAPWAY_INSTALL_DATAROOT} COMPONENT data
        PATTERN fonts EXCLUDE)
get_property(_fonts GLOBAL PROPERTY TAPWAY_FONT_SOURCES)
set(_font_packages)
set(_copied_fonts FALSE)
foreach(font ${_fonts})
  get_filename_component(_name ${font} NAME)
  get_filename_component(_real ${font} REALPATH)
  # A font of the system's own font folders is linked (relatively, as Debian links within /usr), so the
  # font package keeps it up to date; the game's file layer follows links into those folders only.
  if(TAPWAY_LINK_SYSTEM_FONTS AND _real MATCHES "^/usr/(local/)?share/fonts/")
    install(CODE "
      set(_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAPWAY_INSTALL_DATAROOT}/fonts\")
      file(MAKE_DIRECTORY \"\${_dir}\")
      file(RELATIVE_PATH _target \"\${CMAKE_INSTALL_PREFIX}/${TAPWAY_INSTALL_DATAROOT}/fonts\" \"${_real}\")
      file(CREATE_LINK \"\${_target}\" \"\${_dir}/${_name}\" SYMBOLIC)
      message(STATUS \"Linking: \${_dir}/${_name} -> \${_target}\")"
      COMPONENT data)
    find_program(TAPWAY_DPKG_QUERY dpkg-query)
    if(TAPWAY_DPKG_QUERY)
      execute_process(COMMAND ${TAPWAY_DPKG_QUERY} --search ${_real} OUTPUT_VARIABLE _owner
                      RESULT_VARIABLE _found ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(_found EQUAL 0)
        string(REGEX REPLACE ":.*" "" _owner "${_owner}")
        list(APPEND _font_packages ${_owner})
      endif()
    endif()
  else()
    install(FILES ${TAPWAY_RESOURCE_DIR}/fonts/${_name} DESTINATION ${TAPWAY_INSTALL_DATAROOT}/fonts
            COMPONENT data)
    set(_copied_fonts TRUE)
  endif()
endforeach()
list(REMOVE_DUPLICATES _font_packages)

configure_file(${PROJECT_SOURCE_DIR}/packaging/tapway.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tapway.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TAPWAY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size ${TAPWAY_ICON_SIZES})
  install(FILES ${TAPWAY_ICON_DIR}/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TAPWAY_APP_ID}.png COMPONENT game)
endforeach()

# Manual pages and changelogs, compressed as Debian keeps them (gzip -9n: the same bytes on every build).
find_program(TAPWAY_GZIP gzip REQUIRED)
set(_packaging ${CMAKE_BINARY_DIR}/packaging)
set(_compressed)
function(tapway_gzip source out)
  configure_file(${source} ${_packaging}/${out} @ONLY)
  add_custom_command(OUTPUT ${_packaging}/${out}.gz
    COMMAND ${TAPWAY_GZIP} -9nkf ${_packaging}/${out}
    DEPENDS ${_packaging}/${out}
    COMMENT "Compressing ${out}"
    VERBATIM)
  set(_compressed ${_compressed} ${_packaging}/${out}.gz PARENT_SCOPE)
endfunction()
tapway_gzip(${PROJECT_SOURCE_DIR}/packaging/tapway.6.in tapway.6)
tapway_gzip(${PROJECT_SOURCE_DIR}/packaging/tapway-save.6.in tapway-save.6)
tapway_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog)
add_custom_target(tapway_packaging_docs ALL DEPENDS ${_compressed})
install(FILES ${_packaging}/tapway.6.gz ${_packaging}/tapway-save.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# Each package carries its own copyright and changelog (neither depends on the other being installed).
foreach(component game data)
  set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/tapway)
  if(component STREQUAL data)
    set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/tapway-data)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_packaging}/changelog.gz DESTINATION ${_docdir}
          COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway COMPONENT game)
if(_copied_fonts)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway-data
          RENAME fonts-dejavu-core.copyright COMPONENT data)
  install(FILES /usr/share/doc/fonts-noto-core/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tapway-data
          RENAME fonts-noto-core.copyright COMPONENT data)
endif()

# cpack -G DEB: tapway_VERSION_ARCH.deb and tapway-data_VERSION_all.deb, stripped, the game's dependencies
# computed from its binaries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME tapway)
set(CPACK_PACKAGE_VENDOR "The Tapway developers")
set(CPACK_PACKAGE_CONTACT "The Tapway developers <games@tapway.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${TAPWAY_HOMEPAGE_URL})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tapway)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# Mesa's GL driver and libEGL are loaded at run time (EGL by offscreen runs and Wayland), so no binary
# names them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "tapway-data (= ${PROJECT_VERSION}), libgl1, libegl1, libgl1-mesa-dri | libgl1-amber-dri")
set(CPACK_DEBIAN_GAME_DESCRIPTION "tap-to-turn 3D runner
A character runs by itself along a narrow road high above the ground; tap at
each arrow to turn to its heading or to jump the gap. Collect the diamonds on
the way for stars and new characters, and find the artefact hidden in every
chapter: 720 levels in three worlds.
.
Plays with a touch screen, a mouse, the keyboard or a game controller; texts in
English, Arabic, Farsi and Hindi.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME tapway-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
string(JOIN ", " _data_depends ${_font_packages})
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "${_data_depends}")
set(CPACK_DEBIAN_DATA_PACKAGE_SUGGESTS tapway)
set(CPACK_DEBIAN_DATA_DESCRIPTION "data for the tap-to-turn 3D runner tapway
The levels, sound effects, music and texts of tapway, a game where a character
runs by itself along a narrow road and a tap at each arrow turns it or makes it
jump. The fonts come from the system's font packages.")
include(CPack)
