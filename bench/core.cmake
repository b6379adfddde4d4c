tapway_bench(bench_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frame_bench.cpp LIBS engine_core engine_physics)
