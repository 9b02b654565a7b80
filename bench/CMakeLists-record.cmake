# The recordings' costs per frame: the video's frame maker, the trace's CRC, the PNG writer.
vesna_bench(bench_record SOURCES record_bench.cpp LIBS vesna_hosts)
