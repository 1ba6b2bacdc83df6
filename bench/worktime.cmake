verimo_bench(bench_worktime ${CMAKE_CURRENT_LIST_DIR}/BenchWorkTime.cpp DEPS worktime schema core SQLite::SQLite3)
