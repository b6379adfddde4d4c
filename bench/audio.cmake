tapway_bench(bench_audio SOURCES audio/AudioBench.cpp LIBS engine_audio game_content_sounds)
