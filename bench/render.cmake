tapway_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render_frame_bench.cpp LIBS engine_render)
target_include_directories(bench_render PRIVATE ${PROJECT_SOURCE_DIR})
