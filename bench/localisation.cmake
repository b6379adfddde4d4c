tapway_bench(bench_localisation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/localisation_bench.cpp
  LIBS game_scenes game_localisation)
target_include_directories(bench_localisation PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_localisation PRIVATE "TAPWAY_BENCH_RESOURCES=\"${TAPWAY_RESOURCE_DIR}\"")
if(TARGET tapway_levels)
  add_dependencies(bench_localisation tapway_levels)
endif()
