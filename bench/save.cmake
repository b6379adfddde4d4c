tapway_bench(bench_save SOURCES save_bench.cpp LIBS game_save)
