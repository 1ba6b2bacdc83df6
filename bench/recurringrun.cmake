verimo_bench(bench_recurringrun ${CMAKE_CURRENT_LIST_DIR}/BenchRecurringRun.cpp DEPS sales appwiring SQLite::SQLite3)
