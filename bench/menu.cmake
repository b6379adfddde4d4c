tapway_bench(bench_menu SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu_bench.cpp LIBS game_scenes)
target_include_directories(bench_menu PRIVATE ${PROJECT_SOURCE_DIR})
