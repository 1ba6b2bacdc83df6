verimo_bench(bench_generation ${CMAKE_CURRENT_LIST_DIR}/BenchGeneration.cpp DEPS planning SQLite::SQLite3)
