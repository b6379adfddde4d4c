tapway_bench(bench_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp LIBS game_scenes game_app engine_audio)
target_include_directories(bench_startup PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(bench_startup PRIVATE "TAPWAY_BENCH_RESOURCES=\"${TAPWAY_RESOURCE_DIR}\"")
add_dependencies(bench_startup tapway_resources)
