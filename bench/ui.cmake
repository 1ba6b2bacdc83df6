verimo_bench(bench_grid ${CMAKE_CURRENT_LIST_DIR}/BenchGrid.cpp DEPS platform_ui SQLite::SQLite3)
