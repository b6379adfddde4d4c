tapway_bench(bench_tools SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tools_bench.cpp LIBS game_scenes game_test_scene)
target_include_directories(bench_tools PRIVATE ${PROJECT_SOURCE_DIR})
