verimo_bench(bench_auslag ${CMAKE_CURRENT_LIST_DIR}/BenchAuslag.cpp DEPS accounts planning worktime schema core SQLite::SQLite3)
