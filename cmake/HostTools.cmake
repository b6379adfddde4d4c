# The generators the build runs (level catalogues, sounds). A native build runs its own; a cross build
# cannot run what it builds, so it imports them from a native build of the same sources:
#   cmake -S . -B build/native && cmake --build build/native --target tapway-levelgen tapway-synth tapway-icon
#   cmake -S . -B build/phone -DCMAKE_TOOLCHAIN_FILE=... -DTAPWAY_HOST_TOOLS=build/native/TapwayHostTools.cmake
set(TAPWAY_HOST_TOOLS "" CACHE FILEPATH
    "TapwayHostTools.cmake of a native build: its generators are run when cross-compiling")
set(_tapway_host_tools tapway-levelgen tapway-synth tapway-icon)

if(CMAKE_CROSSCOMPILING)
  if(NOT TAPWAY_HOST_TOOLS)
    message(FATAL_ERROR "Cross-compiling needs the generators of a native build: configure one, build its "
                        "tapway-levelgen, tapway-synth and tapway-icon, and pass -DTAPWAY_HOST_TOOLS=<native build>/TapwayHostTools.cmake")
  endif()
  include(${TAPWAY_HOST_TOOLS})
  foreach(tool ${_tapway_host_tools})
    if(NOT TARGET tapway_host::${tool})
      message(FATAL_ERROR "${TAPWAY_HOST_TOOLS} does not define tapway_host::${tool}")
    endif()
  endforeach()
endif()

# `out` names what a build-time command runs for `tool`: the tool built here, or the imported host one.
function(tapway_host_tool out tool)
  if(CMAKE_CROSSCOMPILING)
    set(${out} tapway_host::${tool} PARENT_SCOPE)
  else()
    set(${out} ${tool} PARENT_SCOPE)
  endif()
endfunction()

# A native build offers its generators to cross builds (called once they exist).
function(tapway_export_host_tools)
  if(NOT CMAKE_CROSSCOMPILING)
    export(TARGETS ${_tapway_host_tools} NAMESPACE tapway_host:: FILE ${CMAKE_BINARY_DIR}/TapwayHostTools.cmake)
  endif()
endfunction()
