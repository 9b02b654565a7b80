# The OPL2 chip's synthesis speed as a multiple of real time, on streams the player makes and on
# made-up ones.
vesna_bench(bench_opl2 SOURCES opl2_bench.cpp
  LIBS vesna_opl2 vesna_timer_hook vesna_music vesna_platform vesna_pc vesna_data)
