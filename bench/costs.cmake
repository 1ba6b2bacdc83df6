verimo_bench(bench_costs ${CMAKE_CURRENT_LIST_DIR}/BenchCosts.cpp DEPS accounts schema core SQLite::SQLite3)
