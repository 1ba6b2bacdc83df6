verimo_bench(bench_exchange ${CMAKE_CURRENT_LIST_DIR}/BenchExchange.cpp DEPS exchange SQLite::SQLite3)
