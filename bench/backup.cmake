verimo_bench(bench_backup ${CMAKE_CURRENT_LIST_DIR}/BenchBackup.cpp DEPS backup schema)
