verimo_bench(bench_engine ${CMAKE_CURRENT_LIST_DIR}/BenchEngine.cpp DEPS platform_db SQLite::SQLite3)
