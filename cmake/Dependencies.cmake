# Every third-party library of the stack, found once; modules link the imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# X11 desktops only: windows whose back buffer is kept through a swap.
pkg_check_modules(X11 IMPORTED_TARGET x11)

add_library(tapway_bullet INTERFACE)
target_include_directories(tapway_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tapway_bullet INTERFACE ${BULLET_LIBRARIES})

# stb is headers only; Debian puts them in include/stb, other systems straight in include.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(tapway_stb INTERFACE)
target_include_directories(tapway_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(TAPWAY_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TAPWAY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
