# The music player's benchmarks.
vesna_bench(bench_music SOURCES music_bench.cpp LIBS vesna_music_analysis vesna_music vesna_platform vesna_pc vesna_data)
