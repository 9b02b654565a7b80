# A greeting text made into the scroller's bytes and its own font.
vesna_bench(bench_greeting_text SOURCES greeting_text_bench.cpp LIBS vesna_greeting)
