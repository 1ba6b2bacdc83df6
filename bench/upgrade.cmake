verimo_bench(bench_upgrade ${CMAKE_CURRENT_LIST_DIR}/BenchUpgrade.cpp DEPS schema SQLite::SQLite3)
