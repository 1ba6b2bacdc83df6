verimo_bench(bench_rules ${CMAKE_CURRENT_LIST_DIR}/BenchRules.cpp DEPS core schema SQLite::SQLite3)
