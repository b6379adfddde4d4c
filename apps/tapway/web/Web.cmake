# The browser build of the game: build/web/ gets tapway.js, tapway.wasm, tapway.data (the resources),
# the page (index.html, page.js, page.css), the web app manifest with the icons, and the service worker.
set(TAPWAY_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the browser build's page is written to")
set(_web ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(_page_files index.html page.js page.css manifest.webmanifest)

# The page checks a save it is given to import before it replaces the player's.
target_sources(tapway PRIVATE ${_web}/SaveCheck.cpp)
target_link_libraries(tapway PRIVATE game_core)
set_target_properties(tapway PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${TAPWAY_WEB_SITE_DIR})
target_link_options(tapway PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_tapway_page_hidden','_tapway_check_save']"
  -lidbfs.js
  --pre-js ${_web}/pre.js
  --preload-file ${TAPWAY_RESOURCE_DIR}@/resources)
set_property(TARGET tapway APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js)
# The resources are packed at link time: relink when they change.
add_dependencies(tapway tapway_icons)

set(_page_outputs)
foreach(f ${_page_files})
  add_custom_command(OUTPUT ${TAPWAY_WEB_SITE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/${f} ${TAPWAY_WEB_SITE_DIR}/${f}
    DEPENDS ${_web}/${f} VERBATIM)
  list(APPEND _page_outputs ${TAPWAY_WEB_SITE_DIR}/${f})
endforeach()
foreach(size ${TAPWAY_ICON_SIZES})
  add_custom_command(OUTPUT ${TAPWAY_WEB_SITE_DIR}/icons/${size}x${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAPWAY_ICON_DIR}/${size}x${size}.png
            ${TAPWAY_WEB_SITE_DIR}/icons/${size}x${size}.png
    DEPENDS tapway_icons ${TAPWAY_ICON_DIR}/${size}x${size}.png VERBATIM)
  list(APPEND _page_outputs ${TAPWAY_WEB_SITE_DIR}/icons/${size}x${size}.png)
endforeach()
add_custom_target(tapway_web_page ALL DEPENDS ${_page_outputs})

# The service worker lists the finished site, so it is written after the game and the page.
add_custom_target(tapway_web ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${TAPWAY_WEB_SITE_DIR} -DTEMPLATE=${_web}/sw.js.in -P ${_web}/ServiceWorker.cmake
  DEPENDS tapway tapway_web_page
  COMMENT "Writing the service worker"
  VERBATIM)
