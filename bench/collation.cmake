verimo_bench(bench_collation ${CMAKE_CURRENT_LIST_DIR}/BenchCollation.cpp DEPS platform_db SQLite::SQLite3)
